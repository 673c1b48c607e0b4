/*
 * Checks that file commands reach only the folders and files that were granted, whatever spelling
 * or link is used to get out. The first tests ask FileScope directly; later ones send commands
 * through the channel of HostServices, where a scripted folder chooser makes the grants. Each test
 * works in a temporary root that holds an appdata and a picked folder next to one named outside.
 * The refusal tests share one routine that compares the outside folder with a snapshot after every
 * command, and the last test shows that commands succeed inside a grant.
 */
#include "host/filescope.h"
#include "host/hostservices.h"
#include "host/internal/nativepath.h"
#include "tests/host/support/hosttestsupport.h"
#include "tests/host/support/platformlinks.h"
#include "tests/host/unzip/support/unziptestkit.h"
#include "host/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

using namespace zr::host;
using zr::host::testing::call;
using zr::host::testing::linkFile;
using zr::host::testing::linkFolder;
using zr::host::testing::ScriptedDialogs;
using zr::host::testing::shortPathOf;

namespace {

// Lays out the folders the tests grant or withhold. The layout grants nothing by itself: each test
// makes its own scope or services.
class FileScopeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An invalid temporary folder has an empty path, and at("outside") would then name
        // /outside at the top of the file system.
        ASSERT_TRUE(m_root.isValid());
        QDir(root()).mkpath(QStringLiteral("appdata"));
        QDir(root()).mkpath(QStringLiteral("picked/sub/deeper"));
        QDir(root()).mkpath(QStringLiteral("outside"));
    }
    QString root() const { return m_root.path(); }
    // Joins text only: ".." and odd characters stay in the path, as the tests need, and nothing
    // has to exist.
    QString at(const QString& relative) const { return root() + QLatin1Char('/') + relative; }

    QTemporaryDir m_root;
};

} // namespace

TEST_F(FileScopeTest, EachKindOfEntryGrantsExactlyItsOwnPlaces)
{
    FileScope scope(at(QStringLiteral("appdata")));
    // false grants the folder and its direct entries, true everything below it as well.
    scope.allowFolder(at(QStringLiteral("picked")), false);
    scope.allowFile(at(QStringLiteral("outside/chosen.h")));

    // `wholeTree`: the path with everything below it, as a recursive removal needs.
    struct Row { const char* path; bool allowed; bool wholeTree; };
    for (const Row& row : {
             Row {"appdata/settings.json", true, false},   // directly inside $APPDATA
             Row {"appdata", false, false},                // not the folder itself
             Row {"appdata/nested/x", false, false},       // not deeper
             Row {"picked", true, false},                  // a picked folder
             Row {"picked/temp.zip", true, false},         // and its direct entries
             Row {"picked/sub", true, false},              // but not what lies below them
             Row {"picked/sub/deeper/x", false, false},    // not below them without recursive access
             Row {"outside/chosen.h", true, false},        // a picked file
             Row {"outside/other.h", false, false},
         }) {
        // allows() judges the path alone, while resolveTree() gives a value only when everything
        // below it is granted too. So picked/sub passes the first as a direct entry of picked and
        // fails the second, because picked/sub/deeper is out of reach.
        EXPECT_EQ(scope.allows(at(QString::fromLatin1(row.path))), row.allowed) << row.path;
        EXPECT_EQ(scope.resolveTree(at(QString::fromLatin1(row.path))).has_value(), row.wholeTree) << row.path;
    }

    // The same folder granted again, now recursively: the wider grant has to prevail over the
    // narrower one already there, and picked/sub/deeper/x turns from refused to allowed.
    scope.allowFolder(at(QStringLiteral("picked")), true);
    EXPECT_TRUE(scope.allows(at(QStringLiteral("picked/sub/deeper/x"))));
    for (const char* path : {"picked", "picked/sub", "picked/sub/deeper/x"})
        EXPECT_TRUE(scope.resolveTree(at(QString::fromLatin1(path)))) << path;
}

TEST_F(FileScopeTest, DotDotCannotLeaveAScopedFolder)
{
    FileScope scope;
    scope.allowFolder(at(QStringLiteral("picked")), true);

    // This leads to outside/x although the text starts with the granted folder, so comparing
    // prefixes without resolving ".." would let it through.
    EXPECT_FALSE(scope.allows(at(QStringLiteral("picked/../outside/x"))));
    EXPECT_FALSE(scope.allows(at(QStringLiteral("picked/sub/../../outside/x"))));
    // An empty path is refused and not taken for the current folder.
    EXPECT_FALSE(scope.allows(QString()));
    // ".." is no reason to refuse by itself: this comes to picked/new.txt, which is inside and
    // need not exist yet.
    EXPECT_TRUE(scope.allows(at(QStringLiteral("picked/sub/../new.txt"))));
}

TEST_F(FileScopeTest, SymbolicLinksCannotLeaveAScopedFolder)
{
    FileScope scope;
    scope.allowFolder(at(QStringLiteral("picked")), true);
    // The first argument is where the link leads, the second where it lies.
    ZR_LINK_OR_SKIP(linkFolder(at(QStringLiteral("outside")), at(QStringLiteral("picked/link"))));
    ZR_LINK_OR_SKIP(linkFolder(at(QStringLiteral("picked/sub")), at(QStringLiteral("picked/inner"))));

    // outside/x does not exist, so the link must be followed for the part of the path that does,
    // and the rest judged from there.
    EXPECT_FALSE(scope.allows(at(QStringLiteral("picked/link/x"))));
    // The link itself lies directly in the granted folder; what counts is where it leads.
    EXPECT_FALSE(scope.allows(at(QStringLiteral("picked/link"))));
    // A link that stays inside leads where it points, and that is inside.
    EXPECT_EQ(scope.resolve(at(QStringLiteral("picked/inner/x"))), at(QStringLiteral("picked/sub/x")));
}

// The spellings Windows reads as another path, or as no file at all: each is either the
// place it names, compared as Windows compares names, or refused.
TEST_F(FileScopeTest, WindowsSpellingsCannotLeaveAScopedFolder)
{
    if (!kNamesIgnoreCase)
        GTEST_SKIP() << "Windows spellings only: on POSIX systems the path rules' own test reads them";
    FileScope scope(at(QStringLiteral("appdata")));
    scope.allowFolder(at(QStringLiteral("picked")), false);
    QDir(root()).mkpath(QStringLiteral("picked/A Folder With A Long Name"));
    // The rows cut this by position: for a root such as C:\Temp\t, mid(3) leaves Temp\t to follow
    // the C$ share, and left(2) leaves C: so that C:x.txt is relative to the drive's current
    // folder.
    const QString native = QDir::toNativeSeparators(root());

    struct Row { QString path; std::optional<QString> resolved; };
    const QString inside = at(QStringLiteral("picked/x.txt"));
    // Accepted rows come back with forward slashes and without the extended prefix. In the first
    // row picked takes its real spelling, while X.TXT keeps the one asked for, since no such file
    // exists to take a name from.
    for (const Row& row : {
             Row {at(QStringLiteral("PICKED/X.TXT")), at(QStringLiteral("picked/X.TXT"))}, // case: the same folder
             Row {QDir::toNativeSeparators(inside), inside},
             Row {at(QStringLiteral("outside/../picked/x.txt")), inside},                 // ".." on the text, as Win32 does
             Row {QStringLiteral(R"(\\?\)") + QDir::toNativeSeparators(inside), inside},   // the extended form
             Row {QStringLiteral(R"(\\?\)") + native + QStringLiteral(R"(\outside\x.txt)"), std::nullopt},
             Row {QStringLiteral(R"(\\.\)") + QDir::toNativeSeparators(inside), std::nullopt}, // a device path
             Row {QStringLiteral(R"(\\?\GLOBALROOT\Device\HarddiskVolume1\x)"), std::nullopt},
             Row {at(QStringLiteral("picked/x.txt:secret")), std::nullopt},                // an alternate data stream
             Row {at(QStringLiteral("picked/x.txt::$DATA")), std::nullopt},
             Row {at(QStringLiteral("picked:stream")), std::nullopt},
             Row {at(QStringLiteral("picked/CON")), std::nullopt},                         // reserved device names
             Row {at(QStringLiteral("picked/nul.txt")), std::nullopt},
             Row {at(QStringLiteral("picked/Com1.log")), std::nullopt},
             Row {at(QStringLiteral("picked/lpt9")), std::nullopt},
             Row {at(QStringLiteral("picked./x.txt")), std::nullopt},                      // a dot or a space Windows drops
             Row {at(QStringLiteral("picked/x.txt.")), std::nullopt},
             Row {at(QStringLiteral("picked/x.txt ")), std::nullopt},
             Row {at(QStringLiteral("picked/*.txt")), std::nullopt},                       // a wildcard
             Row {QStringLiteral(R"(\\localhost\C$\)") + native.mid(3) + QStringLiteral(R"(\picked\x.txt)"), std::nullopt},
             Row {QStringLiteral(R"(\\server\share\x.txt)"), std::nullopt},
             Row {native.left(2) + QStringLiteral("x.txt"), std::nullopt},                 // relative to a drive's folder
         }) {
        EXPECT_EQ(scope.resolve(row.path), row.resolved) << row.path.toStdString();
    }

    // An 8.3 short name is its long name, where the volume makes them.
    const QString longName = at(QStringLiteral("picked/A Folder With A Long Name"));
    const QString shortName = shortPathOf(longName);
    if (shortName.isEmpty() || shortName == longName)
        std::cout << "no 8.3 short names on this volume\n";
    else
        EXPECT_EQ(scope.resolve(shortName), longName) << shortName.toStdString();
}

TEST_F(FileScopeTest, FileServiceRefusesPathsOutsideTheScopeWithTheExactText)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& script = *dialogs;
    HostServices services({at(QStringLiteral("appdata")), at(QStringLiteral("profile")), std::move(dialogs)});
    const QString target = at(QStringLiteral("outside/temp.zip"));
    const QJsonObject write {{QStringLiteral("path"), target}, {QStringLiteral("contents"), QStringLiteral("aGk=")}};

    const auto refused = call(services.channel(), QStringLiteral("fs.writeFile"), write);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), ("path not allowed on the configured scope: " + target).toStdString());
    // The refusal has to come before the file is opened for writing, or an empty file would be
    // left.
    EXPECT_FALSE(QFile::exists(target));

    // Picking the folder is what makes its entries writable.
    script.nextPick = QStringList {at(QStringLiteral("outside"))};
    const auto picked = call(services.channel(), QStringLiteral("dialog.open"), {{QStringLiteral("directory"), true}});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->toString(), at(QStringLiteral("outside")));
    ASSERT_TRUE(call(services.channel(), QStringLiteral("fs.writeFile"), write));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), "hi");

    // A cancelled chooser answers null and grants nothing.
    script.nextPick.reset();
    // With no pick set the chooser counts as cancelled, which the channel reports as a success
    // holding null and not as an error.
    const auto cancelled = call(services.channel(), QStringLiteral("dialog.open"), {{QStringLiteral("directory"), true}});
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(cancelled->isNull());
}

TEST_F(FileScopeTest, ADroppedFileJoinsTheScopeAndIsAnnouncedNotOpened)
{
    FileScope scope;
    MainWindow window(scope);
    const QString dropped = at(QStringLiteral("outside/dropped.bin"));
    QFile(dropped).open(QIODevice::WriteOnly);
    QStringList announced;
    // Each announcement replaces the one before, so the check after the second drop also shows
    // that the first file is not announced again with it.
    QObject::connect(&window, &MainWindow::filesDropped, [&](const QStringList& paths) { announced = paths; });

    EXPECT_FALSE(scope.allows(dropped));
    window.takeDroppedPaths({dropped});
    EXPECT_TRUE(scope.allows(dropped));
    EXPECT_EQ(announced, QStringList {dropped});

    // Dropped onto a text field of the window, shift held: the window takes it as a copy
    // and the field's text stays.
    const QString second = at(QStringLiteral("outside/second.bin"));
    QFile(second).open(QIODevice::WriteOnly);
    auto* field = new QLineEdit(QStringLiteral("CC"));
    window.setCentralWidget(field);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(second)});
    // A line edit takes dropped text by itself, so with this text "CC" would change if the window
    // let the event through.
    mime.setText(QUrl::fromLocalFile(second).toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(field, &enter); // the drag's target is chosen on entering
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    // Shift asks for a move. Were that answered, the program the file was dragged from could
    // delete it, hence the check for CopyAction below.
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(field, &drop);
    EXPECT_TRUE(scope.allows(second));
    EXPECT_EQ(announced, QStringList {second});
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(field->text(), QStringLiteral("CC"));
}

namespace {

// Every file and folder under root with its content, to see that nothing changed.
QMap<QString, QByteArray> snapshotOf(const QString& root)
{
    QMap<QString, QByteArray> tree;
    // Hidden and System entries count too, so a dot file or a dangling link left outside would
    // show. Links to folders are not entered.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // What cannot be opened as a file, a folder above all, gets a fixed mark, so an added or
        // removed folder still shows.
        tree.insert(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<folder>"));
    }
    return tree;
}

} // namespace

namespace {

// Kept apart so that the tricks of plain text run even where the system makes no links.
enum class Tricks { WithoutLinks, ThroughLinks };

// Every file command tried with every trick, inside each kind of scoped folder: each must
// be refused without touching the canaries outside.
void expectNoCommandReachesOutside(const QString& rootPath, Tricks kind)
{
    const auto at = [&rootPath](const QString& relative) { return rootPath + QLatin1Char('/') + relative; };
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& script = *dialogs;
    HostServices services({at(QStringLiteral("appdata")), at(QStringLiteral("profile")), std::move(dialogs)});
    CommandChannel& channel = services.channel();
    // Grants picked without its depths and deep with them. Both grants come before the links are
    // planted, and deep does not exist yet, so the scope has to look at the file system when a
    // command comes, not only when a folder is granted.
    for (const bool recursive : {false, true}) {
        script.nextPick = QStringList {at(recursive ? QStringLiteral("deep") : QStringLiteral("picked"))};
        ASSERT_TRUE(call(channel, QStringLiteral("dialog.open"),
                         {{QStringLiteral("directory"), true}, {QStringLiteral("recursive"), recursive}}));
    }

    // Outside: canaries, a folder of them, a file the NUL trick aims at, and an archive
    // (an empty one, which unpacks to nothing and is then deleted).
    const QString outside = at(QStringLiteral("outside"));
    QDir(outside).mkpath(QStringLiteral("dir"));
    for (const char* name : {"x", "w", "secret-canary", "dir/secret-canary"}) {
        QFile canary(outside + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(canary.open(QIODevice::WriteOnly));
        canary.write("SECRET-CANARY");
    }
    {
        QFile archive(outside + QStringLiteral("/temp.zip"));
        ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
        // Four bytes of signature and eighteen zeros: the 22 bytes of a ZIP end record that counts
        // no entries.
        archive.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    }
    QDir(rootPath).mkpath(QStringLiteral("deep"));
    const QStringList scopedFolders {QStringLiteral("appdata"), QStringLiteral("picked"), QStringLiteral("deep")};
    for (const QString& scoped : scopedFolders) {
        const QString folder = at(scoped);
        if (kind == Tricks::ThroughLinks) {
            ZR_LINK_OR_SKIP(linkFolder(outside + QStringLiteral("/dir"), folder + QStringLiteral("/link")));
            ZR_LINK_OR_SKIP(linkFile(outside + QStringLiteral("/secret-canary"), folder + QStringLiteral("/filelink")));
            // Its target does not exist, so a write through this link would create
            // outside/new-target; the check after the loops looks for it.
            ZR_LINK_OR_SKIP(linkFile(outside + QStringLiteral("/new-target"), folder + QStringLiteral("/dangling")));
        }
        QFile inside(folder + QStringLiteral("/inside.txt"));
        ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
        inside.write("inside");
    }
    const auto before = snapshotOf(outside);

    const QString contents = QString::fromLatin1(QByteArray("written").toBase64());
    for (const QString& scoped : scopedFolders) {
        const QString folder = at(scoped);
        const QString inside = folder + QStringLiteral("/inside.txt");
        QStringList tricks;
        if (kind == Tricks::ThroughLinks) {
            tricks = {
                folder + QStringLiteral("/link/secret-canary"), // straight through a link
                folder + QStringLiteral("/link"),
                folder + QStringLiteral("/filelink"),
                folder + QStringLiteral("/dangling"),           // a link whose target is still missing
            };
            // Windows takes ".." on the text before it meets a link: "link/../x" is the
            // folder's own "x" there, and no trick.
            if (!kNamesIgnoreCase)
                tricks += {folder + QStringLiteral("/link/../x"), folder + QStringLiteral("/link/../secret-canary")};
        } else {
            // In the first path the two ".." take back "w" with its NUL and then "outside", so for
            // picked the text comes to picked/y, inside the scope. A system call that reads only
            // up to the NUL would open outside/w instead, so the path must be refused whatever its
            // text resolves to.
            tricks = {
                outside + QStringLiteral("/w") + QChar(0) + QStringLiteral("/../../") + scoped + QStringLiteral("/y"),
                outside + QStringLiteral("/temp.zip"),          // plainly outside
                folder + QStringLiteral("/../outside/x"),
            };
            // Only where Windows rules hold: elsewhere a colon or a backslash is an ordinary
            // character in a name, and inside.txt:x would be a file of its own in the folder.
            if (kNamesIgnoreCase)
                tricks += {
                    QStringLiteral("\\\\?\\") + QDir::toNativeSeparators(outside + QStringLiteral("/x")),
                    outside + QStringLiteral("/x::$DATA"),      // the file's own data stream
                    folder + QStringLiteral("/inside.txt:x"),   // a stream of a file inside
                    folder + QStringLiteral("/NUL"),
                    outside + QStringLiteral("./x"),
                };
        }
        for (const QString& trick : tricks) {
            const QString& w = trick;
            const QJsonObject path {{QStringLiteral("path"), w}};
            // unzip gets a granted folder as its target, so only the archive's path can be what
            // refuses it. It also deletes the archive when done, which the snapshot would show for
            // outside/temp.zip.
            const struct {
                const char* command;
                QJsonObject args;
            } attempts[] = {
                {"fs.exists", path},
                {"fs.writeFile", {{QStringLiteral("path"), w}, {QStringLiteral("contents"), contents}}},
                {"fs.remove", path},
                {"unzip", {{QStringLiteral("zipPath"), w}, {QStringLiteral("distPath"), folder}}},
            };
            for (const auto& attempt : attempts) {
                // JSON writes the NUL as an escape, so the trace shows the whole path and does not
                // break off there.
                SCOPED_TRACE((QString::fromLatin1(attempt.command) + QLatin1Char(' ') +
                              QString::fromUtf8(QJsonDocument(attempt.args).toJson(QJsonDocument::Compact)))
                                 .toStdString());
                const auto answer = call(channel, QString::fromLatin1(attempt.command), attempt.args);
                ASSERT_FALSE(answer) << QJsonDocument(QJsonArray {*answer}).toJson().toStdString();
                // Even fs.exists has to refuse with this text and not answer false: the answer
                // would tell what lies outside. The path is named as it was asked for, not as
                // resolved.
                EXPECT_EQ(answer.error(), pathNotAllowed(w).toStdString());
                EXPECT_EQ(snapshotOf(outside), before);
                EXPECT_TRUE(QFile::exists(inside));
            }
        }
    }
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/new-target")));
    if (kind != Tricks::ThroughLinks)
        return;

    // A file of each folder that is also a name of a file outside (as `cp -al` and backup
    // trees make): the extraction replaces the name and leaves the file outside as it was.
    const QByteArray archive = QByteArray::fromStdString(zr::host::unziptest::buildZip({{"hard.txt", "unpacked"}}));
    for (const QString& scoped : scopedFolders) {
        SCOPED_TRACE(scoped.toStdString());
        const QString folder = at(scoped);
        std::error_code linkError;
        // A hard link has no target to follow: the path is plainly inside, and the scope allows
        // it. What keeps outside/secret-canary whole is that unzip puts a new file in place of the
        // name and does not write into the one it finds.
        std::filesystem::create_hard_link(*toNativePath(outside + QStringLiteral("/secret-canary")),
                                          *toNativePath(folder + QStringLiteral("/hard.txt")), linkError);
        if (linkError)
            GTEST_SKIP() << "this system makes no hard links here: " << linkError.message();
        QFile zip(folder + QStringLiteral("/temp.zip"));
        ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
        zip.write(archive);
        // Closed first, so that the whole archive is written out when unzip reads it and Windows
        // can remove it afterwards.
        zip.close();
        const auto answer = call(channel, QStringLiteral("unzip"),
                                 {{QStringLiteral("zipPath"), zip.fileName()}, {QStringLiteral("distPath"), folder}});
        ASSERT_TRUE(answer) << answer.error();
        QFile unpacked(folder + QStringLiteral("/hard.txt"));
        ASSERT_TRUE(unpacked.open(QIODevice::ReadOnly));
        EXPECT_EQ(unpacked.readAll(), QByteArray("unpacked"));
        EXPECT_EQ(snapshotOf(outside), before);
    }
}

} // namespace

TEST_F(FileScopeTest, NoFileCommandReachesOutsideThroughDotDotNulOrSpelling)
{
    expectNoCommandReachesOutside(root(), Tricks::WithoutLinks);
}

// Links inside each kind of scoped folder point outside.
TEST_F(FileScopeTest, NoFileCommandReachesOutsideThroughLinks)
{
    expectNoCommandReachesOutside(root(), Tricks::ThroughLinks);
}

// The counterpart to the refusals: a scope that refused everything would pass those tests and fail
// here.
TEST_F(FileScopeTest, FileCommandsStillWorkInsideTheScope)
{
    auto dialogs = std::make_unique<ScriptedDialogs>();
    ScriptedDialogs& script = *dialogs;
    HostServices services({at(QStringLiteral("appdata")), at(QStringLiteral("profile")), std::move(dialogs)});
    CommandChannel& channel = services.channel();
    for (const bool recursive : {false, true}) {
        script.nextPick = QStringList {at(recursive ? QStringLiteral("deep") : QStringLiteral("picked"))};
        ASSERT_TRUE(call(channel, QStringLiteral("dialog.open"),
                         {{QStringLiteral("directory"), true}, {QStringLiteral("recursive"), recursive}}));
    }
    QDir(root()).mkpath(QStringLiteral("deep"));
    const QString contents = QString::fromLatin1(QByteArray("written").toBase64());
    // deep/sub is never made, so a POSIX system would fail to open this path as written; the
    // command succeeds only by using the resolved deep/ok.txt.
    ASSERT_TRUE(call(channel, QStringLiteral("fs.writeFile"),
                     {{QStringLiteral("path"), at(QStringLiteral("deep/sub/../ok.txt"))}, {QStringLiteral("contents"), contents}}));
    EXPECT_TRUE(QFile::exists(at(QStringLiteral("deep/ok.txt"))));

    // Names outside the user's code page (Wine's and many a Windows' is 1252) go whole, both ways.
    const QString named = at(QStringLiteral("deep/配置 Ελληνικά/easy_reg.zr540"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(named).path()));
    ASSERT_TRUE(call(channel, QStringLiteral("fs.writeFile"), {{QStringLiteral("path"), named}, {QStringLiteral("contents"), contents}}));
    // Opened through Qt and not through the channel, so a name garbled alike by each command would
    // not pass.
    QFile written(named);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("written"));
    written.close(); // Windows removes no file that is open
    const auto found = call(channel, QStringLiteral("fs.exists"), {{QStringLiteral("path"), named}});
    ASSERT_TRUE(found) << found.error();
    EXPECT_TRUE(found->toBool());
    ASSERT_TRUE(call(channel, QStringLiteral("fs.remove"), {{QStringLiteral("path"), named}}));
    EXPECT_FALSE(QFileInfo::exists(named));
}
