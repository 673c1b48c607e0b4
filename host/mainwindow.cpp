#include "mainwindow.h"

#include "appidentity.h"
#include "filescope.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QScreen>

namespace zr::host {

MainWindow::MainWindow(FileScope& scope, QWidget* parent) : QMainWindow(parent), m_scope(scope)
{
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QString::fromUtf8(kWindowTitle));
    QIcon icon;
    icon.addFile(QStringLiteral(":/host/icons/app-32.png"));
    icon.addFile(QStringLiteral(":/host/icons/app-256.png"));
    setWindowIcon(icon);
    setAcceptDrops(true);
    placeCentred(*this, QSize(kInitialWidth, kInitialHeight));
}

void placeCentred(QWidget& window, QSize clientSize)
{
    window.resize(clientSize);
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        window.move(available.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    event->acceptProposedAction();
    takeDroppedPaths(paths);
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

} // namespace zr::host
