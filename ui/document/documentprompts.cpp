/*
 * Puts the document questions to the user through two kinds of modal dialog. File choices go
 * through the host's dialog provider and come back as a path with Qt separators, or as nothing on
 * cancel. The two yes-or-no style questions build a message box, run it and map the clicked button
 * to the answer. Nothing is opened, saved or restored here; the caller acts on the result.
 */
#include "ui/document/documentprompts.h"

#include "host/dialogprovider.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace zr::ui {

namespace {

QString fileFilter()
{
    return NativeDocumentPrompts::tr("ZR540配置文件 (*.zr540)");
}

// What the questions call a configuration that was never saved to a file.
QString shownName(const QString& fileName)
{
    return fileName.isEmpty() ? NativeDocumentPrompts::tr("未命名") : fileName;
}

// Without a parent there is no window to take the title from, so the box gets an empty one.
QString title(QWidget* parent)
{
    return parent ? parent->window()->windowTitle() : QString();
}

} // namespace

// The dialogs give native separators; the document actions keep paths in Qt's form.
std::optional<QString> NativeDocumentPrompts::pickFile(const QString& title, const QString& folder, const QStringList& filters)
{
    const auto picked = m_dialogs.open({.title = title, .defaultPath = folder, .filters = filters});
    // An empty list counts as a cancel too, which keeps first() below valid.
    if (!picked || picked->isEmpty())
        return std::nullopt;
    return QDir::fromNativeSeparators(picked->first());
}

std::optional<QString> NativeDocumentPrompts::openPath(const QString& folder)
{
    return pickFile(tr("打开配置文件"), folder, {fileFilter()});
}

std::optional<QString> NativeDocumentPrompts::headerPath(const QString& folder)
{
    // One translated text holds both filters, and the split makes two entries of it, so a
    // translation must keep the ";;" between them.
    return pickFile(tr("导入头文件"), folder, tr("寄存器头文件 (*.h);;所有文件 (*)").split(QStringLiteral(";;")));
}

std::optional<QString> NativeDocumentPrompts::savePath(const QString& proposal)
{
    const auto path = m_dialogs.save(tr("保存配置文件"), proposal, {fileFilter()});
    if (!path)
        return std::nullopt;
    return QDir::fromNativeSeparators(*path);
}

UnsavedChoice NativeDocumentPrompts::askUnsaved(const QString& fileName)
{
    QMessageBox box(QMessageBox::Warning, title(m_parent),
                    tr("配置文件 %1 有未保存的修改，是否保存?").arg(shownName(fileName)), QMessageBox::NoButton, m_parent);
    QPushButton* save = box.addButton(tr("保存"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("不保存"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChoice::Save;
    if (box.clickedButton() == discard)
        return UnsavedChoice::Discard;
    // Escape ends here through the escape button, so dismissing the question never drops the
    // changes.
    return UnsavedChoice::Cancel;
}

// Both values go into one arg call, so a file name containing "%2" is not itself filled in.
bool NativeDocumentPrompts::askRestore(const QString& fileName, const QDateTime& written)
{
    QMessageBox box(QMessageBox::Question, title(m_parent),
                    tr("上次运行没有正常关闭，是否恢复自动保存的配置?"), QMessageBox::NoButton, m_parent);
    // Several copies may have left one each: the question says which this is. The date and
    // the time stay on one line.
    box.setInformativeText(tr("配置文件 %1，自动保存于 %2")
                               .arg(shownName(fileName), written.toString(QStringLiteral("yyyy-MM-dd\u00A0HH:mm:ss"))));
    QPushButton* restore = box.addButton(tr("恢复"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr("不恢复"), QMessageBox::RejectRole);
    box.setDefaultButton(restore);
    box.setEscapeButton(discard);
    box.exec();
    return box.clickedButton() == restore;
}

} // namespace zr::ui
