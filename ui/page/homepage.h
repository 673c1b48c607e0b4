#pragma once
// home: the only page. From top to bottom the configuration list, then the chip parameters
// in two tabs ("BasicSetting" and "Address") and the live register view ("Registers"); the
// header preview covers it on demand. The
// model and the flows it works with are the program's, and outlive the page.
#include "ui/addresseditor/addresseditorbinding.h"
#include "config/editormodel.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QTabWidget;

namespace zr::flows {
struct PageFlows;
}

namespace zr::ui {

class AddressTab;
class BasicSettingTab;
class CodePreview;
class ConfigListView;
class ExportController;
class RegistersTab;

class HomePage final : public QWidget {
    Q_OBJECT
public:
    HomePage(config::EditorModel& model, flows::PageFlows& flows, QWidget* parent = nullptr);
    ~HomePage() override;

    // Right after the page is shown: fills the list and applies its first row.
    void start();

    config::EditorModel& model() { return m_model; }
    flows::PageFlows& flows() { return m_flows; }
    ConfigListView* configList() const { return m_configList; }
    // The "Configration List" title bar, which carries the document buttons at its right.
    QLabel* listTitle() const { return m_listTitle; }
    // The tabs in their order: "BasicSetting", "Address", then "Registers".
    static constexpr int kBasicSettingTabIndex = 0;
    static constexpr int kAddressTabIndex = 1;
    static constexpr int kRegistersTabIndex = 2;
    QTabWidget* tabs() const { return m_tabs; }
    BasicSettingTab* basicSettingTab() const { return m_basicTab; }
    // The "Address" tab, built right after the first paint or on first use: it is hidden at
    // start, and its fifty-odd widgets would hold up the first paint.
    AddressTab* addressTab();
    // The "Registers" tab, built after the "Address" tab or on first use, for the same reason.
    RegistersTab* registersTab();
    // Shows the tab that holds the control of `key` and focuses the control; nothing happens
    // for a field without a control on the page.
    void focusControlOf(config::FieldKey key);
    // The header preview, built on first use or right after the first paint: its widgets,
    // monospace font and highlighter would only slow the start.
    CodePreview* preview();
    bool isPreviewShown() const;
    ExportController* exports() const { return m_exports; }

    void showPreview();
    void hidePreview();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The page's own name for a screen reader follows the interface language.
    void changeEvent(QEvent* event) override;
    // Tab and Shift+Tab go round `readingOrder`.
    bool focusNextPrevChild(bool next) override;

private:
    // Every text of the page's own that follows the interface language, set here only.
    void retranslate();
    void onTabChanged(int index);
    void setEditorEnabled(bool enabled);
    // The controls Tab reaches, in reading order: the document buttons in the list's title,
    // the list, the tab bar, then the shown tab's controls as they were made, row by row.
    QList<QWidget*> readingOrder() const;

    config::EditorModel& m_model;
    flows::PageFlows& m_flows;
    // The multi-pipe editor shows the model's state of it, also when it is built late.
    AddressEditorBinding m_addressEditor;
    config::Subscription m_modesToDiagram;
    config::Subscription m_lengthsToDiagram;
    config::Subscription m_multiPipeToEditor;
    QLabel* m_listTitle = nullptr;
    ConfigListView* m_configList;
    QTabWidget* m_tabs;
    BasicSettingTab* m_basicTab;
    QWidget* m_addressPage; // the tab's page; it holds the tab once built
    AddressTab* m_addressTab = nullptr;
    QWidget* m_registersPage; // the same for the "Registers" tab
    RegistersTab* m_registersTab = nullptr;
    CodePreview* m_preview = nullptr;
    ExportController* m_exports;
    bool m_painted = false;
    // Where the keyboard was before the preview covered the page; it goes back there.
    QPointer<QWidget> m_focusBeforePreview;
};

} // namespace zr::ui
