#include "host/mainwindow.h"

#include "host/appidentity.h"
#include "host/filescope.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeData>
#include <QScreen>

#include <algorithm>

namespace zr::host {

MainWindow::MainWindow(FileScope& scope, QWidget* parent) : QMainWindow(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QCoreApplication::translate("MainWindow", kWindowTitle));
    setWindowIcon(appIcon());
    setAcceptDrops(true);
    // Drops onto any widget of the window pass here first.
    qApp->installEventFilter(this);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    placeCentred(*this, QSize(kInitialWidth, kInitialHeight));
}

QIcon appIcon()
{
    // Read by Qt's built-in PNG decoder alone: a reader left to find the format loads and asks
    // every image plugin installed first, before the window can be shown.
    QIcon icon;
    for (const char* path : {":/host/icons/app-32.png", ":/host/icons/app-256.png"}) {
        QImageReader reader(QString::fromLatin1(path), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

void placeCentred(QWidget& window, QSize clientSize)
{
    window.resize(clientSize);
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        window.move(centredOrigin(available, clientSize));
    }
}

QPoint centredOrigin(const QRect& available, QSize size)
{
    return available.topLeft()
        + QPoint((available.width() - size.width()) / 2, (available.height() - size.height()) / 2);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* drop = static_cast<QDropEvent*>(event);
    if (!widget || widget->window() != this || !drop->mimeData()->hasUrls())
        return QMainWindow::eventFilter(watched, event);
    QStringList paths;
    for (const QUrl& url : drop->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    // Files that the views cannot use are refused at once, so the pointer says so; no text
    // field takes their names either.
    if (m_dropFilter && std::none_of(paths.cbegin(), paths.cend(), m_dropFilter)) {
        drop->ignore();
        return true;
    }
    // Files go to the window wherever they land, text field or not, and always as a copy:
    // a move would let the file manager delete the original.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop)
        takeDroppedPaths(paths);
    return true;
}

void MainWindow::takeDroppedPaths(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFileInfo(path).isDir())
            m_scope.allowFolder(path, false);
        else
            m_scope.allowFile(path);
    }
    if (!paths.isEmpty())
        emit filesDropped(paths);
}

void MainWindow::showDocument(const QString& fileName, bool modified)
{
    m_documentName = fileName;
    m_documentModified = modified;
    const QString fixed = QCoreApplication::translate("MainWindow", kWindowTitle);
    setWindowTitle(fileName.isEmpty() ? fixed
                                      : fileName + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" - ") + fixed);
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        showDocument(m_documentName, m_documentModified);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeGuard && !m_closeGuard()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

} // namespace zr::host
