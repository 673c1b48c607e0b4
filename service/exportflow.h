#pragma once
// The skeleton both exports share: the guard against an empty configuration list, building
// the request, the busy flag, dropping the answers of a replaced run, and one failure path
// that logs a tag with the error and shows the flow's fixed prefix followed by the error.
// Each export adds only what it does with the service's answer.
#include "hostcalls.h"
#include "noticekind.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class CommandChannel;
}

namespace zr::service {

class GenerationClient;

class ExportFlow : public QObject {
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }

    // Starts a run; a run still waiting for its answers is replaced by it.
    void start();

signals:
    void busyChanged(bool busy);
    void message(zr::service::NoticeKind kind, const QString& text);

protected:
    // The message prefix of every failure, and the log tag of a failure that names none.
    struct Wording {
        QString failurePrefix;
        QString failureLogTag;
    };

    ExportFlow(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client, Wording wording,
               QObject* parent);

    // Sends the request of run `run`; the busy flag is already set.
    virtual void send(quint64 run, const QByteArray& request) = 0;

    // False once a newer run has started: its answers are dropped.
    bool isCurrent(quint64 run) const { return run == m_current; }

    // Logs the tag and the error, and shows the prefix followed directly by the error. The
    // busy flag is left alone: a failure after it has been cleared must not end a newer run.
    void fail(const QString& error, const QString& logTag = {});
    void setBusy(bool busy);

    host::HostCalls& host() { return m_host; }
    GenerationClient& client() { return m_client; }

private:
    host::HostCalls m_host;
    config::EditorModel& m_model;
    GenerationClient& m_client;
    Wording m_wording;
    bool m_busy = false;
    quint64 m_current = 0;
};

} // namespace zr::service
