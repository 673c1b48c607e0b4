/*
 * Reads the generated header back from the store for display, and saves a text to a file the user
 * picks. read() uses the key that the header export writes, and m_reads lets only the latest read
 * answer. save() chains the file dialog and the write, with one shared failure handler for both.
 */
#include "headerfile.h"

#include "servicelog.h"
#include "headerexport.h"

namespace zr::service {

namespace {

const QString kReadFailed = QStringLiteral("生成头文件失败:");
const QString kSaveFailed = QStringLiteral("导出失败:");

} // namespace

HeaderFile::HeaderFile(host::CommandChannel& channel, QObject* parent) : QObject(parent), m_host(channel)
{
}

void HeaderFile::read()
{
    const quint64 read = ++m_reads;
    m_host.getItem(QString::fromLatin1(kHeaderFileKey), this,
                   [this, read](const zr::Result<std::optional<QString>>& stored) {
                       // With two reads under way, numbered 1 and 2, the answer to 1 is dropped
                       // even if it comes last.
                       if (read != m_reads)
                           return;
                       if (!stored) {
                           const QString error = QString::fromStdString(stored.error());
                           qCWarning(lcService).noquote() << "show code" << error;
                           emit message(NoticeKind::Error, kReadFailed + error);
                           // The empty text follows the error message, so the receiver does not go
                           // on showing an older header.
                           emit textRead({});
                           return;
                       }
                       // A key that was never stored is no error: it reads as empty text.
                       emit textRead(stored->value_or(QString()));
                   });
}

void HeaderFile::save(const QString& text)
{
    // Encoded before the dialog opens and captured by value, so the file gets the text as it was
    // when save() was called.
    const QByteArray contents = text.toUtf8();
    const auto failed = [this](const std::string& error) {
        qCWarning(lcService).noquote() << "save" << QString::fromStdString(error);
        emit message(NoticeKind::Error, kSaveFailed + QString::fromStdString(error));
    };
    m_host.chooseSaveFile(QString::fromLatin1(kSavedHeaderName), this,
                          [this, contents, failed](const zr::Result<std::optional<QString>>& picked) {
                              if (!picked) {
                                  failed(picked.error());
                                  return;
                              }
                              // No path means that no file was picked, which ends the save without
                              // a message. A successful write is silent too.
                              if (!picked->has_value())
                                  return;
                              m_host.writeFile(**picked, contents, this, [failed](const zr::Result<void>& written) {
                                  if (!written)
                                      failed(written.error());
                              });
                          });
}

} // namespace zr::service
