#include "host/servicestarter.h"

#include "host/internal/nativepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

namespace zr::host {

namespace {

constexpr int kProbeIntervalMs = 100;
// Windows takes its time over a refused connection on loopback; a look that lasts longer
// is taken for no answer and made again.
constexpr int kProbeTimeoutMs = 500;
constexpr int kAnswerWithinMs = 8000;
// One job for the session: every copy of the tool holds it from its start.
constexpr wchar_t kJobName[] = L"Local\\com.zr540.codegen.gen-service";

QString reasonOf(DWORD error)
{
    return zr::host::reasonOf(std::error_code(static_cast<int>(error), std::system_category()));
}

class BundledServiceStarter final : public ServiceStarter {
public:
    explicit BundledServiceStarter(QString program) : m_program(std::move(program))
    {
        // The service that any copy starts goes into the job, and the job kills it when the
        // last handle to it closes: when the last copy of the tool ends, however it ends.
        m_job = CreateJobObjectW(nullptr, kJobName);
        if (m_job) {
            JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
            limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
            if (!SetInformationJobObject(m_job, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
                CloseHandle(m_job);
                m_job = nullptr;
            }
        }
        m_next.setSingleShot(true);
        m_next.setInterval(kProbeIntervalMs);
        QObject::connect(&m_next, &QTimer::timeout, &m_owner, [this] { probe(); });
    }

    ~BundledServiceStarter() override
    {
        if (m_child)
            CloseHandle(m_child);
        if (m_job)
            CloseHandle(m_job);
    }

    void start(const QUrl& baseUrl, QObject* context, std::function<void(const zr::Result<void>&)> ready) override
    {
        m_waiting.push_back({QPointer<QObject>(context), std::move(ready)});
        if (m_looking)
            return; // the look under way answers this one too
        m_looking = true;
        m_launched = false;
        m_host = baseUrl.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 ? QStringLiteral("127.0.0.1")
                                                                                              : baseUrl.host();
        m_port = static_cast<quint16>(baseUrl.port(80));
        m_clock.start();
        probe();
    }

private:
    struct Waiting {
        QPointer<QObject> context;
        std::function<void(const zr::Result<void>&)> ready;
    };

    // One look at the port; the first that connects ends the wait.
    void probe()
    {
        auto* socket = new QTcpSocket(&m_owner);
        auto settled = std::make_shared<bool>(false);
        const auto settle = [this, socket, settled](bool answered) {
            if (std::exchange(*settled, true))
                return;
            socket->abort();
            socket->deleteLater();
            if (answered)
                finish({});
            else
                notAnswering();
        };
        QObject::connect(socket, &QTcpSocket::connected, socket, [settle] { settle(true); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [settle] { settle(false); });
        QTimer::singleShot(kProbeTimeoutMs, socket, [settle] { settle(false); });
        socket->connectToHost(m_host, m_port);
    }

    void notAnswering()
    {
        if (!m_launched) {
            m_launched = true;
            if (auto launched = launch(); !launched) {
                finish(launched);
                return;
            }
        }
        if (m_clock.elapsed() > kAnswerWithinMs) {
            DWORD exitCode = STILL_ACTIVE;
            const bool ended = m_child && GetExitCodeProcess(m_child, &exitCode) && exitCode != STILL_ACTIVE;
            finish(zr::Error(ended ? QStringLiteral("the generation service %1 ended with exit code %2 without answering at %3:%4")
                                         .arg(QDir::toNativeSeparators(m_program))
                                         .arg(exitCode)
                                         .arg(m_host)
                                         .arg(m_port)
                                         .toStdString()
                                   : QStringLiteral("the generation service %1 gave no answer at %2:%3 within %4 seconds")
                                         .arg(QDir::toNativeSeparators(m_program), m_host)
                                         .arg(m_port)
                                         .arg(kAnswerWithinMs / 1000)
                                         .toStdString()));
            return;
        }
        m_next.start();
    }

    zr::Result<void> launch()
    {
        const QFileInfo program(m_program);
        if (!program.isFile())
            return zr::Error(QStringLiteral("the generation service %1 is not there").arg(QDir::toNativeSeparators(m_program)).toStdString());
        if (!m_job)
            return zr::Error("the generation service cannot be started: no job object holds it");
        std::wstring commandLine = L"\"" + QDir::toNativeSeparators(program.absoluteFilePath()).toStdWString() + L"\" --address " +
                                   m_host.toStdWString() + L" --port " + std::to_wstring(m_port);
        const std::wstring folder = QDir::toNativeSeparators(program.absolutePath()).toStdWString();
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION process {};
        // Suspended until it is in the job, so that no moment of it runs outside; in its own
        // folder, so that it holds none of the user's open.
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr,
                            folder.c_str(), &startup, &process))
            return zr::Error(QStringLiteral("the generation service %1 cannot be started: %2")
                                 .arg(QDir::toNativeSeparators(m_program), reasonOf(GetLastError()))
                                 .toStdString());
        if (!AssignProcessToJobObject(m_job, process.hProcess)) {
            const DWORD error = GetLastError();
            TerminateProcess(process.hProcess, 1);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
            return zr::Error(QStringLiteral("the generation service cannot be held to end with the tool: %1").arg(reasonOf(error)).toStdString());
        }
        ResumeThread(process.hThread);
        CloseHandle(process.hThread);
        if (m_child)
            CloseHandle(m_child);
        m_child = process.hProcess;
        return {};
    }

    void finish(const zr::Result<void>& result)
    {
        m_looking = false;
        m_next.stop();
        const auto waiting = std::exchange(m_waiting, {});
        for (const Waiting& each : waiting) {
            if (each.context)
                each.ready(result);
        }
    }

    QString m_program;
    HANDLE m_job = nullptr;
    HANDLE m_child = nullptr;
    QObject m_owner; // the looks' sockets and timers go with the starter
    QTimer m_next;
    QElapsedTimer m_clock;
    QString m_host;
    quint16 m_port = 0;
    bool m_looking = false;
    bool m_launched = false;
    std::vector<Waiting> m_waiting;
};

} // namespace

std::unique_ptr<ServiceStarter> makeServiceStarter(const QString& program)
{
    return std::make_unique<BundledServiceStarter>(
        program.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("zr540-gen-service.exe")) : program);
}

} // namespace zr::host
