#include "ui/configlist/configlistview.h"
#include "ui/theme/theme.h"

#include "ui/configlist/configlistmodel.h"
#include "config/editormodel.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace zr::ui {

namespace {

constexpr int kRowHeight = 26;
constexpr int kHeaderHeight = 26;

} // namespace

ConfigListView::ConfigListView(config::EditorModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_tableModel(new ConfigListModel(model, this)), m_table(new QTableView(this))
{
    setObjectName(QStringLiteral("params_table"));
    setAccessibleName(QStringLiteral("Configration List"));

    m_table->setObjectName(QStringLiteral("configList")); // borders, fonts and header colours: the theme
    m_table->setAccessibleName(QStringLiteral("Configration List"));
    m_table->setModel(m_tableModel);
    // The model paints the selected and hovered rows; the view's own selection stays out.
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Reached by Tab, not taken by a click: a click ends the edit of the focused input first.
    // The arrows move the keyboard's row, which shows grey; Enter applies it.
    m_table->setFocusPolicy(Qt::TabFocus);
    m_table->setTabKeyNavigation(false); // Tab leaves the list
    m_table->installEventFilter(this);
    m_table->setMouseTracking(true);
    m_table->setWordWrap(false);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(kRowHeight);

    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setFixedHeight(kHeaderHeight);
    header->setDefaultAlignment(Qt::AlignCenter);
    int total = 0;
    for (int c = 0; c < m_tableModel->columnCount(); ++c) {
        m_table->setColumnWidth(c, ConfigListModel::columnWidth(c));
        total += ConfigListModel::columnWidth(c);
    }
    // The columns add up to more than the minimum width, so the table is as wide as they are.
    Q_ASSERT(total >= kMinTableWidth);

    m_table->viewport()->setCursor(Qt::PointingHandCursor);
    m_table->viewport()->installEventFilter(this);

    // Body at most 120 px high, plus the header and the sideways scroll bar.
    applyHeight();
    connect(m_tableModel, &QAbstractItemModel::modelReset, this, &ConfigListView::applyHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table, 0, Qt::AlignTop);

    connect(m_table, &QTableView::clicked, this, &ConfigListView::onClicked);
    connect(m_table, &QTableView::entered, this, [this](const QModelIndex& index) { m_tableModel->setHoveredRow(index.row()); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
        if (m_table->hasFocus())
            m_tableModel->setKeyboardRow(current.row());
    });
}

void ConfigListView::refresh()
{
    m_tableModel->reload();
}

void ConfigListView::setSpareHeight(int spare)
{
    m_spareHeight = std::max(0, spare);
    applyHeight();
}

void ConfigListView::applyHeight()
{
    const int rows = m_tableModel->rowCount() * kRowHeight;
    const int extra = std::min(m_spareHeight, std::max(0, rows - kMaxBodyHeight));
    m_table->setMaximumHeight(kHeaderHeight + kMaxBodyHeight + extra + m_table->horizontalScrollBar()->sizeHint().height() + 2);
    setFixedHeight(kConfigListHeight + extra);
}

void ConfigListView::fitColumns()
{
    const int columns = m_tableModel->columnCount();
    int total = 0;
    for (int c = 0; c < columns; ++c)
        total += ConfigListModel::columnWidth(c);
    const int room = m_table->viewport()->width();
    if (room <= total || total == 0) {
        for (int c = 0; c < columns; ++c)
            m_table->setColumnWidth(c, ConfigListModel::columnWidth(c));
        return;
    }
    // Each column grows with its share; the last takes what the rounding leaves.
    int given = 0;
    for (int c = 0; c < columns; ++c) {
        const int width = c + 1 == columns ? room - given : ConfigListModel::columnWidth(c) * room / total;
        m_table->setColumnWidth(c, width);
        given += width;
    }
}

void ConfigListView::onClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_model.selectRow(index.row());
    m_tableModel->selectionChanged();
    emit rowApplied(index.row());
}

bool ConfigListView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table) {
        if (event->type() == QEvent::FocusIn) {
            // The keyboard starts on the applied row, or on the first.
            QModelIndex current = m_table->currentIndex();
            if (!current.isValid() && m_tableModel->rowCount() > 0) {
                current = m_tableModel->index(std::max(0, m_model.selectedRow()), 0);
                m_table->setCurrentIndex(current);
            }
            m_tableModel->setKeyboardRow(current.row());
        } else if (event->type() == QEvent::FocusOut) {
            m_tableModel->setKeyboardRow(-1);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                onClicked(m_table->currentIndex());
                return true;
            }
        }
    }
    if (watched == m_table->viewport()) {
        const auto type = event->type();
        // A right click only opens the context menu: it moves neither the keyboard's row nor
        // leaves the row under the pointer grey behind the menu, which would read as a second
        // selection.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick)
            && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton)
            return true;
        if (type == QEvent::ContextMenu)
            m_tableModel->setHoveredRow(-1);
        if (type == QEvent::Leave)
            m_tableModel->setHoveredRow(-1);
        else if (type == QEvent::Resize)
            fitColumns();
        else if (event->type() == QEvent::MouseMove) // rows that move under a still pointer
            m_tableModel->setHoveredRow(m_table->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zr::ui
