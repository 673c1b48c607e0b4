/*
 * Provides an empty widget of fixed size; the mode, length and line calls are accepted and change
 * nothing.
 */
#include "framediagram.h"

namespace zr::ui {

FrameDiagram::FrameDiagram(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frameStruct"));
    setFixedSize(900, 80);
}

void FrameDiagram::setModes(int, int) {}
void FrameDiagram::setLengths(std::optional<int>, std::optional<int>, std::optional<int>) {}
void FrameDiagram::loadLines() {}

} // namespace zr::ui
