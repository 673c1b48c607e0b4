#pragma once
// The program's only window. Files dropped onto it join the file scope and are announced
// to the views; nothing opens them.
#include <QMainWindow>
#include <QStringList>

namespace zr::host {

class FileScope;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(FileScope& scope, QWidget* parent = nullptr);

    // What a drop does: the paths join the file scope and the views are told.
    void takeDroppedPaths(const QStringList& paths);

signals:
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FileScope& m_scope;
};

// Centres a window of the given client size on the screen it opens on.
void placeCentred(QWidget& window, QSize clientSize);
// Where a client area of `size` starts when centred in `available`. Computed from the
// width and height: QRect::center rounds down and would put it one pixel up and left.
QPoint centredOrigin(const QRect& available, QSize size);

} // namespace zr::host
