/*
 * Names the widget cEditor and keeps the command channel by reference.
 */
#include "codepreview.h"

#include "commandchannel.h"

namespace zr::ui {

CodePreview::CodePreview(host::CommandChannel& channel, QWidget* parent) : QWidget(parent), m_channel(channel)
{
    setObjectName(QStringLiteral("cEditor"));
}

} // namespace zr::ui
