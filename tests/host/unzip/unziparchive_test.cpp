// The host command "unzip" end to end: archives are made here by Info-ZIP zip, 7zz or by
// hand, unpacked, and the printed lines, the resulting tree and the archive's fate checked.

#include "host/unzip/unziparchive.h"
#include "tests/host/unzip/support/unziprun.h"
#include "tests/host/unzip/support/unziptestkit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace zr::host {
namespace {

namespace fs = std::filesystem;
using namespace unziptest;
using namespace ::testing;
using Tree = std::map<std::string, std::string>;

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper it would leave only the helper and the test would go on. The do-while makes the use a
// single statement.
#define REQUIRE_TOOL(name)                                                                                   \
    do {                                                                                                     \
        if (!hasTool(name))                                                                                  \
            GTEST_SKIP() << missingToolReason(name) << "; this case needs archives it writes";              \
    } while (false)

// Zips the files of a source folder with Info-ZIP zip; options go before the archive name.
void zipFiles(const fs::path& source, const fs::path& archive, const std::string& options, const std::string& files)
{
    // Runs zip from inside the source folder, so that entry names are relative to it. The files
    // argument is left unquoted for the shell to split into several names, so names holding spaces
    // do not work here. A failed ASSERT returns from this helper only; the calling test carries on
    // with the failure recorded.
    fs::create_directories(archive.parent_path());
    ASSERT_EQ(runQuietly("cd " + shellQuote(source.string()) + " && zip -q " + options + " " +
                         shellQuote(archive.string()) + " " + files),
              0);
}

// Runs the same archive twice, with an empty distPath and with one naming another folder, and
// expects identical output both times. The file numbers follow the order in which zip was given
// the names.
TEST(UnzipArchive, PrintsOneLineAndTwoForEachFileThenDeletesTheArchive)
{
    REQUIRE_TOOL("zip");
    ScratchFolder scratch;
    writeFile(scratch / "src/user/app.c", "int main(){}");
    writeFile(scratch / "src/readme.txt", "");
    const fs::path out = scratch / "Out";
    fs::create_directories(out);
    // -D: no folder entries, so user/ exists only through its file.
    zipFiles(scratch / "src", out / "temp.zip", "-D", "user/app.c readme.txt");

    // distPath has no say in where entries land, whatever it names.
    for (const std::string distPath : {std::string(), (scratch / "elsewhere").string()}) {
        SCOPED_TRACE("distPath=" + distPath);
        fs::create_directories(scratch / "elsewhere");
        const auto run = runUnzip((out / "temp.zip").string(), distPath);

        ASSERT_TRUE(run.answer) << run.answer.error();
        const std::string app = (out / "user/app.c").string();
        const std::string readme = (out / "readme.txt").string();
        // Printed text is compared whole, so an additional or reordered line fails too. The 12
        // bytes are the length of "int main(){}", and the empty file still gets its line with 0
        // bytes.
        EXPECT_EQ(run.out, "outpath:" + app + "\n" + "File 0 extracted to \"" + app + "\" (12 bytes)\n" +
                               "outpath:" + readme + "\n" + "File 1 extracted to \"" + readme + "\" (0 bytes)\n" +
                               "文件删除成功\n");
        EXPECT_EQ(run.err, "");
        // The tree holds no temp.zip, which shows that the deletion really took place and was not
        // merely announced.
        EXPECT_EQ(treeOf(out), (Tree{{"user/", ""}, {"user/app.c", "int main(){}"}, {"readme.txt", ""}}));
        EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));

        // The run has used up the archive and filled the folder, so both are made anew for the
        // next distPath; otherwise the second round would have nothing to unpack.
        fs::remove_all(out);
        fs::create_directories(out);
        zipFiles(scratch / "src", out / "temp.zip", "-D", "user/app.c readme.txt");
    }
}

// A zipPath without a folder part gives printed paths without one as well: "user/app.c", with
// neither "./" nor the absolute folder in front.
TEST(UnzipArchive, RelativeZipPathIsReadFromAndUnpackedIntoTheCurrentFolder)
{
    REQUIRE_TOOL("zip");
    ScratchFolder scratch;
    writeFile(scratch / "src/user/app.c", "int main(){}");
    zipFiles(scratch / "src", scratch / "work/temp.zip", "-D", "user/app.c");

    // Declared after scratch and therefore destroyed before it, so the process has left the folder
    // by the time it is removed.
    CurrentFolder inWork(scratch / "work");
    const auto run = runUnzip("temp.zip");

    ASSERT_TRUE(run.answer) << run.answer.error();
    EXPECT_EQ(run.out, "outpath:user/app.c\nFile 0 extracted to \"user/app.c\" (12 bytes)\n文件删除成功\n");
    EXPECT_EQ(treeOf(scratch / "work"), (Tree{{"user/", ""}, {"user/app.c", "int main(){}"}}));
}

// With no entries buildZip writes only the 22-byte end record, which must count as a valid archive
// and not as a damaged one.
TEST(UnzipArchive, EmptyArchivePrintsOnlyTheDeletionLine)
{
    ScratchFolder scratch;
    writeFile(scratch / "temp.zip", buildZip({}));

    const auto run = runUnzip((scratch / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    EXPECT_EQ(run.out, "文件删除成功\n");
    // Only the archive was ever in this folder, so empty means deleted.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

// Refused names are passed over and the run still succeeds. They get no output line but keep their
// place in the count, so the numbers printed for the two good entries show their positions in the
// archive.
TEST(UnzipArchive, SkipsNamesThatLeaveTheFolderWithoutALine)
{
    ScratchFolder scratch;
    const fs::path out = scratch / "out";
    // Drive letters, backslashes and server paths are expected to be refused on every platform,
    // not only on Windows. The name with a NUL is built with its length of 12, since a plain
    // literal would end at the NUL and lose the part that climbs out.
    const std::vector<std::string> refused = {
        "../evil.txt",    "/etc/x",          "C:\\x",         "c:x",        "a/../../b",
        "..\\evil.txt",   "\\\\server\\s\\x", "//server/s/x",  "\\root.txt", std::string("nul\0/../../x", 12),
        "x\\y/../../esc.txt", "a/./../../../up.txt"};
    std::vector<HandEntry> entries;
    for (const std::string& name : refused)
        entries.push_back({.name = name, .data = "escaped"});
    // Placed after three refused names, so it must print as File 3. The name goes up one level but
    // stays within the folder, which is allowed.
    entries.insert(entries.begin() + 3, {.name = "a/../b.txt", .data = "inside"});
    entries.push_back({.name = "ok.txt", .data = "ok"});
    writeFile(out / "temp.zip", buildZip(entries));

    const auto run = runUnzip((out / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    const std::string inside = (out / "a/../b.txt").string();
    const std::string ok = (out / "ok.txt").string();
    // Twelve refused names and two good ones make 14 entries, so ok.txt prints as File 13.
    const std::size_t last = entries.size() - 1;
    EXPECT_EQ(run.out, "outpath:" + inside + "\nFile 3 extracted to \"" + inside + "\" (6 bytes)\n" + "outpath:" + ok +
                           "\nFile " + std::to_string(last) + " extracted to \"" + ok + "\" (2 bytes)\n文件删除成功\n");
    // Nothing anywhere in the scratch folder but what belongs in out.
    EXPECT_EQ(treeOf(scratch.path()), (Tree{{"out/", ""}, {"out/a/", ""}, {"out/b.txt", "inside"}, {"out/ok.txt", "ok"}}));
}

// The folder already holds a file and a folder that the archive names again. Neither is an error:
// the folder is kept and the file gets the new content.
TEST(UnzipArchive, ReplacesFilesAndCreatesMissingFolders)
{
    ScratchFolder scratch;
    writeFile(scratch / "keep.txt", "an older and much longer text");
    fs::create_directories(scratch / "there");
    // The old keep.txt is longer than the new text, so a file that was overwritten without being
    // cut would show the old tail in the tree below.
    writeFile(scratch / "temp.zip", buildZip({
                                        {.name = "there/"},             // folder that exists: fine
                                        {.name = "keep.txt", .data = "new"}, // replaced and truncated
                                        {.name = "deep/er/f.txt", .data = "f"},
                                        {.name = "dup.txt", .data = "first"},
                                        {.name = "dup.txt", .data = "second"}, // the later one wins
                                        {.name = "empty/dir/"},
                                    }));

    const auto run = runUnzip((scratch / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    // A folder entry's line ends after the path, with no byte count, and the path keeps its
    // trailing slash.
    EXPECT_THAT(run.out, HasSubstr("File 0 extracted to \"" + (scratch / "there/").string() + "\"\n"));
    // Parent folders such as deep/ have no entry of their own and appear only because
    // deep/er/f.txt needs them. The missing temp.zip shows that the archive was deleted.
    EXPECT_EQ(treeOf(scratch.path()), (Tree{{"there/", ""},
                                            {"keep.txt", "new"},
                                            {"deep/", ""},
                                            {"deep/er/", ""},
                                            {"deep/er/f.txt", "f"},
                                            {"dup.txt", "second"},
                                            {"empty/", ""},
                                            {"empty/dir/", ""}}));
}

// A file already in the folder that is a hard link to one elsewhere (as `cp -al` and backup
// trees make) is replaced by a new file: written in place, it changed the file elsewhere.
TEST(UnzipArchive, ReplacesAHardLinkedFileAndLeavesItsOtherNameAlone)
{
    ScratchFolder scratch;
    writeFile(scratch / "backup/keep.txt", "the backup's copy");
    writeFile(scratch / "backup/sub/deep.txt", "the backup's deeper copy");
    const fs::path out = scratch / "out";
    // create_hard_link makes no folders, so out/sub must be there before the second link.
    fs::create_directories(out / "sub");
    std::error_code linkError;
    // The error code form lets a file system without hard links lead to a skip instead of an
    // exception. The second link is tried only if the first worked, because a later success would
    // clear the error.
    fs::create_hard_link(scratch / "backup/keep.txt", out / "keep.txt", linkError);
    if (!linkError)
        fs::create_hard_link(scratch / "backup/sub/deep.txt", out / "sub/deep.txt", linkError);
    if (linkError)
        GTEST_SKIP() << "this system makes no hard links here: " << linkError.message();
    writeFile(out / "temp.zip", buildZip({{.name = "keep.txt", .data = "new"},
                                          {.name = "sub/deep.txt", .data = "newer"}}));

    const auto run = runUnzip((out / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    // Both names shared one file before the run. Had the extraction written into that file, the
    // new text would show up here as well.
    EXPECT_EQ(treeOf(scratch / "backup"),
              (Tree{{"keep.txt", "the backup's copy"}, {"sub/", ""}, {"sub/deep.txt", "the backup's deeper copy"}}));
    EXPECT_EQ(treeOf(out), (Tree{{"keep.txt", "new"}, {"sub/", ""}, {"sub/deep.txt", "newer"}}));
}

// An entry that would land on the archive itself, by whatever name, is refused: first it
// would cut off the archive being read, last it would be unpacked and then deleted as the
// archive. The archive stays whole and is not deleted.
TEST(UnzipArchive, RefusesAnEntryThatWouldReplaceTheArchive)
{
#ifdef _WIN32
    // Decides what the last row expects: with case ignored, TEMP.ZIP is the archive and is
    // refused; otherwise it is an ordinary new file.
    const bool namesIgnoreCase = true;
#else
    const bool namesIgnoreCase = false;
#endif
    struct Row {
        std::vector<HandEntry> entries;
        std::string error;  // empty: unpacked, and the archive deleted
        Tree left;          // besides the archive
    };
    // The rows put the clashing entry first, last, behind a detour through a folder, and in
    // another case. What is left shows where the run stopped: in the first row a.txt is never
    // written, in the second it is, and in the third sub/ was already made when the entry was
    // refused.
    const std::vector<Row> rows {
        {{{.name = "temp.zip", .data = "not the archive"}, {.name = "a.txt", .data = "a"}},
         "entry 0 \"temp.zip\": cannot create", {}},
        {{{.name = "a.txt", .data = "a"}, {.name = "temp.zip", .data = "not the archive"}},
         "entry 1 \"temp.zip\": cannot create", {{"a.txt", "a"}}},
        {{{.name = "sub/../temp.zip", .data = "not the archive"}}, "entry 0 \"sub/../temp.zip\": cannot create",
         {{"sub/", ""}}},
        // Where names ignore case, another case names the archive too.
        {{{.name = "TEMP.ZIP", .data = "not the archive"}},
         namesIgnoreCase ? "entry 0 \"TEMP.ZIP\": cannot create" : "",
         namesIgnoreCase ? Tree {} : Tree {{"TEMP.ZIP", "not the archive"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entries.front().name + ", " + row.entries.back().name);
        ScratchFolder scratch;
        // Kept so that the archive on disk can be compared byte for byte after the run.
        const std::string archive = buildZip(row.entries);
        writeFile(scratch / "temp.zip", archive);

        const auto run = runUnzip((scratch / "temp.zip").string());

        Tree left = treeOf(scratch.path());
        // On success temp.zip is not taken out of the tree, so an archive that was wrongly kept
        // makes the comparison at the end fail.
        if (row.error.empty()) {
            ASSERT_TRUE(run.answer) << run.answer.error();
        } else {
            ASSERT_FALSE(run.answer);
            EXPECT_THAT(run.answer.error(), HasSubstr(row.error));
            EXPECT_THAT(run.answer.error(), HasSubstr("it is the archive being unpacked; refusing to replace it"));
            // Should the archive be gone, the lookup yields an empty string and the comparison
            // fails in the normal way.
            EXPECT_EQ(left["temp.zip"], archive);
            left.erase("temp.zip");
        }
        EXPECT_EQ(left, row.left);
    }
}

// A file without a comment must get no comment line at all, so the archive holds one file of each
// kind.
TEST(UnzipArchive, CommentLineComesBetweenOutpathAndExtractedLines)
{
    REQUIRE_TOOL("zip");
    ScratchFolder scratch;
    writeFile(scratch / "src/a.txt", "a");
    writeFile(scratch / "src/b.txt", "b");
    // zip -c asks for one comment per file on standard input; b's is left empty.
    ASSERT_EQ(runQuietly("cd " + shellQuote((scratch / "src").string()) + " && printf 'pin map v2\\n\\n' | zip -q -c " +
                         shellQuote((scratch / "temp.zip").string()) + " a.txt b.txt"),
              0);

    const auto run = runUnzip((scratch / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    const std::string a = (scratch / "a.txt").string();
    const std::string b = (scratch / "b.txt").string();
    // Only File 0 has a comment line, and it stands between that file's other two.
    EXPECT_EQ(run.out, "outpath:" + a + "\nFile 0 comment: pin map v2\nFile 0 extracted to \"" + a +
                           "\" (1 bytes)\noutpath:" + b + "\nFile 1 extracted to \"" + b + "\" (1 bytes)\n文件删除成功\n");
}

// One archive holds flagged and unflagged names, so the choice has to be made for each entry and
// not once for the whole archive.
TEST(UnzipArchive, DecodesNamesAsUtf8WhenFlaggedAndAsCodePage437Otherwise)
{
    ScratchFolder scratch;
    // Bit 11 of the general purpose flags, which marks an entry's name and comment as UTF-8.
    constexpr std::uint16_t kUtf8 = 0x0800;
    // The first name is split into two literals because a hex escape takes in every hex digit that
    // follows: "\xB1al" would read the "a" as part of the number.
    writeFile(scratch / "temp.zip", buildZip({
                                        {.name = "se\xC3\xB1" "al/\xE6\x95\xB0\xE6\x8D\xAE.c", .data = "1", .flags = kUtf8},
                                        {.name = "\x80\x94\xE1.txt", .data = "2", .comment = "\xAE\xAF"},
                                        // The same bytes mean other text under the flag.
                                        {.name = "\xC3\xB1.txt", .data = "3"},
                                    }));

    const auto run = runUnzip((scratch / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    // Comments follow the same rule as names: without the flag the bytes AE AF are the two
    // guillemets of code page 437.
    EXPECT_THAT(run.out, HasSubstr("File 1 comment: «»\n"));
    // The bytes C3 B1 would be "ñ" as UTF-8. Their entry has no flag, so they become the two
    // characters "├▒" instead.
    EXPECT_EQ(treeOf(scratch.path()), (Tree{{"señal/", ""},
                                            {"señal/数据.c", "1"},
                                            {"Çöß.txt", "2"},
                                            {"├▒.txt", "3"}}));
}

// Uses an archiver's own way of marking Unicode names, where the test above sets the flag by hand.
TEST(UnzipArchive, NamesFrom7zipKeepTheirUnicode)
{
    REQUIRE_TOOL("7zz");
    ScratchFolder scratch;
    writeFile(scratch / "src/配置/寄存器.h", "#pragma once\n");
    ASSERT_EQ(runQuietly("cd " + shellQuote((scratch / "src").string()) + " && 7zz a -tzip " +
                         shellQuote((scratch / "out/temp.zip").string()) + " ."),
              0);

    const auto run = runUnzip((scratch / "out/temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    EXPECT_EQ(readFile(scratch / "out/配置/寄存器.h"), "#pragma once\n");
}

// The link target is stored as the entry's data. Making a real link from it would let an archive
// point out of the folder, so the text must end up in an ordinary file.
TEST(UnzipArchive, LinkEntriesBecomePlainFilesHoldingTheirTarget)
{
    REQUIRE_TOOL("zip");
    ScratchFolder scratch;
    fs::create_directories(scratch / "src");
    fs::create_symlink("/etc/passwd", scratch / "src/link");
    // With -y zip stores the link itself; without it zip would follow the link and store the
    // content of the file it points to.
    zipFiles(scratch / "src", scratch / "out/temp.zip", "-y", "link");

    const auto run = runUnzip((scratch / "out/temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    // symlink_status looks at the path itself. Asking is_regular_file about the path directly
    // would follow a link and accept one that leads to a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(scratch / "out/link")));
    EXPECT_EQ(readFile(scratch / "out/link"), "/etc/passwd");
}

// The extraction itself has worked by the time the deletion fails, so the answer is still a
// success and only standard error tells of the archive left behind.
TEST(UnzipArchive, FailureToDeleteTheArchiveIsOnlyReportedOnStandardError)
{
    ScratchFolder scratch;
    writeFile(scratch / "temp.zip", buildZip({{.name = "a.txt", .data = "a"}}));
#ifdef _WIN32
    // Held open by a handle that shares no deletion, the file cannot be deleted meanwhile.
    const HANDLE holder = CreateFileW((scratch / "temp.zip").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    const auto run = runUnzip((scratch / "temp.zip").string());
    // Closed before any ASSERT can leave the test, as the open handle would also keep the scratch
    // folder from being removed.
    CloseHandle(holder);

    ASSERT_TRUE(run.answer) << run.answer.error();
    // The reason comes from the system and its wording may differ, so only the start, the final
    // newline and the count of one line are checked.
    EXPECT_THAT(run.err, StartsWith("文件删除失败: "));
    EXPECT_THAT(run.err, EndsWith("\n"));
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
#else
    // An immutable file resists deletion even by root.
    if (runQuietly("chattr +i " + shellQuote((scratch / "temp.zip").string())) != 0)
        GTEST_SKIP() << "chattr +i is not available here, so the archive cannot be made undeletable";

    const auto run = runUnzip((scratch / "temp.zip").string());
    // Undone straight after the run and ahead of the assertions: if one of them left the test
    // first, the scratch folder could not be removed.
    runQuietly("chattr -i " + shellQuote((scratch / "temp.zip").string()));

    ASSERT_TRUE(run.answer) << run.answer.error();
    EXPECT_EQ(run.err, "文件删除失败: Operation not permitted\n");
#endif
    // Standard output ends with the line of the last file, so no deletion line was printed there.
    EXPECT_THAT(run.out, EndsWith("(1 bytes)\n"));
    EXPECT_TRUE(fs::exists(scratch / "temp.zip"));
    EXPECT_EQ(readFile(scratch / "a.txt"), "a");
}

// Failures: each row makes an archive (or a path) in a fresh folder, runs the command and
// expects an error naming the cause, the listed files left behind and the archive kept.
struct FailureCase {
    // Also becomes the test's name once its punctuation is replaced, so two titles must not differ
    // in punctuation alone.
    std::string title;
    std::string tool;  // needed to make the archive, or empty
    // Called inside the test with that test's own scratch folder, not while the table is being
    // built, so a row whose tool is missing is skipped before it does any work.
    std::function<std::string(const fs::path& folder)> prepare; // returns the zipPath to pass
    // A part of the message that must occur somewhere in it, not the whole text.
    std::string error;
    Tree left; // what the folder holds afterwards, the archive aside
};

// Returns the archive's full path so that a row can hand it straight on as its zipPath.
std::string writeHandZip(const fs::path& folder, const std::vector<HandEntry>& entries)
{
    writeFile(folder / "temp.zip", buildZip(entries));
    return (folder / "temp.zip").string();
}

// Each step is a separate 7zz run adding to the same archive, so entries follow the order of the
// steps and an option affects only its own step's files. That is how a plain a.txt can come before
// an encrypted c.txt.
std::string makeWith7zip(const fs::path& folder, const std::vector<std::string>& steps)
{
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
    // function that returns a string.
    for (const std::string& step : steps)
        EXPECT_EQ(runQuietly("cd " + shellQuote((folder / "src").string()) + " && 7zz a -tzip " +
                             shellQuote((folder / "temp.zip").string()) + " " + step),
                  0)
            << step;
    // Removed so that the tree compared later holds only what the extraction wrote.
    fs::remove_all(folder / "src");
    return (folder / "temp.zip").string();
}

// The three files serve several rows; each row packs the ones it names, and makeWith7zip then
// deletes them all.
void writeSources(const fs::path& folder)
{
    writeFile(folder / "src/a.txt", "a");
    writeFile(folder / "src/b.txt", "b");
    writeFile(folder / "src/c.txt", "secret c");
}

// The table is built while the tests are being registered, before any of them runs. The prepare
// functions run much later, so they must hold what they need by value.
std::vector<FailureCase> failureCases()
{
    // That is 787432 bytes. The lambda of the CRC-32 row takes its own copy, because this variable
    // is gone when the lambda runs.
    const std::string big = sampleText(3 * 256 * 1024 + 1000); // several copy chunks
    return {
        {"bare root has no output folder", "", [](const fs::path&) { return std::string("/"); }, "no output folder", {}},
        {"empty path has no output folder", "", [](const fs::path&) { return std::string(); }, "no output folder", {}},
        {"path ending in a separator has no output folder", "",
         [](const fs::path& f) { return (f / "").string(); }, "no output folder", {}},
        {"missing archive", "", [](const fs::path& f) { return (f / "temp.zip").string(); },
         "cannot open archive", {}},
        {"not a ZIP archive", "",
         [](const fs::path& f) {
             writeFile(f / "temp.zip", "<html>502 Bad Gateway</html>");
             return (f / "temp.zip").string();
         },
         "as ZIP", {}},
        {"truncated central directory", "",
         [](const fs::path& f) {
             std::string bytes = buildZip({{.name = "a.txt", .data = "a"}, {.name = "b.txt", .data = "b"}});
             // The end record takes the last 22 bytes, so the 10 bytes before it are the tail of
             // the second directory record. Each record is 46 bytes plus a 5-byte name, so the end
             // record still promises 102 bytes where 92 are left.
             bytes.erase(bytes.size() - 22 - 10, 10); // cut into the second directory record
             writeFile(f / "temp.zip", bytes);
             return (f / "temp.zip").string();
         },
         "as ZIP", {}},
        {"archive spread over several disks", "zip",
         [](const fs::path& f) {
             // The bytes are stored without compression: 204800 of them fill three segments of
             // 65536 and leave a rest for temp.zip, hence z01 to z03 in the expected tree.
             writeFile(f / "src/n.bin", noise(200 * 1024, 1));
             runQuietly("cd " + shellQuote((f / "src").string()) + " && zip -q -0 -s 64k ../temp.zip n.bin");
             fs::remove_all(f / "src");
             return (f / "temp.zip").string();
         },
         "as ZIP", {{"temp.z01", ""}, {"temp.z02", ""}, {"temp.z03", ""}}},
        {"traditionally encrypted entry in third place", "7zz",
         [](const fs::path& f) {
             writeSources(f);
             // The password belongs to the second step only, so entries 0 and 1 stay readable and
             // must be unpacked before entry 2 stops the run.
             return makeWith7zip(f, {"a.txt b.txt", "-pSecret -mem=ZipCrypto c.txt"});
         },
         "entry 2 \"c.txt\": it is encrypted", {{"a.txt", "a"}, {"b.txt", "b"}}},
        {"AES-encrypted entry", "7zz",
         [](const fs::path& f) {
             writeSources(f);
             return makeWith7zip(f, {"a.txt", "-pSecret -mem=AES256 c.txt"});
         },
         "entry 1 \"c.txt\": it is encrypted", {{"a.txt", "a"}}},
        {"PPMd entry", "7zz",
         [](const fs::path& f) {
             writeSources(f);
             // Replaces the single letter that writeSources put there.
             writeFile(f / "src/b.txt", sampleText(10000)); // big enough that 7zz does not store it
             return makeWith7zip(f, {"a.txt", "-mm=PPMd b.txt"});
         },
         "entry 1 \"b.txt\": unsupported compression method PPMd", {{"a.txt", "a"}}},
        {"damaged local header", "",
         [](const fs::path& f) {
             std::string bytes = buildZip({{.name = "a.txt", .data = "a"}, {.name = "b.txt", .data = "b"}});
             // The first entry takes 30 bytes of header, 5 of name and 1 of data, so index 36 is
             // the first byte of the second header. The directory is untouched, so the archive
             // opens and a.txt still unpacks before the damage is met.
             bytes[30 + 5 + 1] = 'X'; // signature of the second local header
             writeFile(f / "temp.zip", bytes);
             return (f / "temp.zip").string();
         },
         "entry 1 \"b.txt\": cannot open it", {{"a.txt", "a"}}},
        {"a file where a folder must go", "",
         [](const fs::path& f) {
             // The first entry makes blk a file, and the second then needs a folder of that name.
             return writeHandZip(f, {{.name = "blk", .data = "file"}, {.name = "blk/x.txt", .data = "x"}});
         },
         "a file of that name is in the way", {{"blk", "file"}}},
        {"a folder where a file must go", "",
         [](const fs::path& f) { return writeHandZip(f, {{.name = "d/"}, {.name = "d", .data = "x"}}); },
         "entry 1 \"d\": cannot create", {{"d/", ""}}},
        {"CRC-32 mismatch leaves the written file", "",
         [big](const fs::path& f) {
             // Flipping one bit of the right checksum is enough for a mismatch. The sum is known
             // only after the last byte, so big.txt is complete on disk when the error comes and
             // is left there.
             return writeHandZip(f, {{.name = "a.txt", .data = "a"},
                                     {.name = "big.txt", .data = big, .crc = crc32Of(big) ^ 1}});
         },
         "entry 1 \"big.txt\": CRC-32 mismatch", {{"a.txt", "a"}, {"big.txt", big}}},
        {"corrupt Deflate data", "",
         [](const fs::path& f) {
             // Block type 3 does not exist.
             return writeHandZip(f, {{.name = "a.bin", .data = "abc", .method = 8, .compressed = "\x07\x00"}});
         },
         "entry 0 \"a.bin\": invalid Deflate block", {{"a.bin", ""}}},
        {"data shorter than its recorded size", "",
         [](const fs::path& f) {
             // One stored Deflate block holding "abc".
             return writeHandZip(f, {{.name = "a.txt",
                                      .data = "abcdef",
                                      .method = 8,
                                      .compressed = std::string("\x01\x03\x00\xFC\xFF" "abc", 8),
                                      .crc = crc32Of("abc")}});
         },
         "entry 0 \"a.txt\": data ends after 3 of its 6 bytes", {{"a.txt", "abc"}}},
        {"data longer than its recorded size", "",
         [](const fs::path& f) {
             // A stored Deflate block: one byte of block header, the length 6, its complement and
             // six bytes of data, 11 in all. The recorded size is 3, and the expected file is
             // empty, so no part of the oversized piece may be written.
             return writeHandZip(f, {{.name = "a.txt",
                                      .data = "abc",
                                      .method = 8,
                                      .compressed = std::string("\x01\x06\x00\xF9\xFF" "abcdef", 11),
                                      .crc = crc32Of("abc")}});
         },
         "entry 0 \"a.txt\": data is longer than its recorded size of 3 bytes", {{"a.txt", ""}}},
    };
}

// GoogleTest finds this through the argument's namespace, so it must stay beside FailureCase.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const FailureCase& row, std::ostream* os) { *os << row.title; }

// Each table row runs as a test of its own, so one failing or skipped row does not hide the
// others.
class UnzipFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(UnzipFailure, AnswersAnErrorKeepsWhatWasWrittenAndKeepsTheArchive)
{
    const FailureCase& row = GetParam();
    if (!row.tool.empty() && !hasTool(row.tool))
        GTEST_SKIP() << missingToolReason(row.tool) << "; it makes this row's archive";
    ScratchFolder scratch;
    const std::string zipPath = row.prepare(scratch.path());
    // Noted before the run, as some rows pass a folder, an empty path or a file that was never
    // made. The later check then demands no change and not that an archive exists.
    const bool archiveExisted = !zipPath.empty() && fs::is_regular_file(zipPath);

    const auto run = runUnzip(zipPath);

    ASSERT_FALSE(run.answer);
    EXPECT_THAT(run.answer.error(), HasSubstr(row.error));
    // The success line and the failure line about deleting both begin with these characters, so
    // this rules out any attempt that was reported on standard output.
    EXPECT_THAT(run.out, Not(HasSubstr("文件删除")));
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(fs::is_regular_file(zipPath), archiveExisted);
    Tree left = treeOf(scratch.path());
    // Does nothing in the rows where no archive was made.
    left.erase("temp.zip");
    for (auto& [path, content] : left)
        if (path.starts_with("temp.z0"))
            content.clear(); // split segments: only their presence matters
    EXPECT_EQ(left, row.left);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnzipFailure, ::testing::ValuesIn(failureCases()),
                         [](const auto& info) {
                             std::string name;
                             // Test names may hold only letters, digits and underscores, so
                             // "CRC-32 mismatch" becomes CRC_32_mismatch. The cast is needed
                             // because isalnum is undefined for negative values.
                             for (char c : info.param.title)
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A symbolic link already in the output folder is never written through, wherever the
// entry's path meets it; the extraction stops with an error instead.
TEST(UnzipArchive, RefusesToWriteThroughSymbolicLinksInTheFolder)
{
    // The link is met as a parent folder, as a step that ".." takes back, as the file itself and
    // as a folder entry. The second name looks as if it ended in the output folder, but the path
    // still passes through the link.
    for (const std::string entry : {"linkdir/x.txt", "linkdir/../y.txt", "linkfile.txt", "linkdir/"}) {
        SCOPED_TRACE(entry);
        ScratchFolder scratch;
        const fs::path outside = scratch / "outside";
        // The file exists with known content, so a write through linkfile.txt would change it and
        // show in the comparison of the outside tree.
        writeFile(outside / "linkfile.txt", "untouched");
        const fs::path out = scratch / "out";
        fs::create_directories(out);
        std::error_code linkError;
        fs::create_directory_symlink(outside, out / "linkdir", linkError);
        // Tried only after the first link worked, so that the error reported in the skip is the
        // one that counts.
        if (!linkError)
            fs::create_symlink(outside / "linkfile.txt", out / "linkfile.txt", linkError);
        if (linkError)
            GTEST_SKIP() << "this system's C++ library makes no symbolic links: " << linkError.message();
        // The harmless first entry shows that the run had begun and was stopped by the link, not
        // turned away as a whole.
        writeFile(out / "temp.zip", buildZip({{.name = "first.txt", .data = "1"}, {.name = entry, .data = "evil"}}));

        const auto run = runUnzip((out / "temp.zip").string());

        ASSERT_FALSE(run.answer);
        EXPECT_THAT(run.answer.error(), HasSubstr("symbolic link; refusing to write through it"));
        EXPECT_EQ(treeOf(outside), (Tree{{"linkfile.txt", "untouched"}}));
        EXPECT_EQ(readFile(out / "first.txt"), "1");
        EXPECT_TRUE(fs::exists(out / "temp.zip"));
    }
}

// Archives of many small files are written by several threads; what lands and what is
// printed stay as one thread would leave them.

// Small files in a few folders: `perFolder` for each of `folders`, each holding its own name.
std::vector<HandEntry> smallFiles(int folders, int perFolder)
{
    std::vector<HandEntry> entries;
    for (int folder = 0; folder < folders; ++folder)
        for (int file = 0; file < perFolder; ++file) {
            const std::string name = "m" + std::to_string(folder) + "/f" + std::to_string(file) + ".txt";
            entries.push_back({.name = name, .data = "data of " + name});
        }
    return entries;
}

// The lines the extraction prints for entries [0, end) of the archive in `out`.
std::string linesOf(const std::vector<HandEntry>& entries, std::size_t end, const fs::path& out)
{
    // The end index is not included. Sizes come from the entry's data, which buildZip also records
    // as the uncompressed size.
    std::string lines;
    for (std::size_t index = 0; index < end; ++index) {
        const std::string path = (out / entries[index].name).string();
        lines += "outpath:" + path + "\nFile " + std::to_string(index) + " extracted to \"" + path + "\"";
        // Folder entries are printed without a size.
        if (!entries[index].name.ends_with('/'))
            lines += " (" + std::to_string(entries[index].data.size()) + " bytes)";
        lines += "\n";
    }
    return lines;
}

TEST(UnzipArchive, ManySmallEntriesLandAndPrintAsInTheArchivesOrder)
{
    ScratchFolder scratch;
    // Gives 120 entries. The insertions below shift the later ones, and both expectations are
    // worked out from the finished list, so no index has to be adjusted by hand.
    std::vector<HandEntry> entries = smallFiles(3, 40);
    // A name given again among the files in flight: the last one stays.
    for (const std::string data : {"one", "two", "three"})
        entries.insert(entries.begin() + 20, {.name = "m0/dup.txt", .data = data});
    // A file, then a folder below a file's folder, then the first folder again.
    entries.insert(entries.begin() + 60, {.name = "m1/sub/deep.txt", .data = "deep"});
    // A folder entry and an entry too large for the threads, among the small ones.
    entries.insert(entries.begin() + 90, {.name = "empty/"});
    // The data is 1126400 bytes long. Its lines must still come out in place between those of its
    // small neighbours.
    entries.insert(entries.begin() + 100, {.name = "large.txt", .data = sampleText(1100 * 1024)});
    writeFile(scratch / "temp.zip", buildZip(entries));

    const auto run = runUnzip((scratch / "temp.zip").string());

    ASSERT_TRUE(run.answer) << run.answer.error();
    // The whole output is compared, so lines that two threads mixed or swapped would fail even if
    // every file were right.
    EXPECT_EQ(run.out, linesOf(entries, entries.size(), scratch.path()) + "文件删除成功\n");
    Tree expected;
    for (const HandEntry& entry : entries) {
        // Each slash ends one parent folder: "m1/sub/deep.txt" adds "m1/" and "m1/sub/". A name
        // ending in a slash is covered completely by this loop, so only real files get content
        // below.
        for (std::size_t slash = entry.name.find('/'); slash != std::string::npos; slash = entry.name.find('/', slash + 1))
            expected[entry.name.substr(0, slash + 1)] = "";
        if (!entry.name.ends_with('/'))
            expected[entry.name] = entry.data;
    }
    // Checks the expectation itself. Each insertion went in front of the one before, so the
    // archive holds three, two, one, and assigning in that order leaves "one".
    EXPECT_EQ(expected["m0/dup.txt"], "one"); // inserted last, so it comes last
    EXPECT_EQ(treeOf(scratch.path()), expected);
}

// An entry that fails among many small ones stops the extraction there: everything before it
// is written and printed, nothing after it is printed, nothing outside is touched.
struct ManyFailureCase {
    std::string title;
    std::size_t failing; // the index of the entry that fails
    // Runs before the archive is written, so it may change the entries as well as put links into
    // the output folder. The failing index refers to the list as it stands afterwards.
    std::function<void(std::vector<HandEntry>& entries, const fs::path& out, const fs::path& outside)> prepare;
    std::string error;
};

TEST(UnzipArchive, AFailingEntryAmongManySmallOnesStopsThere)
{
    const std::vector<ManyFailureCase> rows = {
        {"CRC-32 mismatch", 70,
         [](std::vector<HandEntry>& entries, const fs::path&, const fs::path&) {
             // The data stays intact and only the recorded checksum is off by a bit.
             entries[70].crc = crc32Of(entries[70].data) ^ 1;
         },
         "CRC-32 mismatch"},
        {"CRC-32 mismatch in an entry too large to be held whole", 50,
         [](std::vector<HandEntry>& entries, const fs::path&, const fs::path&) {
             entries[50].data = sampleText(1100 * 1024);
             // Must follow the new data, since the sum is taken from what the entry holds now.
             entries[50].crc = crc32Of(entries[50].data) ^ 1;
         },
         "CRC-32 mismatch"},
        {"data longer than its recorded size", 45,
         [](std::vector<HandEntry>& entries, const fs::path&, const fs::path&) {
             // Takes the place of m1/f5.txt, so no other index moves. Its stored block carries six
             // bytes where three are recorded.
             entries[45] = {.name = "m1/long.txt",
                            .data = "abc",
                            .method = 8,
                            .compressed = std::string("\x01\x06\x00\xF9\xFF" "abcdef", 11),
                            .crc = crc32Of("abc")};
         },
         "data is longer than its recorded size of 3 bytes"},
        {"a folder where a file must go", 75,
         [](std::vector<HandEntry>& entries, const fs::path&, const fs::path&) {
             // This moves all later entries up by one, so it has to come before index 75 is used.
             // The folder is made early on, and a file of the same name follows much later.
             entries.insert(entries.begin() + 5, {.name = "m1/made/"});
             entries[75].name = "m1/made";
         },
         "cannot create"},
        {"a symbolic link where a file goes", 60,
         [](std::vector<HandEntry>& entries, const fs::path& out, const fs::path& outside) {
             // The folder m1 has to be a real one here, so that the link is met at m1/f20.txt,
             // entry 60, and not on the way to it.
             fs::create_directories(out / "m1");
             fs::create_symlink(outside / "kept.txt", out / "m1/f20.txt");
             (void)entries;
         },
         "refusing to write through it"},
        {"a symbolic link where a folder goes", 80,
         [](std::vector<HandEntry>& entries, const fs::path& out, const fs::path& outside) {
             // Entry 80 is m2/f0.txt, the first that needs the folder m2, so all of m0 and m1 is
             // expected on disk.
             fs::create_directory_symlink(outside, out / "m2");
             (void)entries;
         },
         "refusing to write through it"},
    };
    std::string noLinks; // why the rows that need symbolic links were skipped, if they were
    for (const ManyFailureCase& row : rows) {
        SCOPED_TRACE(row.title);
        ScratchFolder scratch;
        const fs::path out = scratch / "out";
        const fs::path outside = scratch / "outside";
        fs::create_directories(out);
        writeFile(outside / "kept.txt", "untouched");
        std::vector<HandEntry> entries = smallFiles(3, 40);
        // The link rows use the throwing calls, so a system without links ends up in the handler.
        // The row is then left out and the others still run.
        try {
            row.prepare(entries, out, outside);
        } catch (const fs::filesystem_error& failure) {
            noLinks = failure.what();
            continue;
        }
        writeFile(out / "temp.zip", buildZip(entries));

        const auto run = runUnzip((out / "temp.zip").string());

        ASSERT_FALSE(run.answer);
        // The message must name the entry at the failing index, whichever thread came upon the
        // error.
        EXPECT_THAT(run.answer.error(), StartsWith("entry " + std::to_string(row.failing) + " \"" + entries[row.failing].name + "\": "));
        EXPECT_THAT(run.answer.error(), HasSubstr(row.error));
        // The failing entry's own two lines are expected as well, hence the + 1: they appear even
        // though its data then proves bad. Nothing of the entries after it may be printed.
        EXPECT_EQ(run.out, linesOf(entries, row.failing + 1, out));
        EXPECT_EQ(run.err, "");
        // Only files before the failing one are checked. Whether later ones reached the disk is
        // left open here, as several may be in work at once. A missing file would read as "" and
        // fail, since these entries all hold data.
        for (std::size_t index = 0; index < row.failing; ++index)
            if (!entries[index].name.ends_with('/'))
                EXPECT_EQ(readFile(out / entries[index].name), entries[index].data) << entries[index].name;
        EXPECT_EQ(treeOf(outside), (Tree{{"kept.txt", "untouched"}}));
        EXPECT_TRUE(fs::exists(out / "temp.zip"));
    }
    // Reported only after the loop, because skipping inside it would leave the test and drop the
    // remaining rows.
    if (!noLinks.empty())
        GTEST_SKIP() << "the rows with symbolic links: this system makes none here: " << noLinks;
}

} // namespace
} // namespace zr::host
