/*
 * Shows a modal error box with the refusal's reason and usage, and blocks until it is closed.
 */
#include "ui/document/commandlinerefusal.h"

#include "host/appidentity.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace zr::ui {

void tellCommandLineRefused(const QString& reason, const QString& usage)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(host::kWindowTitle),
                    QCoreApplication::translate("CommandLineRefusal", "命令行参数有误，工具没有启动。"));
    // Each line whole: a usage broken inside an option reads wrong.
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(QStringLiteral("<p style=\"white-space:pre\">%1<br>%2</p>")
                               .arg(reason.toHtmlEscaped(), usage.toHtmlEscaped()));
    box.setObjectName(QStringLiteral("commandLineRefusal"));
    box.exec();
}

} // namespace zr::ui
