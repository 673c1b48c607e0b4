#pragma once
// The page's way into configuration files: the open, save and save-as buttons at the right
// of the list title, their shortcuts (Ctrl+O, Ctrl+S, Ctrl+Shift+S), the list's context menu
// with the recent files, the import of a register header, files dropped onto the window, the
// unsaved-changes guard before another file opens or the window closes, and the offer at start
// to restore the autosaves that copies which ended without closing left behind.
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QToolButton;
class QWidget;

namespace zr::host {
class MainWindow;
}
namespace zr::flows {
class HeaderFile;
class DocumentController;
}

namespace zr::ui {

class DocumentPrompts;
class HomePage;
class LanguageChoice;

// Owned by whoever declares it, with no Qt parent: it goes before the page and the window it
// works on, and nothing else deletes it.
class DocumentActions final : public QObject {
    Q_OBJECT
public:
    DocumentActions(HomePage& page, flows::DocumentController& documents, host::MainWindow& window,
                    DocumentPrompts& prompts);
    // The stored header, which outlives the page, no longer asks for the configuration's folder.
    ~DocumentActions() override;

    // Asks for a file and opens it, after the guard.
    void openFromDialog();
    // Opens `path` after the guard; false when nothing was opened.
    bool openPath(const QString& path);
    // A file named from outside the window, on the command line: opened as the open button
    // opens it, after the guard and with its messages. Every kind of file the tool can open
    // from a name is told apart here: a register header is imported, anything else opened.
    bool openNamedFile(const QString& path);
    // Asks for a register header and imports it as a new configuration, after the guard.
    void importFromDialog();
    // Imports the header at `path` after the guard; false when nothing was imported.
    bool importHeaderPath(const QString& path);
    // Saves to the document's file, or asks where when there is none; false when not saved.
    bool save();
    bool saveAs();
    // The guard before another file opens or a header is imported: as mayDiscardEdits.
    bool mayReplaceConfiguration();
    // The guard before the window closes: true when nothing changed since the last preset
    // click, file open or save, or the user saved or dropped those changes.
    bool mayDiscardEdits();
    // At start: offers each autosave left by a copy that did not end cleanly, one question
    // each; restored or not, it goes. Restoring a second one asks first about the one
    // restored before, as closing would; a cancel there leaves it for a later start.
    void offerRecovery();

    // The list's context menu as it stands: the actions added below, open, save, save as, the
    // header import, then the recent files.
    QMenu* contextMenu(QWidget* parent);
    // Actions of the page that the context menu shows first, in a section of their own.
    void addMenuActions(const QList<QAction*>& actions) { m_menuActions += actions; }

    QAction* openAction() const { return m_open; }
    QAction* saveAction() const { return m_save; }
    QAction* saveAsAction() const { return m_saveAs; }
    QAction* importHeaderAction() const { return m_importHeader; }
    QToolButton* button(QAction* action) const;

    // The language entry of the context menu keeps its choice here; without one the menu has none.
    void setLanguageChoice(LanguageChoice* choice) { m_language = choice; }
    // Settings at the end of the list's menu, after the language.
    void addSettingActions(const QList<QAction*>& actions) { m_settingActions += actions; }

protected:
    // The page's language changes reach the actions, which are no widgets.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pageCovered() const;
    bool resolveUnsaved();
    bool importHeader(const QString& path);
    // What the title and the unsaved-changes question call the configuration on the page:
    // the file's name, "easy_reg.h (imported)", "未命名" once a configuration never saved
    // was edited, or empty for a preset as the list gives it.
    QString documentName() const;
    void addButtons();
    void afterOpen();
    void showTitle();
    void onFilesDropped(const QStringList& paths);
    QString startFolder() const;
    void retranslate();

    HomePage& m_page;
    flows::DocumentController& m_documents;
    host::MainWindow& m_window;
    DocumentPrompts& m_prompts;
    flows::HeaderFile& m_headerFile;
    QAction* m_open;
    QAction* m_save;
    QAction* m_saveAs;
    QAction* m_importHeader;
    QList<QAction*> m_menuActions;
    QList<QAction*> m_settingActions;
    LanguageChoice* m_language = nullptr;
};

} // namespace zr::ui
