#pragma once
// The program's only window. Files dropped onto it join the file scope and are announced
// to the views, which open the configuration files among them; a drag of files that the
// views cannot use is refused.
#include <QIcon>
#include <QMainWindow>
#include <QStringList>
#include <functional>

namespace zr::host {

class FileScope;

// The smallest client area the window takes: the form's four columns and the export buttons
// beside the frame diagram still fit side by side, without scrolling sideways.
inline constexpr int kMinimumWidth = 1000;
inline constexpr int kMinimumHeight = 560;

class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(FileScope& scope, QWidget* parent = nullptr);

    // What a drop does: the paths join the file scope and the views are told.
    void takeDroppedPaths(const QStringList& paths);

    // The title names the open document, "name.zr540 - " before the fixed title, with "*"
    // after the name while it has unsaved changes; without a document it is the fixed title.
    void showDocument(const QString& fileName, bool modified);
    // Which dropped files the views can use; a drag that brings none of them is refused.
    // Without one every file is taken.
    void setDropFilter(std::function<bool(const QString& path)> usable) { m_dropFilter = std::move(usable); }
    // Asked when the user closes the window; false keeps it open.
    void setCloseGuard(std::function<bool()> guard) { m_closeGuard = std::move(guard); }

signals:
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The fixed title follows the interface language.
    void changeEvent(QEvent* event) override;

private:
    FileScope& m_scope;
    std::function<bool()> m_closeGuard;
    std::function<bool(const QString&)> m_dropFilter;
    QString m_documentName;
    bool m_documentModified = false;
};

// The program's icon, in the two sizes it is drawn at.
QIcon appIcon();
// Centres a window of the given client size on the screen it opens on.
void placeCentred(QWidget& window, QSize clientSize);
// Where a client area of `size` starts when centred in `available`. Computed from the
// width and height: QRect::center rounds down and would put it one pixel up and left.
QPoint centredOrigin(const QRect& available, QSize size);

} // namespace zr::host
