#include "host/dialogprovider.h"

#include <QApplication>
#include <QFileDialog>

namespace zr::host {

std::optional<QStringList> NativeDialogProvider::open(const OpenDialogOptions& options)
{
    QWidget* parent = QApplication::activeWindow();
    QStringList picked;
    const QString filter = options.filters.join(QStringLiteral(";;"));
    if (options.directory) {
        const QString dir = QFileDialog::getExistingDirectory(parent, options.title, options.defaultPath);
        if (!dir.isEmpty())
            picked << QDir::toNativeSeparators(dir);
    } else if (options.multiple) {
        for (const QString& f : QFileDialog::getOpenFileNames(parent, options.title, options.defaultPath, filter))
            picked << QDir::toNativeSeparators(f);
    } else {
        const QString file = QFileDialog::getOpenFileName(parent, options.title, options.defaultPath, filter);
        if (!file.isEmpty())
            picked << QDir::toNativeSeparators(file);
    }
    if (picked.isEmpty())
        return std::nullopt;
    return picked;
}

std::optional<QString> NativeDialogProvider::save(const QString& title, const QString& defaultPath, const QStringList& filters)
{
    const QString file = QFileDialog::getSaveFileName(QApplication::activeWindow(), title, defaultPath, filters.join(QStringLiteral(";;")));
    if (file.isEmpty())
        return std::nullopt;
    return QDir::toNativeSeparators(file);
}

} // namespace zr::host
