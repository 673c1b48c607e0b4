#pragma once
// cEditor: the full-window preview of the header text, with copy, save and back.
#include <QWidget>

namespace zr::host {
class CommandChannel;
}

namespace zr::ui {

class CodePreview final : public QWidget {
    Q_OBJECT
public:
    explicit CodePreview(host::CommandChannel& channel, QWidget* parent = nullptr);

signals:
    // The back arrow was pressed; the page hides the preview.
    void closed();

private:
    host::CommandChannel& m_channel;
};

} // namespace zr::ui
