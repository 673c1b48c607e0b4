#pragma once
// "Compare with a dump…" in the Registers tab: asks for a register dump off the board, reads
// it and shows, register by register, the chip's value beside the configured one, every
// differing bit field with its setting and what the chip's value means, and a summary line.
// The comparison follows the configuration as it changes, until it is cleared.
#include "generator/dumpcomparison.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeView;

namespace zr::ui {

class DumpComparisonModel;

class DumpComparisonPanel final : public QWidget {
    Q_OBJECT
public:
    explicit DumpComparisonPanel(QWidget* parent = nullptr);
    ~DumpComparisonPanel() override;

    // The configuration the dump is told from; a comparison shown is made again.
    void setSettings(const generator::RadioSettings& settings);
    // Reads `text` as a dump named `name` and compares it; a refused dump is told in the panel
    // with every problem, and the comparison shown before stays. Answers whether it was read.
    bool compare(const QString& text, const QString& name);
    void clear();
    bool isComparing() const { return m_dump.has_value(); }

    QPushButton* compareButton() const { return m_compareButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QLabel* summary() const { return m_summary; }
    QLabel* problems() const { return m_problems; }
    QTreeView* view() const { return m_view; }
    DumpComparisonModel* model() const { return m_model; }

signals:
    // A comparison is shown, or no longer: the tab shows it in place of its own table.
    void comparingChanged(bool comparing);

protected:
    void changeEvent(QEvent* event) override;

private:
    void askForDump();
    void refresh();
    void retranslate();
    // Words m_told in the interface's language: the refusal, or the dump's warnings.
    void showProblems();

    QPushButton* m_compareButton;
    QPushButton* m_clearButton;
    QLabel* m_summary;
    QLabel* m_problems;
    QTreeView* m_view;
    DumpComparisonModel* m_model;
    std::optional<generator::RadioSettings> m_settings;
    std::optional<generator::RegisterDump> m_dump;
    QString m_dumpName;
    // What the problems label tells, kept as values so that a change of language rewords it.
    struct Told {
        bool refused = false;
        QString fileName; // the refused dump's
        std::vector<generator::DumpProblem> problems;
    };
    Told m_told;
};

} // namespace zr::ui
