/*
 * Fetches the stored header text for the views and writes a given text to a file the user picks.
 * Both go through host calls that answer in callbacks, so outcomes arrive as textRead and notice
 * signals, not as return values. The folder of the last successful save is kept to propose the
 * next one.
 */
#include "flows/headerfile.h"

#include <QDir>
#include <QFileInfo>

#include "flows/headerexport.h"

namespace zr::flows {

HeaderFile::HeaderFile(host::CommandChannel& channel, QObject* parent) : QObject(parent), m_host(channel)
{
}

void HeaderFile::read()
{
    // Numbers this call so that its callback can tell whether a later one has begun: with two
    // reads in flight, the first finds m_reads at 2 and emits nothing.
    const quint64 read = ++m_reads;
    m_host.getItem(QString::fromLatin1(kHeaderFileKey), this,
                   [this, read](const zr::Result<std::optional<QString>>& stored) {
                       if (read != m_reads)
                           return;
                       if (!stored) {
                           emit notice({Notice::What::HeaderReadFailed, QString::fromStdString(stored.error()), {}});
                           // Sent after the failure notice too, so the latest read ends in
                           // textRead whether it succeeds or not.
                           emit textRead({});
                           return;
                       }
                       emit textRead(stored->value_or(QString()));
                   });
}

void HeaderFile::save(const QString& text, const QStringList& filters)
{
    const QByteArray contents = text.toUtf8();
    const auto failed = [this](const std::string& error) {
        emit notice({Notice::What::HeaderSaveFailed, QString::fromStdString(error), {}});
    };
    // A bare name is proposed in the user's download folder.
    const QString folder = !m_lastFolder.isEmpty() ? m_lastFolder : m_documentFolder ? m_documentFolder() : QString();
    const QString proposal = folder.isEmpty() ? QString::fromLatin1(kSavedHeaderName)
                                              : QDir::toNativeSeparators(QDir(folder).filePath(QString::fromLatin1(kSavedHeaderName)));
    m_host.chooseSaveFile(proposal, filters, this,
                          [this, contents, failed](const zr::Result<std::optional<QString>>& picked) {
                              if (!picked) {
                                  failed(picked.error());
                                  return;
                              }
                              // A dialog that ends without a path is no failure: nothing is
                              // written and no notice goes out.
                              if (!picked->has_value())
                                  return;
                              const QString path = **picked;
                              m_host.writeFile(path, contents, this, [this, path, failed](const zr::Result<void>& written) {
                                  if (!written) {
                                      failed(written.error());
                                      return;
                                  }
                                  // Set only after the write succeeded, so a folder that failed is
                                  // not remembered.
                                  m_lastFolder = QFileInfo(path).absolutePath();
                                  emit notice({Notice::What::HeaderSaved, path, {}});
                              });
                          });
}

} // namespace zr::flows
