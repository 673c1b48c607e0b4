#include "host/dialogprovider.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace zr::host {

std::optional<QStringList> NativeDialogProvider::open(const OpenDialogOptions& options)
{
    QWidget* parent = QApplication::activeWindow();
    QStringList picked;
    if (options.directory) {
        const QString dir = QFileDialog::getExistingDirectory(parent, options.title, options.defaultPath);
        if (!dir.isEmpty())
            picked << QDir::toNativeSeparators(dir);
    } else if (options.multiple) {
        for (const QString& f : QFileDialog::getOpenFileNames(parent, options.title, options.defaultPath))
            picked << QDir::toNativeSeparators(f);
    } else {
        const QString file = QFileDialog::getOpenFileName(parent, options.title, options.defaultPath);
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

void NativeDialogProvider::message(const QString& title, const QString& text)
{
    QMessageBox::information(QApplication::activeWindow(), title, text);
}

bool NativeDialogProvider::ask(const QString& title, const QString& text)
{
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Yes | QMessageBox::No)
        == QMessageBox::Yes;
}

bool NativeDialogProvider::confirm(const QString& title, const QString& text)
{
    return QMessageBox::question(QApplication::activeWindow(), title, text, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}

} // namespace zr::host
