// The file service under a local process that changes the folders it works in, and on a
// disk that fills up.
#include "host/filescope.h"
#include "host/internal/handlefiles.h"
#include "host/internal/nativepath.h"
#include "host/hostservices.h"
#include "tests/host/support/hosttestsupport.h"
#include "tests/host/support/platformlinks.h"
#include "tests/host/unzip/support/unziptestkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace zr::host;
using zr::host::testing::call;

namespace {

const QString kPath = QStringLiteral("path");

void allowOpenat2([[maybe_unused]] bool allowed)
{
#ifndef _WIN32
    handles::allowOpenat2(allowed);
#endif
}

QJsonObject writeArgs(const QString& path, const QByteArray& bytes)
{
    return {{kPath, path}, {QStringLiteral("contents"), QString::fromLatin1(bytes.toBase64())}};
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Every file and folder under root with its content.
QMap<QString, QByteArray> snapshotOf(const QString& root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(path, QFileInfo(path).isDir() ? QByteArray("<folder>") : contentsOf(path));
    }
    return tree;
}

// Swaps `folder` for a link to `elsewhere` and back, as fast as it can, until stopped. Where
// the system can, the two trade places in one step, so the folder's name always stands for
// one of them.
class FolderSwapper final {
public:
    FolderSwapper(const QString& folder, const QString& link) : m_folder(folder), m_link(link)
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                zr::host::testing::exchangeNames(m_folder, m_link);
                std::this_thread::yield();
            }
        });
    }
    ~FolderSwapper()
    {
        m_stop = true;
        m_thread.join();
        // The folder back in its place, for the next round.
        if (QFileInfo(m_folder).isSymLink() || QFileInfo(m_folder).isJunction())
            zr::host::testing::exchangeNames(m_folder, m_link);
    }

private:
    QString m_folder;
    QString m_link;
    std::atomic_bool m_stop {false};
    std::thread m_thread;
};

} // namespace

QByteArray zipOf(const std::vector<zr::host::unziptest::HandEntry>& entries)
{
    return QByteArray::fromStdString(zr::host::unziptest::buildZip(entries));
}

// Each file command checks the path and then acts on it. A folder of the path swapped for
// a link to an outside folder in between used to take writes, removals, tests and the
// extraction outside (the extraction opened the archive and its folder again by name:
// the copy of the archive outside then unpacked there). Run for both walks: openat2, and the
// openat walk of kernels without it.
TEST(FileService, AFolderSwappedForALinkMidCommandLeadsNowhereOutside)
{
    QTemporaryDir root;
    const QString picked = root.filePath(QStringLiteral("picked"));
    const QString work = picked + QStringLiteral("/work");
    const QString outside = root.filePath(QStringLiteral("outside"));
    QDir(root.path()).mkpath(QStringLiteral("picked/work"));
    QDir(root.path()).mkpath(QStringLiteral("outside/tree"));
    const QByteArray secret = "SECRET-CANARY";
    const QByteArray archive = zipOf({{"unzipped.txt", "inside"}, {"deeper/x.txt", "inside"}});
    for (const auto& [name, bytes] : {std::pair {"target.txt", secret}, {"tree/x", secret}, {"temp.zip", archive}}) {
        QFile canary(outside + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(canary.open(QIODevice::WriteOnly));
        canary.write(bytes);
    }
    const auto before = snapshotOf(outside);

    ZR_LINK_OR_SKIP(zr::host::testing::linkFolder(outside, work + QStringLiteral(".link")));

    CommandChannel channel;
    FileScope scope;
    scope.allowFolder(picked, true);
    registerFileService(channel, scope);
    registerHostCommands(channel, scope);

    const QString target = work + QStringLiteral("/target.txt");
    const QString zip = work + QStringLiteral("/temp.zip");
    const QList<std::pair<QString, QJsonObject>> round {
        {QStringLiteral("fs.writeFile"), writeArgs(target, "inside")},
        {QStringLiteral("fs.exists"), {{kPath, target}}},
        {QStringLiteral("fs.remove"), {{kPath, target}}},
        {QStringLiteral("fs.writeFile"), writeArgs(zip, archive)},
        {QStringLiteral("unzip"), {{QStringLiteral("zipPath"), zip}, {QStringLiteral("distPath"), work}}},
    };
    // POSIX systems walk with openat2, or with one openat per folder where the kernel has
    // no openat2; Windows has its one walk.
    const std::vector<bool> walks = kNamesIgnoreCase ? std::vector<bool> {true} : std::vector<bool> {true, false};
    for (const bool openat2 : walks) {
        SCOPED_TRACE(openat2 ? "the first walk" : "openat walk");
        allowOpenat2(openat2);
        QMap<QString, int> done;
        {
            FolderSwapper swapper(work, work + QStringLiteral(".link"));
            QElapsedTimer clock;
            clock.start();
            while (clock.elapsed() < 1200) {
                for (const auto& [command, args] : round) {
                    const auto answer = call(channel, command, args);
                    if (!answer)
                        continue;
                    ++done[command];
                }
            }
        }
        allowOpenat2(true);
        EXPECT_EQ(snapshotOf(outside), before);
        // The swaps left room for work inside, so the commands were really tried.
        EXPECT_GT(done.value(QStringLiteral("fs.writeFile")), 0);
        EXPECT_GT(done.value(QStringLiteral("fs.remove")), 0);
        EXPECT_GT(done.value(QStringLiteral("unzip")), 0);
    }
}

#ifndef _WIN32
// A FIFO or a device among the user's files: unpacking one as the archive, or an entry of its
// name, used to wait for ever for a writer that never comes (or read a device that never
// ends until memory ran out). Each is refused by name, at once.
TEST(FileService, SpecialFilesAreRefusedByNameWithoutWaiting)
{
    QTemporaryDir root;
    const QString picked = root.filePath(QStringLiteral("picked"));
    QDir(root.path()).mkpath(QStringLiteral("picked"));
    const QString fifo = picked + QStringLiteral("/fifo");
    const QString device = picked + QStringLiteral("/zero");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0) << std::strerror(errno);
    // A device that never ends, where this user may make one; a FIFO that a writer keeps
    // feeding stands in for it elsewhere.
    const bool madeDevice = ::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0;
    std::atomic_bool stop {false};
    std::thread feeder;
    if (!madeDevice) {
        ASSERT_EQ(::mkfifo(QFile::encodeName(device).constData(), 0600), 0) << std::strerror(errno);
        std::signal(SIGPIPE, SIG_IGN); // a reader that goes away ends a write, not the test
        feeder = std::thread([&] {
            const std::string zeros(65536, '\0');
            const QByteArray name = QFile::encodeName(device);
            while (!stop) {
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK); // fails while no reader is there
                if (fd < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    continue;
                }
                while (!stop && (::write(fd, zeros.data(), zeros.size()) >= 0 || errno == EAGAIN))
                    ;
                ::close(fd);
            }
        });
    }
    const QString zip = picked + QStringLiteral("/temp.zip");
    QFile archive(zip);
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    archive.write(zipOf({{"fifo", "data"}}));
    archive.close();

    CommandChannel channel;
    FileScope scope;
    scope.allowFolder(picked, true);
    registerFileService(channel, scope);
    registerHostCommands(channel, scope);

    struct Row { const char* command; QJsonObject args; QString error; };
    for (const QString& special : {fifo, device}) {
        for (const Row& row : {
                 Row {"unzip", {{QStringLiteral("zipPath"), special}, {QStringLiteral("distPath"), picked}},
                      "cannot open archive \"" + special + "\": not a regular file"},
             }) {
            SCOPED_TRACE((QString::fromLatin1(row.command) + QLatin1Char(' ') + special).toStdString());
            QElapsedTimer clock;
            clock.start();
            const auto answer = call(channel, QString::fromLatin1(row.command), row.args);
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error(), row.error.toStdString());
            EXPECT_LT(clock.elapsed(), 5000);
        }
    }
    const auto unpacked = call(channel, QStringLiteral("unzip"), {{QStringLiteral("zipPath"), zip}, {QStringLiteral("distPath"), picked}});
    ASSERT_FALSE(unpacked);
    EXPECT_EQ(unpacked.error(), "entry 0 \"fifo\": cannot create \"" + picked.toStdString() +
                                    "/fifo\": it is not a regular file; refusing to replace it");
    EXPECT_TRUE(QFileInfo::exists(zip)); // kept, as after any failure

    stop = true;
    // A reader still waiting on the FIFO (the old code) gets its end and lets the test end.
    for (const QString& special : {fifo, device}) {
        const int fd = ::open(QFile::encodeName(special).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    if (feeder.joinable())
        feeder.join();
}
#endif

// The system's reason, where the commands used to say only "failed".
TEST(FileService, FailuresNameTheSystemsReason)
{
    QTemporaryDir root;
    const QString picked = root.filePath(QStringLiteral("picked"));
    QDir(root.path()).mkpath(QStringLiteral("picked/full"));
    QFile(picked + QStringLiteral("/full/x")).open(QIODevice::WriteOnly);
    CommandChannel channel;
    FileScope scope;
    scope.allowFolder(picked, true);
    registerFileService(channel, scope);

    // Each system's own reason: errno on POSIX systems, the Win32 code on Windows.
    const auto reason = [](std::errc posix, [[maybe_unused]] int windows) {
#ifdef _WIN32
        return reasonOf(std::error_code(windows, std::system_category()));
#else
        return reasonOf(std::make_error_code(posix));
#endif
    };
    struct Row { const char* command; QJsonObject args; QString error; };
    const QString missing = picked + QStringLiteral("/gone/new");
    const QString full = picked + QStringLiteral("/full");
    const QString notFound = reason(std::errc::no_such_file_or_directory, 3 /* ERROR_PATH_NOT_FOUND */);
    for (const Row& row : {
             Row {"fs.remove", {{kPath, full}}, "cannot remove " + full + ": " + reasonOf(std::make_error_code(std::errc::is_a_directory))},
             Row {"fs.writeFile", writeArgs(missing, "x"), "cannot write " + missing + ": " + notFound},
             Row {"fs.writeFile", writeArgs(full, "x"),
                  "cannot write " + full + ": " + reason(std::errc::is_a_directory, 5 /* ERROR_ACCESS_DENIED */)},
         }) {
        const auto answer = call(channel, QString::fromLatin1(row.command), row.args);
        ASSERT_FALSE(answer) << row.command;
        EXPECT_EQ(answer.error(), row.error.toStdString()) << row.command;
    }
    EXPECT_TRUE(QFileInfo::exists(full + QStringLiteral("/x")));
}

namespace {

const char kSmallDisk[] = "ZR_TEST_SMALL_DISK";

// A write that cannot finish, into `folder`, over a file that is there: the old file is
// kept whole, nothing else is left in the folder, and the answer names one of `reasons`.
// `fillUp` runs once the old file is there.
void expectWholeOrNothing(const QString& folder, const QStringList& reasons, const std::function<void()>& fillUp = {})
{
    const QString target = folder + QStringLiteral("/easy_reg.h");
    const QByteArray old(6 * 1024, 'o');
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    if (fillUp)
        fillUp();
    CommandChannel channel;
    FileScope scope;
    scope.allowFolder(folder, false);
    registerFileService(channel, scope);

    const auto answer = call(channel, QStringLiteral("fs.writeFile"), writeArgs(target, QByteArray(256 * 1024, 'n')));
    ASSERT_FALSE(answer);
    QStringList expected;
    for (const QString& reason : reasons)
        expected << QStringLiteral("cannot write ") + target + QStringLiteral(": ") + reason;
    EXPECT_TRUE(expected.contains(QString::fromStdString(answer.error()))) << answer.error();
    EXPECT_EQ(contentsOf(target), old);
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left == QStringList {QStringLiteral("easy_reg.h")} ||
                left == (QStringList {QStringLiteral("easy_reg.h"), QStringLiteral("filler")}))
        << left.join(QLatin1Char(' ')).toStdString();
}

} // namespace

// The header save truncated the old file and wrote in place: on a full disk the old header
// was lost, a cut-off file was left, and the answer said "Unknown error". The disk is a
// small tmpfs in a private mount namespace, where this test runs again; without one, a
// limit on the file size stands in for it. Windows has neither: there the old file is held
// open by another program that lets nobody replace it, so that the last step of the write
// fails instead.
TEST(FileService, AWriteOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
#ifdef _WIN32
    QTemporaryDir folder;
    HANDLE held = INVALID_HANDLE_VALUE;
    // Which of the two the system answers depends on its version and file system.
    expectWholeOrNothing(folder.path(),
                         {reasonOf(std::error_code(ERROR_ACCESS_DENIED, std::system_category())),
                          reasonOf(std::error_code(ERROR_SHARING_VIOLATION, std::system_category()))},
                         [&folder, &held] {
                             held = CreateFileW(QDir::toNativeSeparators(folder.filePath(QStringLiteral("easy_reg.h"))).toStdWString().c_str(),
                                                GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
                             ASSERT_NE(held, INVALID_HANDLE_VALUE);
                         });
    CloseHandle(held);
#else
    if (const QString disk = qEnvironmentVariable(kSmallDisk); !disk.isEmpty()) {
        // Inside the namespace: the old file, then the disk filled up, then the save.
        expectWholeOrNothing(disk, {QString::fromLocal8Bit(std::strerror(ENOSPC))}, [&disk] {
            QFile filler(disk + QStringLiteral("/filler"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        });
        return;
    }

    QTemporaryDir mountPoint;
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (!unshare.isEmpty() && QProcess::execute(unshare, {QStringLiteral("--mount"), QStringLiteral("--map-root-user"), QStringLiteral("true")}) == 0) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kSmallDisk), mountPoint.path());
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        const QString filter = QStringLiteral("--gtest_filter=FileService.AWriteOnAFullDiskKeepsTheOldFileAndSaysWhy");
        child.start(unshare, {QStringLiteral("--mount"), QStringLiteral("--map-root-user"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("mount -t tmpfs -o size=64k zr540-test \"$0\" || exit 77; exec \"$1\" \"$2\""),
                              mountPoint.path(), QCoreApplication::applicationFilePath(), filter});
        ASSERT_TRUE(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (child.exitCode() != 77) {
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
            EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
            return;
        }
    }

    // No private tmpfs here: a file-size limit makes the write fail as a full disk does.
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    if (previous.rlim_max != RLIM_INFINITY && previous.rlim_max < 64 * 1024)
        GTEST_SKIP() << "neither a private tmpfs nor a file-size limit is available";
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    expectWholeOrNothing(mountPoint.path(), {QString::fromLocal8Bit(std::strerror(EFBIG))});
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldSignal);
#endif
}
