/*
 * Fills the tab with one vertical layout that holds the multi-pipe address editor and nothing
 * else.
 */
#include "addresstab.h"

#include "multipipeaddresseditor.h"

#include <QVBoxLayout>

namespace zr::ui {

AddressTab::AddressTab(config::ObservedConfig& formData, QWidget* parent)
    : QWidget(parent), m_editor(new MultiPipeAddressEditor(formData, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
}

} // namespace zr::ui
