/*
 * Reads a register dump, compares it with the current configuration and shows the outcome as a
 * tree, a coloured summary line and a label of problems. The dump arrives through compare(), the
 * configuration through setSettings(), and refresh() rebuilds the view from whichever of the two
 * are held. What the problems label tells is kept apart in m_told, so a refused dump can be
 * reported while the earlier comparison stays on screen. A change of language runs the same
 * functions again, because their texts are worded on the spot from the stored values.
 */
#include "ui/registers/dumpcomparisonpanel.h"

#include "ui/common/problemwords.h"
#include "ui/common/uilog.h"
#include "ui/registers/dumpcomparisondialog.h"
#include "ui/registers/dumpcomparisonmodel.h"
#include "ui/theme/colours.h"
#include "ui/theme/metrics.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace zr::ui {

DumpComparisonPanel::DumpComparisonPanel(QWidget* parent)
    : QWidget(parent)
    , m_compareButton(new QPushButton(this))
    , m_clearButton(new QPushButton(this))
    , m_summary(new QLabel(this))
    , m_problems(new QLabel(this))
    , m_view(new QTreeView(this))
    , m_model(new DumpComparisonModel(this))
{
    setObjectName(QStringLiteral("dumpComparison"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kItemGap);
    auto* row = new QHBoxLayout;
    row->setSpacing(kItemGap);
    m_compareButton->setObjectName(QStringLiteral("compareWithDump"));
    m_clearButton->setObjectName(QStringLiteral("clearDumpComparison"));
    m_clearButton->hide();
    m_summary->setObjectName(QStringLiteral("dumpSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_compareButton);
    row->addWidget(m_summary, 1);
    row->addWidget(m_clearButton);
    layout->addLayout(row);
    m_problems->setObjectName(QStringLiteral("dumpProblems"));
    m_problems->setWordWrap(true);
    m_problems->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problems->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(kDangerColour)));
    m_problems->hide();
    layout->addWidget(m_problems);
    m_view->setObjectName(QStringLiteral("dumpComparisonTable"));
    // The model is set before the column widths further down: the header ignores a width for a
    // section it does not have yet.
    m_view->setModel(m_model);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setUniformRowHeights(true);
    // The meaning column is the last one, so it gets no width of its own and takes what the others
    // leave.
    m_view->header()->setStretchLastSection(true);
    m_view->hide();
    layout->addWidget(m_view, 1);
    m_view->setColumnWidth(DumpComparisonModel::NameColumn, 150);
    m_view->setColumnWidth(DumpComparisonModel::AddressColumn, 70);
    m_view->setColumnWidth(DumpComparisonModel::ConfiguredColumn, 110);
    m_view->setColumnWidth(DumpComparisonModel::ChipColumn, 110);

    connect(m_compareButton, &QPushButton::clicked, this, &DumpComparisonPanel::askForDump);
    connect(m_clearButton, &QPushButton::clicked, this, &DumpComparisonPanel::clear);
    // Comes last because it needs all the widgets and the model. It gives the buttons their first
    // texts, and its refresh() puts the panel in its empty state.
    retranslate();
}

DumpComparisonPanel::~DumpComparisonPanel() = default;

// Before a dump is read this only remembers the settings; refresh() then leaves the table hidden.
// With a dump held, the comparison is computed anew on each call.
void DumpComparisonPanel::setSettings(const generator::RadioSettings& settings)
{
    m_settings = settings;
    refresh();
}

bool DumpComparisonPanel::compare(const QString& text, const QString& name)
{
    // The dump reader gets a view into these bytes, so they need a name that outlives the call.
    const QByteArray bytes = text.toUtf8();
    auto dump = generator::readRegisterDump(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                            name.toStdString());
    if (!dump) {
        // Logged before the next statement moves the problems out of the error. This branch leaves
        // m_dump and m_dumpName alone, which is what keeps the earlier comparison.
        qCInfo(lcUi) << "dump refused:" << QString::fromStdString(dump.error().text());
        m_told = {true, QString::fromStdString(dump.error().fileName), std::move(dump.error().problems)};
        showProblems();
        return false;
    }
    // Taken before m_dump is assigned, since isComparing() looks at m_dump. A second dump over a
    // first one therefore emits nothing.
    const bool was = isComparing();
    m_dump = std::move(*dump);
    m_dumpName = name;
    // Replaces the text of an earlier refusal too, so a good dump without warnings empties and
    // hides the label.
    m_told = {false, {}, m_dump->warnings};
    showProblems();
    refresh();
    // Emitted after refresh(), so a listener finds the new comparison already in the model.
    if (!was)
        emit comparingChanged(true);
    return true;
}

void DumpComparisonPanel::clear()
{
    // Without a dump there is nothing to end, and comparingChanged(false) is not sent a second
    // time.
    if (!isComparing())
        return;
    m_dump.reset();
    m_dumpName.clear();
    m_told = {};
    showProblems();
    refresh();
    emit comparingChanged(false);
}

void DumpComparisonPanel::askForDump()
{
    DumpComparisonDialog dialog(this);
    // Cancelling changes nothing. The result of compare() is not needed here, as a refusal is
    // already told in the panel.
    if (dialog.exec() == QDialog::Accepted)
        compare(dialog.text(), dialog.sourceName());
}

void DumpComparisonPanel::refresh()
{
    // Both halves are needed. A dump read before any settings arrive waits here, and the next
    // setSettings() shows it.
    const bool comparing = m_dump && m_settings;
    m_view->setVisible(comparing);
    m_clearButton->setVisible(comparing);
    if (!comparing) {
        m_model->clear();
        m_summary->clear();
        return;
    }
    m_model->setComparison(generator::compareDump(*m_dump, *m_settings));
    const generator::DumpComparison& c = m_model->comparison();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // Rows with children are opened at once, so the differing fields are visible without a
        // click. Expansion belongs to column 0, hence the index.
        if (m_model->rowCount(m_model->index(row, 0)) > 0)
            m_view->expand(m_model->index(row, 0));
    }
    // The counts come from the comparison the model now holds, so summary and table cannot
    // disagree.
    m_summary->setText(c.differing > 0 ? tr("%1：芯片与配置不同。不同的寄存器：%2（位域：%3）；一致：%4；不在转储中、未比较：%5。")
                                             .arg(m_dumpName)
                                             .arg(c.differing)
                                             .arg(c.differingFields)
                                             .arg(c.agreeing)
                                             .arg(c.notInDump)
                                       : tr("%1：转储中的每个寄存器都与配置一致。一致：%2；不在转储中、未比较：%3。")
                                             .arg(m_dumpName)
                                             .arg(c.agreeing)
                                             .arg(c.notInDump));
    m_summary->setStyleSheet(c.differing > 0 ? QStringLiteral("color: %1").arg(QLatin1String(kDangerColour))
                                             : QString());
}

void DumpComparisonPanel::showProblems()
{
    std::vector<config::FileProblem> placed;
    // The dump's problems take the shape of file problems so that ProblemWords can word both kinds
    // alike.
    for (const generator::DumpProblem& problem : m_told.problems)
        placed.push_back({problem.reg, problem.reason, problem.line});
    // A refusal gets a heading and lines made with the file's name; warnings of an accepted dump
    // are listed bare, one per line.
    if (m_told.refused) {
        m_problems->setText(tr("转储未读入：") + QLatin1Char('\n')
                            + ProblemWords::linesOf(m_told.fileName, placed).join(QLatin1Char('\n')));
    } else {
        QStringList warnings;
        for (const config::FileProblem& warning : placed)
            warnings << ProblemWords::of(warning);
        m_problems->setText(warnings.join(QLatin1Char('\n')));
    }
    m_problems->setVisible(!placed.empty());
}

void DumpComparisonPanel::retranslate()
{
    m_compareButton->setText(tr("与转储比较..."));
    // Copied from the text just set, so the order of the two calls matters.
    m_compareButton->setAccessibleName(m_compareButton->text());
    m_clearButton->setText(tr("清除比较"));
    m_clearButton->setAccessibleName(m_clearButton->text());
    m_view->setAccessibleName(tr("与转储的比较"));
    m_summary->setAccessibleName(tr("比较摘要"));
    m_problems->setAccessibleName(tr("转储的问题"));
    m_model->retranslate();
    showProblems();
    // The summary sentence is made in refresh(), so the comparison is run again to reword it.
    refresh();
}

void DumpComparisonPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

} // namespace zr::ui
