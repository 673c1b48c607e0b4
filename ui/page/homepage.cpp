#include "ui/page/homepage.h"

#include "ui/page/addresstab.h"
#include "ui/page/basicsettingtab.h"
#include "ui/codepreview/codepreview.h"
#include "ui/configlist/configlistview.h"
#include "ui/page/exportcontroller.h"
#include "ui/framediagram/framediagram.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "flows/pageflows.h"
#include "ui/registers/registerstab.h"
#include "ui/theme/theme.h"
#include "host/appidentity.h"

#include <QApplication>
#include <QLabel>
#include <algorithm>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zr::ui {

namespace {

QLabel* blockTitle(const QString& text, QWidget* parent)
{
    auto* title = new QLabel(text, parent);
    title->setObjectName(QStringLiteral("blockTitle")); // styled by the theme
    return title;
}

// The tab widget's own stack of pages. Panes built inside it stay where they are when they
// are added as tabs; built elsewhere, they would be moved, and every widget in them styled
// once more.
QWidget* pageStackOf(QTabWidget* tabs)
{
    auto* stack = tabs->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly);
    return stack ? static_cast<QWidget*>(stack) : tabs;
}

} // namespace

HomePage::HomePage(config::EditorModel& model, flows::PageFlows& flows, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_flows(flows)
    , m_addressEditor(m_model)
    , m_configList(new ConfigListView(m_model, this))
    , m_tabs(new QTabWidget(this))
    , m_basicTab(new BasicSettingTab(m_model, pageStackOf(m_tabs)))
    , m_addressPage(new QWidget(pageStackOf(m_tabs)))
    , m_registersPage(new QWidget(pageStackOf(m_tabs)))
    , m_exports(new ExportController(flows, *m_basicTab, *this))
{
    setObjectName(QStringLiteral("home"));
    // A click anywhere on the page ends the edit of the focused input first, so that its
    // correction lands before a clicked row is applied, not after.
    setFocusPolicy(Qt::ClickFocus);
    auto* content = new QVBoxLayout(this); // my-content
    content->setContentsMargins(kPageMarginX, 0, kPageMarginX, 0);
    content->setSpacing(0);
    m_listTitle = blockTitle(QStringLiteral("Configration List"), this);
    content->addWidget(m_listTitle);
    m_configList->setFixedHeight(kConfigListHeight);
    content->addWidget(m_configList);
    content->addWidget(blockTitle(QStringLiteral("Chip Parameters "), this));
    m_tabs->setObjectName(QStringLiteral("Chip Parameters"));
    m_tabs->setAccessibleName(QStringLiteral("Chip Parameters"));
    m_tabs->setDocumentMode(false);
    m_tabs->addTab(m_basicTab, QStringLiteral("BasicSetting"));
    m_addressPage->setObjectName(QStringLiteral("addressPage"));
    auto* addressLayout = new QVBoxLayout(m_addressPage);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(m_addressPage, QStringLiteral("Address"));
    m_registersPage->setObjectName(QStringLiteral("registersPage"));
    (new QVBoxLayout(m_registersPage))->setContentsMargins(0, 0, 0, 0);
    m_tabs->addTab(m_registersPage, QString());
    content->addWidget(m_tabs, 1);
    retranslate();

    // The frame diagram follows the modes and the lengths of the record.
    FrameDiagram* diagram = m_basicTab->frameDiagram();
    auto& formData = m_model.formData();
    m_modesToDiagram = formData.observe({config::key::chipMode, config::key::workMode}, [this, diagram](const auto&) {
        diagram->setModes(m_model.record().numberOr(config::key::chipMode, 0), m_model.record().numberOr(config::key::workMode, 0));
    });
    m_lengthsToDiagram = formData.observe({config::key::txAddrWidth, config::key::crc, config::key::txLen}, [this, diagram](const auto&) {
        const auto& r = m_model.record();
        diagram->setLengths(r.number(config::key::txAddrWidth), r.number(config::key::crc), r.number(config::key::txLen));
    });
    const auto& r = m_model.record();
    diagram->setLengths(r.number(config::key::txAddrWidth), r.number(config::key::crc), r.number(config::key::txLen));

    connect(m_tabs, &QTabWidget::currentChanged, this, &HomePage::onTabChanged);
    connect(m_basicTab, &BasicSettingTab::headerExportRequested, m_exports, &ExportController::exportHeader);
    connect(m_basicTab, &BasicSettingTab::projectExportRequested, m_exports, &ExportController::exportProject);
}

QList<QWidget*> HomePage::readingOrder() const
{
    QList<QWidget*> order;
    const auto add = [&order](QWidget* widget) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled())
            order << widget;
    };
    for (QWidget* button : m_listTitle->findChildren<QWidget*>())
        add(button);
    add(m_configList->table());
    add(m_tabs->tabBar());
    if (QWidget* shown = m_tabs->currentWidget()) {
        for (QWidget* control : shown->findChildren<QWidget*>())
            add(control);
    }
    return order;
}

bool HomePage::focusNextPrevChild(bool next)
{
    // Under the preview, and for anything outside the order, the window's own chain applies.
    const QList<QWidget*> order = readingOrder();
    const qsizetype at = order.indexOf(QApplication::focusWidget());
    if (at < 0 || order.size() < 2)
        return QWidget::focusNextPrevChild(next);
    order[(at + (next ? 1 : order.size() - 1)) % order.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

HomePage::~HomePage() = default;

void HomePage::start()
{
    m_model.start();
    m_configList->refresh();
}

AddressTab* HomePage::addressTab()
{
    if (!m_addressTab) {
        // Built in place in its page, so that nothing in it is styled twice.
        m_addressTab = new AddressTab(m_model.formData(), m_addressPage);
        m_addressPage->layout()->addWidget(m_addressTab);
        if (m_addressPage->isVisible())
            m_addressTab->show();
        MultiPipeAddressEditor* editor = m_addressTab->editor();
        editor->setBytesLocked(m_model.record().numberOr(config::key::enMultiPipe, 0) == 0);
        m_multiPipeToEditor = m_model.formData().observe({config::key::enMultiPipe}, [this, editor](const auto&) {
            editor->setBytesLocked(m_model.record().numberOr(config::key::enMultiPipe, 0) == 0);
        });
        m_addressEditor.attach(*editor);
    }
    return m_addressTab;
}

RegistersTab* HomePage::registersTab()
{
    if (!m_registersTab) {
        m_registersTab = new RegistersTab(m_model, m_registersPage);
        m_registersPage->layout()->addWidget(m_registersTab);
        if (m_registersPage->isVisible())
            m_registersTab->show();
        connect(m_registersTab, &RegistersTab::controlRequested, this, &HomePage::focusControlOf);
    }
    return m_registersTab;
}

void HomePage::focusControlOf(config::FieldKey key)
{
    // The controls carry their caption as their name; the address bytes their frame's title
    // before it, and the receive pipes are the multi-pipe editor.
    const std::string_view caption = config::descriptorOf(key).caption;
    QString name = QString::fromUtf8(caption.data(), qsizetype(caption.size()));
    if (std::ranges::find(config::key::txAddrBytes, key) != config::key::txAddrBytes.end())
        name = QStringLiteral("TxAddress ") + name;
    else if (std::ranges::find(config::key::rxAddrBytes, key) != config::key::rxAddrBytes.end())
        name = QStringLiteral("RxAddress ") + name;
    QWidget* control = nullptr;
    if (key == config::key::rxAddr)
        control = addressTab()->editor();
    else if (!name.isEmpty())
        control = m_basicTab->findChild<QWidget*>(name);
    if (!control && !name.isEmpty())
        control = addressTab()->findChild<QWidget*>(name);
    if (!control)
        return;
    m_tabs->setCurrentIndex(m_basicTab->isAncestorOf(control) ? kBasicSettingTabIndex : kAddressTabIndex);
    control->setFocus(Qt::OtherFocusReason);
}

CodePreview* HomePage::preview()
{
    if (!m_preview) {
        m_preview = new CodePreview(m_flows.headerFile, this);
        // Hidden until asked for, also when the page is not shown yet.
        m_preview->hide();
        m_preview->setGeometry(rect());
        m_preview->readyFirstOpening();
        connect(m_preview, &CodePreview::closed, this, &HomePage::hidePreview);
    }
    return m_preview;
}

bool HomePage::isPreviewShown() const
{
    return m_preview && m_preview->isVisible();
}

void HomePage::showPreview()
{
    CodePreview* shown = preview();
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused) && !shown->isAncestorOf(focused))
        m_focusBeforePreview = focused;
    shown->setGeometry(rect());
    setEditorEnabled(false);
    shown->show();
    shown->raise();
    shown->codeBlock()->setFocus();
}

void HomePage::hidePreview()
{
    if (m_preview)
        m_preview->hide();
    setEditorEnabled(true);
    if (m_focusBeforePreview)
        m_focusBeforePreview->setFocus(Qt::OtherFocusReason);
}

// The page under the preview takes neither keys nor clicks while it is covered; controls
// disabled by their own rules stay disabled when it comes back.
void HomePage::setEditorEnabled(bool enabled)
{
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child != m_preview)
            child->setEnabled(enabled);
    }
}

void HomePage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Taller than at the start, the page gives the room to the list's rows first.
    m_configList->setSpareHeight(height() - host::kInitialHeight);
    if (m_preview)
        m_preview->setGeometry(rect());
}

void HomePage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // The connection to the generation service, the hidden "Address" tab and the hidden
    // preview are readied once the page is on the screen: they never hold up the first paint,
    // and the first export waits for none of them. Events that come meanwhile are handled
    // between the tab and the preview.
    if (!m_painted) {
        m_painted = true;
        QTimer::singleShot(0, this, [this] {
            m_exports->connectAhead();
            addressTab();
            QTimer::singleShot(0, this, [this] {
                registersTab();
                QTimer::singleShot(0, this, [this] { preview(); });
            });
        });
    }
}

void HomePage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void HomePage::retranslate()
{
    setAccessibleName(tr("ZR540 配置页"));
    m_tabs->setTabText(kRegistersTabIndex, tr("Registers"));
}

void HomePage::onTabChanged(int index)
{
    if (index == kAddressTabIndex) {
        addressTab()->editor()->loadLines();
    } else {
        if (m_addressTab)
            m_addressTab->editor()->clearLines();
        if (index == kRegistersTabIndex)
            registersTab();
        else
            m_basicTab->frameDiagram()->loadLines();
    }
}

} // namespace zr::ui
