/*
 * Lays out the address page in a four-column grid inside one scrolled widget and ties ten hex byte
 * fields to the configuration passed in by reference. Each byte field is linked both ways: a
 * FieldBinding's callback copies the record's text into the field, and an edit is written back
 * through the same binding. The fields are also kept in two lists, so that retranslate can renew
 * their spoken names when the language changes. The configuration must outlive the tab, since the
 * callbacks read it through that reference.
 */
#include "ui/page/addresstab.h"
#include "ui/theme/theme.h"

#include "ui/formcontrols/fieldbinding.h"
#include "ui/formcontrols/fieldcell.h"
#include "ui/formcontrols/fieldrow.h"
#include "config/fieldtable.h"
#include "ui/page/groupbox.h"
#include "ui/formcontrols/hexbytefield.h"
#include "ui/page/panescroll.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "config/observedconfig.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace zr::ui {

AddressTab::AddressTab(config::ObservedConfig& formData, QWidget* parent)
    : QWidget(parent), m_formData(formData)
{
    setObjectName(QStringLiteral("addressTab"));
    // The pane scrolls as a whole when the window is too low for it, as the other tab does.
    // Every widget is built under its final parent: a subtree moved afterwards is styled over again.
    QWidget* content = addScrolledContent(*this, QStringLiteral("addressScroll"));
    content->setObjectName(QStringLiteral("addressContent"));
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(kPaneMarginX, kPaneMarginY, kPaneMarginX, kPaneMarginY);
    grid->setHorizontalSpacing(kColumnGap);
    grid->setVerticalSpacing(0);
    // Four equal columns: the cells of row 0 take one each and leave the last empty, the two
    // address frames take two each, and the multi-pipe frame spans all four.
    for (int column = 0; column < 4; ++column)
        grid->setColumnStretch(column, 1);

    grid->addWidget(makeFieldCell(formData, config::key::txAddrWidth, content), 0, 0);
    grid->addWidget(makeFieldCell(formData, config::key::rxAddrWidth, content), 0, 1);
    grid->addWidget(makeFieldCell(formData, config::key::enMultiPipe, content), 0, 2);

    grid->addWidget(buildAddressFrame(QStringLiteral("TxAddress"), config::key::txAddrBytes, content), 1, 0, 1, 2);
    grid->addWidget(buildAddressFrame(QStringLiteral("RxAddress"), config::key::rxAddrBytes, content), 1, 2, 1, 2);
    grid->addWidget(buildMultiPipeFrame(content), 2, 0, 1, 4);
    // Row 3 holds no widget and takes the spare height, so the rows above stay together at the
    // top.
    grid->setRowStretch(3, 1);
    // Must come last: it dereferences m_hint and walks both byte lists, which the frame builders
    // above fill.
    retranslate();
}

void AddressTab::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void AddressTab::retranslate()
{
    m_hint->setText(tr("左侧点击可选择Pipe"));
    // The first arg call fills %1 and the second %2: i = 0 in a list of five gives byte 1 of 5.
    for (qsizetype i = 0; i < m_txBytes.size(); ++i)
        m_txBytes[i]->input()->setAccessibleName(tr("TX 地址第 %1 字节，共 %2 字节").arg(i + 1).arg(m_txBytes.size()));
    for (qsizetype i = 0; i < m_rxBytes.size(); ++i)
        m_rxBytes[i]->input()->setAccessibleName(tr("RX 地址第 %1 字节，共 %2 字节").arg(i + 1).arg(m_rxBytes.size()));
}

// Defined here, where FieldBinding is a complete type: the header only declares it, and the
// unique_ptrs need the full class to delete it.
AddressTab::~AddressTab() = default;

// The key array is compared by value with txAddrBytes to pick the list a field joins. Any other
// array lands in m_rxBytes, so a third address frame would be counted among the RX bytes.
QWidget* AddressTab::buildAddressFrame(const QString& title, const std::array<config::FieldKey, 5>& keys, QWidget* parent)
{
    auto* frame = new GroupBox(title, parent);
    auto* line = new QWidget(frame->frame());
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, kItemGap, 0, 0);
    layout->setSpacing(kItemGap);
    for (int i = 0; i < 5; ++i) {
        const config::FieldKey key = keys[i];
        const std::string_view caption = config::descriptorOf(key).caption;
        const QString byteCaption = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
        auto* field = new HexByteField(byteCaption, HexByteField::Caption::Below,
                                       title + QLatin1Char(' ') + byteCaption, line);
        field->input()->setAccessibleDescription(byteCaption);
        (keys == config::key::txAddrBytes ? m_txBytes : m_rxBytes).append(field);
        // The bindings end with the tab, before its fields go.
        auto& binding = *m_bindings.emplace_back(std::make_unique<FieldBinding>(
            m_formData, key, [this, field, key] { field->setText(QString::fromStdString(m_formData.record().text(key))); }));
        // The lambda refers to the FieldBinding itself, not to its slot in m_bindings: a growing
        // vector moves the unique_ptrs, but the objects they own stay where they are.
        connect(field, &HexByteField::edited, this, [&binding](const QString& text) { binding.write(text.toStdString()); });
        layout->addWidget(field);
    }
    frame->setContent(line);
    return frame;
}

QWidget* AddressTab::buildMultiPipeFrame(QWidget* parent)
{
    auto* frame = new GroupBox(QStringLiteral("MultiPipeAddr"), parent);
    // The whole tab fits the start size: the editor's own 10 px above it stand in for the
    // frame's top padding, and the hint follows the editor directly.
    frame->setPaddingTop(0);
    frame->setPaddingBottom(kItemGap);
    auto* content = new QWidget(frame->frame());
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_editor = new MultiPipeAddressEditor(content);
    layout->addWidget(m_editor, 0, Qt::AlignHCenter);
    m_hint = new QLabel(content);
    m_hint->setObjectName(QStringLiteral("multiPipeHint")); // bold, from the theme
    layout->addWidget(m_hint);
    frame->setContent(content);
    return frame;
}

} // namespace zr::ui
