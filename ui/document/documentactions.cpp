/*
 * Turns the document commands (open, save, save as, header import) into calls on the document
 * controller, whether they come from a shortcut, a title bar button, the list's context menu, a
 * dropped file or a path. Opening and importing first pass two gates, the preview check and then
 * the question about unsaved edits, before the controller reads anything. A success runs through
 * afterOpen, which refreshes the views, and a failure is shown over the page. The controller holds
 * the document's state, and its change signal brings the window title up to date.
 */
#include "ui/document/documentactions.h"
#include "ui/theme/theme.h"

#include "ui/page/addresstab.h"
#include "ui/codepreview/codepreview.h"
#include "config/configfile.h"
#include "ui/configlist/configlistview.h"
#include "flows/documentcontroller.h"
#include "ui/document/documenticons.h"
#include "ui/document/documentprompts.h"
#include "ui/page/homepage.h"
#include "flows/pageflows.h"
#include "ui/common/interfacelanguage.h"
#include "ui/common/problemwords.h"
#include "host/mainwindow.h"
#include "ui/common/messages.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "ui/common/uilog.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace zr::ui {

namespace {

constexpr int kButtonGap = 2;
constexpr QSize kButtonSize(22, 20);

// Built from pointer and length, so the constant needs no terminating zero.
const QString kSuffix = QString::fromLatin1(config::kConfigFileSuffix.data(), config::kConfigFileSuffix.size());

// Judges the name alone; callers that need an existing file check isFile themselves.
bool isConfigFile(const QString& path)
{
    return path.endsWith(kSuffix, Qt::CaseInsensitive);
}

bool isHeaderFile(const QString& path)
{
    return path.endsWith(QStringLiteral(".h"), Qt::CaseInsensitive);
}

// Worded by retranslate.
QAction* makeAction(DocumentIcon icon, const QKeySequence& keys, QObject* parent)
{
    auto* action = new QAction(documentIcon(icon), QString(), parent);
    action->setShortcut(keys);
    // A window shortcut works only through a widget the action was added to, which is why the
    // constructor adds the keyed actions to the window. The import action has no keys and is left
    // out there.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

} // namespace

// The order of the steps counts: the actions must exist before retranslate words them, and the
// wording must be in place before addButtons copies it from the tooltips.
DocumentActions::DocumentActions(HomePage& page, flows::DocumentController& documents, host::MainWindow& window,
                                 DocumentPrompts& prompts)
    : m_page(page)
    , m_documents(documents)
    , m_window(window)
    , m_prompts(prompts)
    , m_headerFile(page.flows().headerFile)
    , m_open(makeAction(DocumentIcon::Open, QKeySequence(QStringLiteral("Ctrl+O")), this))
    , m_save(makeAction(DocumentIcon::Save, QKeySequence(QStringLiteral("Ctrl+S")), this))
    , m_saveAs(makeAction(DocumentIcon::SaveAs, QKeySequence(QStringLiteral("Ctrl+Shift+S")), this))
    , m_importHeader(makeAction(DocumentIcon::ImportHeader, {}, this))
{
    // retranslate words the actions, now and whenever the page's language changes.
    page.installEventFilter(this);
    // No button exists yet, so this call words just the actions and the title; the button lookup
    // yields nullptr and is skipped.
    retranslate();
    // A header's first save starts beside the configuration.
    m_headerFile.setDocumentFolder([&documents] {
        // An empty string stands for no document. The lambda keeps a reference to the controller,
        // so the destructor takes it out again.
        return documents.hasDocument() ? QFileInfo(documents.path()).absolutePath() : QString();
    });
    // On the window, so that the keys work wherever the focus is.
    window.addActions({m_open, m_save, m_saveAs});
    connect(m_open, &QAction::triggered, this, &DocumentActions::openFromDialog);
    connect(m_save, &QAction::triggered, this, &DocumentActions::save);
    connect(m_saveAs, &QAction::triggered, this, &DocumentActions::saveAs);
    connect(m_importHeader, &QAction::triggered, this, &DocumentActions::importFromDialog);
    addButtons();

    QTableView* table = page.configList()->table();
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QWidget::customContextMenuRequested, this, [this, table](const QPoint& at) {
        QMenu* menu = contextMenu(table);
        // A menu is built for each request and popup returns at once, so the menu has to delete
        // itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // A scroll area reports the position in viewport coordinates; mapping it through the table
        // would put the menu off by the height of the header.
        menu->popup(table->viewport()->mapToGlobal(at));
    });

    connect(&documents, &flows::DocumentController::stateChanged, this, &DocumentActions::showTitle);
    connect(&documents, &flows::DocumentController::autosaveFailed, this, [this](const QString& error) {
        showMessage(&m_page, MessageKind::Error, tr("自动保存失败:") + error);
    });
    connect(&window, &host::MainWindow::filesDropped, this, &DocumentActions::onFilesDropped);
    // The suffix alone is not enough: a folder named "regs.h" passes the name test but fails
    // isFile.
    window.setDropFilter([](const QString& path) {
        return (isConfigFile(path) || isHeaderFile(path)) && QFileInfo(path).isFile();
    });
    connect(page.configList(), &ConfigListView::rowApplied, &documents, &flows::DocumentController::presetApplied);
    window.setCloseGuard([this] {
        if (!mayDiscardEdits())
            return false;
        // Reached only once the edits are saved, dropped or absent, so a cancelled close leaves
        // the controller as it was.
        m_documents.closeCleanly();
        return true;
    });
    showTitle();
}

void DocumentActions::retranslate()
{
    m_open->setText(tr("打开配置文件..."));
    m_open->setToolTip(tr("打开配置文件 (Ctrl+O)"));
    m_save->setText(tr("保存"));
    m_save->setToolTip(tr("保存配置文件 (Ctrl+S)"));
    m_saveAs->setText(tr("另存为..."));
    m_saveAs->setToolTip(tr("另存为 (Ctrl+Shift+S)"));
    m_importHeader->setText(tr("导入头文件..."));
    m_importHeader->setToolTip(tr("导入头文件"));
    for (QAction* action : {m_open, m_save, m_saveAs, m_importHeader}) {
        // A button takes its text and tooltip from its default action by itself, but the
        // accessible name was copied and must be set again.
        if (QToolButton* shown = button(action))
            shown->setAccessibleName(action->toolTip());
    }
    // The title can hold translated words, such as the one for an unnamed configuration.
    showTitle();
}

bool DocumentActions::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_page && event->type() == QEvent::LanguageChange)
        retranslate();
    // The event is passed on, not consumed, so the page still handles its own language change.
    return QObject::eventFilter(watched, event);
}

void DocumentActions::addButtons()
{
    // Small flat buttons inside the right end of the "Configration List" title bar; the
    // rest of the page keeps its layout.
    QLabel* title = m_page.listTitle();
    auto* row = new QHBoxLayout(title);
    row->setContentsMargins(0, 0, kButtonGap, 0);
    row->setSpacing(kButtonGap);
    row->addStretch();
    // Reached by Tab before the list they stand above, not taken by a click.
    for (QAction* action : {m_open, m_save, m_saveAs, m_importHeader}) {
        auto* button = new QToolButton(title);
        // The default action gives the button its icon, tooltip and trigger, and is also what
        // button() finds it by.
        button->setDefaultAction(action);
        button->setObjectName(action->toolTip());
        button->setAccessibleName(action->toolTip());
        button->setAutoRaise(true);
        button->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
        button->setFixedSize(kButtonSize);
        button->setFocusPolicy(Qt::TabFocus);
        button->setCursor(Qt::PointingHandCursor);
        row->addWidget(button, 0, Qt::AlignVCenter);
    }
}

// Searches the title bar's children instead of keeping pointers; nullptr until addButtons has run,
// so callers must check.
QToolButton* DocumentActions::button(QAction* action) const
{
    for (QToolButton* shown : m_page.listTitle()->findChildren<QToolButton*>()) {
        if (shown->defaultAction() == action)
            return shown;
    }
    return nullptr;
}

// Built anew on every call, so the recent files are those of the moment. The caller sees to the
// menu's deletion.
QMenu* DocumentActions::contextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("documentMenu"));
    if (!m_menuActions.isEmpty()) {
        menu->addActions(m_menuActions);
        menu->addSeparator();
    }
    menu->addActions({m_open, m_save, m_saveAs});
    menu->addAction(m_importHeader);
    menu->addSeparator();
    const QStringList recent = m_documents.recentFiles();
    if (recent.isEmpty()) {
        menu->addAction(tr("没有最近打开的文件"))->setEnabled(false);
    }
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        QString shown = QDir::toNativeSeparators(path);
        // A single ampersand in a menu text marks a mnemonic and is not drawn: "R&D" must be given
        // as "R&&D" to read right.
        shown.replace(u'&', QStringLiteral("&&"));
        // The first entry becomes "&1" and its path, so the key 1 picks it. The path goes in last,
        // so a "%1" in a file name is not taken for a placeholder.
        QAction* item = menu->addAction(QStringLiteral("&%1  %2").arg(i + 1).arg(shown));
        // Captures the path as the controller gave it, not the menu's version with native
        // separators and doubled ampersands.
        connect(item, &QAction::triggered, this, [this, path] { openPath(path); });
    }
    if (m_language) {
        menu->addSeparator();
        m_language->addMenuTo(*menu, &m_page);
    }
    menu->addActions(m_settingActions);
    return menu;
}

bool DocumentActions::pageCovered() const
{
    // The header preview covers the page and takes its keys.
    return m_page.isPreviewShown();
}

bool DocumentActions::mayReplaceConfiguration()
{
    // Another file or a header takes the page as closing would: the same question.
    return mayDiscardEdits();
}

bool DocumentActions::mayDiscardEdits()
{
    if (!m_documents.isModified())
        return true;
    return resolveUnsaved();
}

// True means the caller may go on.
bool DocumentActions::resolveUnsaved()
{
    // Without a document, saving asks where.
    switch (m_prompts.askUnsaved(documentName())) {
    case UnsavedChoice::Save:
        // A failed or cancelled save returns false, which stops the close, open or import that
        // asked, so the edits stay on the page.
        return save();
    case UnsavedChoice::Discard:
        return true;
    case UnsavedChoice::Cancel:
        break;
    }
    return false;
}

DocumentActions::~DocumentActions()
{
    // The header flow comes from the page, so the page must still exist here. Without this, the
    // flow would keep a callback into a controller that may be gone.
    m_headerFile.setDocumentFolder({});
}

// Tries the document's folder, then that of the first recent file, then the home folder.
QString DocumentActions::startFolder() const
{
    if (m_documents.hasDocument())
        return QFileInfo(m_documents.path()).absolutePath();
    const QStringList recent = m_documents.recentFiles();
    return recent.isEmpty() ? QDir::homePath() : QFileInfo(recent.first()).absolutePath();
}

void DocumentActions::openFromDialog()
{
    // The unsaved question comes before the file dialog. Choosing to discard drops nothing yet: if
    // the dialog is then cancelled, the configuration and its edits are still there.
    if (pageCovered() || !mayReplaceConfiguration())
        return;
    if (const auto path = m_prompts.openPath(startFolder())) {
        const auto opened = m_documents.open(*path);
        if (!opened) {
            showMessage(&m_page, MessageKind::Error, tr("打开配置文件失败:") + ProblemWords::of(opened.error()));
            return;
        }
        afterOpen();
        // A successful open can still carry problems, the keys it ignored; they are told after the
        // views are refreshed.
        if (!opened->isEmpty())
            showMessage(&m_page, MessageKind::Error, tr("已忽略未知的键:") + ProblemWords::of(*opened));
    }
}

// Returns true once the file is open, even if unknown keys were ignored.
bool DocumentActions::openPath(const QString& path)
{
    if (pageCovered() || !mayReplaceConfiguration())
        return false;
    const auto opened = m_documents.open(path);
    if (!opened) {
        // Also on standard error, for the terminal that named the file.
        qCWarning(lcUi).noquote() << "open failed" << QString::fromStdString(opened.error().text());
        showMessage(&m_page, MessageKind::Error, tr("打开配置文件失败:") + ProblemWords::of(opened.error()));
        return false;
    }
    afterOpen();
    if (!opened->isEmpty())
        showMessage(&m_page, MessageKind::Error, tr("已忽略未知的键:") + ProblemWords::of(*opened));
    return true;
}

bool DocumentActions::openNamedFile(const QString& path)
{
    // Only the header suffix is singled out; a name with any other ending goes to openPath, where
    // the controller accepts or refuses it.
    return isHeaderFile(path) ? importHeaderPath(path) : openPath(path);
}

void DocumentActions::importFromDialog()
{
    if (pageCovered() || !mayReplaceConfiguration())
        return;
    if (const auto path = m_prompts.headerPath(startFolder()))
        importHeader(*path);
}

bool DocumentActions::importHeaderPath(const QString& path)
{
    if (pageCovered() || !mayReplaceConfiguration())
        return false;
    return importHeader(path);
}

// Asks neither about the preview nor about unsaved edits: both callers must have done so first.
bool DocumentActions::importHeader(const QString& path)
{
    const auto imported = m_documents.importHeader(path);
    if (!imported) {
        showMessage(&m_page, MessageKind::Error, tr("导入头文件失败:") + ProblemWords::of(imported.error()));
        return false;
    }
    afterOpen();
    // The import succeeded: its warnings (what the header could not tell, a comment block out
    // of date) come with a success notice; red is for a refused header.
    if (!imported->isEmpty())
        showMessage(&m_page, MessageKind::Success, tr("导入成功，请注意:") + ProblemWords::of(*imported));
    return true;
}

void DocumentActions::afterOpen()
{
    // No row is selected any more; the address editor shows its new pipes at once when
    // its tab is in view.
    m_page.configList()->refresh();
    if (m_page.tabs()->currentIndex() == HomePage::kAddressTabIndex)
        m_page.addressTab()->editor()->loadLines();
}

// The result matters to resolveUnsaved: true only when the file was written.
bool DocumentActions::save()
{
    if (pageCovered())
        return false;
    if (!m_documents.hasDocument())
        return saveAs();
    if (const auto saved = m_documents.save(); !saved) {
        showMessage(&m_page, MessageKind::Error, tr("保存配置文件失败:") + QString::fromStdString(saved.error()));
        return false;
    }
    showMessage(&m_page, MessageKind::Success, tr("保存成功！"));
    return true;
}

bool DocumentActions::saveAs()
{
    if (pageCovered())
        return false;
    const QString proposal = m_documents.hasDocument()
        ? m_documents.path()
        : QDir(startFolder()).filePath(QStringLiteral("zr540-config") + kSuffix);
    auto path = m_prompts.savePath(proposal);
    // No path means the dialog was cancelled; that returns false without a message.
    if (!path)
        return false;
    // "radio" and "radio.txt" both get the suffix appended; a name that already ends in it, in
    // whatever case, stays as typed.
    if (!isConfigFile(*path))
        *path += kSuffix;
    if (const auto saved = m_documents.saveAs(*path); !saved) {
        showMessage(&m_page, MessageKind::Error, tr("保存配置文件失败:") + QString::fromStdString(saved.error()));
        return false;
    }
    showMessage(&m_page, MessageKind::Success, tr("保存成功！"));
    return true;
}

// Takes the left autosaves one by one. A declined one is discarded, and so is one that fails to
// restore.
void DocumentActions::offerRecovery()
{
    for (flows::AutosaveFile& left : m_documents.leftAutosaves()) {
        const QString fileName = QFileInfo(m_documents.documentOf(left)).fileName();
        if (!m_prompts.askRestore(fileName, left.written())) {
            m_documents.discard(left);
            continue;
        }
        // Only one configuration fits the page: the one restored before is saved or dropped first.
        if (!mayDiscardEdits())
            continue;
        if (const auto restored = m_documents.restore(left); !restored) {
            showMessage(&m_page, MessageKind::Error, tr("恢复配置失败:") + ProblemWords::of(restored.error()));
            m_documents.discard(left);
            continue;
        }
        afterOpen();
    }
}

// Two passes let a configuration win whatever the order: for "a.h" followed by a configuration
// file, the configuration opens. At most one file is tried, so a refused open does not fall back
// to a header.
void DocumentActions::onFilesDropped(const QStringList& paths)
{
    // The first configuration file among the dropped ones opens, or else the first register
    // header is imported; other files brought along only join the file scope.
    for (const QString& path : paths) {
        if (isConfigFile(path) && QFileInfo(path).isFile()) {
            openPath(path);
            return;
        }
    }
    for (const QString& path : paths) {
        if (isHeaderFile(path) && QFileInfo(path).isFile()) {
            importHeaderPath(path);
            return;
        }
    }
}

// The import origin comes before the document's file name. An unmodified configuration with
// neither has an empty name.
QString DocumentActions::documentName() const
{
    // An imported configuration says where it came from; one never saved is named once it
    // holds something to save, so that its mark has a name to stand after.
    if (const QString header = m_documents.importedFrom(); !header.isEmpty())
        return tr("%1 (imported)").arg(header);
    if (m_documents.hasDocument())
        return m_documents.fileName();
    return m_documents.isModified() ? tr("未命名") : QString();
}

void DocumentActions::showTitle()
{
    m_window.showDocument(documentName(), m_documents.isModified());
    // Logs the title read back from the window, after showDocument has set it.
    qCInfo(lcUi).noquote() << "title" << m_window.windowTitle();
}

} // namespace zr::ui
