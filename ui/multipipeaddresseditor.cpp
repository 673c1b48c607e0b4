/*
 * Gives the widget its object name and answers getPipeAddrs with five entries, each of them
 * enabled.
 */
#include "multipipeaddresseditor.h"

#include "observedconfig.h"

namespace zr::ui {

// The form data is held by reference, not copied, so it must outlive this widget.
MultiPipeAddressEditor::MultiPipeAddressEditor(config::ObservedConfig& formData, QWidget* parent)
    : QWidget(parent), m_formData(formData)
{
    setObjectName(QStringLiteral("addr"));
}

void MultiPipeAddressEditor::loadConfig(int, const nlohmann::json&) {}

std::array<config::PipeAddressEntry, 5> MultiPipeAddressEditor::getPipeAddrs() const
{
    std::array<config::PipeAddressEntry, 5> pipes;
    for (auto& p : pipes)
        p.enabled = true;
    return pipes;
}

void MultiPipeAddressEditor::scheduleLoadConfig(const nlohmann::json&) {}
void MultiPipeAddressEditor::loadLines() {}
void MultiPipeAddressEditor::clearLines() {}
void MultiPipeAddressEditor::setDisabled(bool) {}

} // namespace zr::ui
