#pragma once
// home: the only page. From top to bottom the configuration list, then the chip parameters
// in two tabs ("BasicSetting" and "Address"); the header preview covers it on demand.
#include "deferredaddresseditor.h"
#include "editormodel.h"

#include <QWidget>

class QLabel;
class QTabWidget;

namespace zr::host {
class CommandChannel;
}

namespace zr::ui {

class AddressTab;
class BasicSettingTab;
class CodePreview;
class ConfigListView;
class ExportController;

class HomePage final : public QWidget {
    Q_OBJECT
public:
    // An empty `serviceBaseUrl` is the generation service the program was built for.
    explicit HomePage(host::CommandChannel& channel, QWidget* parent = nullptr, const QString& serviceBaseUrl = {});
    ~HomePage() override;

    // Right after the page is shown: fills the list and applies its first row.
    void start();

    config::EditorModel& model() { return m_model; }
    ConfigListView* configList() const { return m_configList; }
    // The "Configration List" title bar, which carries the document buttons at its right.
    QLabel* listTitle() const { return m_listTitle; }
    QTabWidget* tabs() const { return m_tabs; }
    BasicSettingTab* basicSettingTab() const { return m_basicTab; }
    // The "Address" tab, built right after the first paint or on first use: it is hidden at
    // start, and its fifty-odd widgets would hold up the first paint.
    AddressTab* addressTab();
    // The header preview, built on first use or right after the first paint: its widgets,
    // monospace font and highlighter would only slow the start.
    CodePreview* preview();
    bool isPreviewShown() const;
    ExportController* exports() const { return m_exports; }

    void showPreview();
    void hidePreview();

signals:
    // The user changed a byte or toggled a pipe in the multi-pipe address editor.
    void addressEdited();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void onTabChanged(int index);
    void setEditorEnabled(bool enabled);

    // The model reaches the address editor through it, so it outlives the model.
    DeferredAddressEditor m_addressEditor;
    // The views read the model; they go before it does (see the destructor). Their
    // subscriptions end by themselves when they go.
    config::EditorModel m_model;
    config::Subscription m_lengthsToDiagram;
    config::Subscription m_multiPipeToEditor;
    QLabel* m_listTitle = nullptr;
    ConfigListView* m_configList;
    QTabWidget* m_tabs;
    BasicSettingTab* m_basicTab;
    QWidget* m_addressPage; // the tab's page; it holds the tab once built
    AddressTab* m_addressTab = nullptr;
    host::CommandChannel& m_channel;
    CodePreview* m_preview = nullptr;
    ExportController* m_exports;
    bool m_painted = false;
};

} // namespace zr::ui
