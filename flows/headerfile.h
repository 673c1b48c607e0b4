#pragma once
// The stored header as the preview uses it: reading the text that the last header export
// kept under `headerFile`, and saving a text as "easy_reg.h" where the user chooses: the
// dialog starts in the folder the last header was saved to, else in the configuration's
// folder. Every failure is shown, and a saved file with its path; a cancelled save earns no
// message.
#include "host/hostcalls.h"
#include "flows/notice.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace zr::flows {

inline constexpr char kSavedHeaderName[] = "easy_reg.h";

class HeaderFile final : public QObject {
    Q_OBJECT
public:
    explicit HeaderFile(host::CommandChannel& channel, QObject* parent = nullptr);

    // Answers with `textRead`; a read overtaken by a newer one is dropped.
    void read();
    // The text is written as UTF-8 without a byte-order mark. `filters` are the dialog's, in
    // the views' words: "C header (*.h)" first.
    void save(const QString& text, const QStringList& filters = {});
    // The open configuration's folder, where a first save starts; empty for none.
    void setDocumentFolder(std::function<QString()> folder) { m_documentFolder = std::move(folder); }

signals:
    // The stored text, empty when there is none or it cannot be read.
    void textRead(const QString& text);
    void notice(const zr::flows::Notice& notice);

private:
    host::HostCalls m_host;
    quint64 m_reads = 0;
    std::function<QString()> m_documentFolder;
    QString m_lastFolder; // where the last header was saved
};

} // namespace zr::flows
