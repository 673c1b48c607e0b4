/*
 * Lets the views open a link in the system's handler. The command registered here tests its
 * argument against a pattern and answers once, with an error naming the refused link or with null
 * after the link is handed over.
 */
#include "host/hostservices.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrl>

namespace zr::host {

void registerLinkService(CommandChannel& channel)
{
    channel.grantModule(QStringLiteral("shell"));
    channel.registerCommand(QStringLiteral("shell.open"), {{QStringLiteral("path"), ArgType::String}},
                            [](const QJsonObject& args, Answer answer) {
                                // Only mail, phone and web links open in the system's handler.
                                static const QRegularExpression allowed(
                                    QStringLiteral("^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+"));
                                const QString target = args.value(QStringLiteral("path")).toString();
                                if (!allowed.match(target).hasMatch()) {
                                    answer(Error(QStringLiteral("link not allowed: %1").arg(target).toStdString()));
                                    return;
                                }
                                QDesktopServices::openUrl(QUrl(target));
                                answer(QJsonValue(QJsonValue::Null));
                            });
}

} // namespace zr::host
