#pragma once
// The skeleton both exports share: the guard against an empty configuration list, building
// the request, the busy flag, dropping the answers of a replaced run, and one failure path
// that tells what failed with the error. Each export adds only what it does with the
// service's answer.
#include "host/hostcalls.h"
#include "flows/notice.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace zr::config {
class EditorModel;
}
namespace zr::host {
class CommandChannel;
}

namespace zr::flows {

class GenerationClient;
struct ServiceFailure;

class ExportFlow : public QObject {
    Q_OBJECT
public:
    bool isBusy() const { return m_busy; }

    // Starts a run; a run still waiting for its answers is replaced by it.
    void start();

signals:
    void busyChanged(bool busy);
    void notice(const zr::flows::Notice& notice);

protected:
    // `requestFailed` is what a failure of the request, or of building it, is told as.
    ExportFlow(host::CommandChannel& channel, config::EditorModel& model, GenerationClient& client,
               Notice::What requestFailed, QObject* parent);

    // Sends the request of run `run`; the busy flag is already set.
    virtual void send(quint64 run, const QByteArray& request) = 0;

    // False once a newer run has started: its answers are dropped.
    bool isCurrent(quint64 run) const { return run == m_current; }

    // Tells the failure with its error. The busy flag is left alone: a failure after it has
    // been cleared must not end a newer run.
    void fail(Notice::What what, const QString& error);
    // A failed request, told as `requestFailed`, with the service's address when it gave no answer.
    void failRequest(const ServiceFailure& failure);
    void setBusy(bool busy);

    host::HostCalls& host() { return m_host; }
    GenerationClient& client() { return m_client; }

private:
    host::HostCalls m_host;
    config::EditorModel& m_model;
    GenerationClient& m_client;
    Notice::What m_requestFailed;
    bool m_busy = false;
    quint64 m_current = 0;
};

} // namespace zr::flows
