#pragma once
// frameStruct: the over-the-air packet of the chosen chip mode and work mode, with the
// CRC, whitening and control-field brackets.
#include <QWidget>
#include <optional>

namespace zr::ui {

class FrameDiagram final : public QWidget {
    Q_OBJECT
public:
    explicit FrameDiagram(QWidget* parent = nullptr);

    // From the mode rule only: rebuilds the row and requests a redraw of the brackets.
    void setModes(int chipMode, int workMode);
    // The live length texts; nothing while the input is empty.
    void setLengths(std::optional<int> txAddrWidth, std::optional<int> crc, std::optional<int> txLen);
    // Requests a redraw of the brackets (when the diagram's tab becomes active).
    void loadLines();
};

} // namespace zr::ui
