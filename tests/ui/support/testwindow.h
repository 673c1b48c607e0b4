#pragma once
// The window as the program puts it together, on a temporary profile folder: the store, the
// page with its flows, the document actions with their context menu, and the language choice
// kept in the store. Scripted prompts answer nothing; the language goes back to Chinese when
// the window goes, so that every test starts from the default.
#include "host/commandchannel.h"
#include "ui/document/documentactions.h"
#include "flows/documentcontroller.h"
#include "ui/document/documentprompts.h"
#include "host/filescope.h"
#include "ui/page/homepage.h"
#include "ui/common/interfacelanguage.h"
#include "host/keyvaluestore.h"
#include "host/mainwindow.h"
#include "flows/pageflows.h"

#include <QTemporaryDir>

#include <functional>

namespace zr::test {

class SilentPrompts final : public ui::DocumentPrompts {
public:
    std::optional<QString> openPath(const QString&) override { return std::nullopt; }
    std::optional<QString> headerPath(const QString&) override { return std::nullopt; }
    std::optional<QString> savePath(const QString&) override { return std::nullopt; }
    ui::UnsavedChoice askUnsaved(const QString&) override { return ui::UnsavedChoice::Cancel; }
    bool askRestore(const QString&, const QDateTime&) override { return false; }
};

struct TestWindow {
    TestWindow();
    ~TestWindow();

    // Applies `language` as the menu does, and lets every widget hear of it.
    static void switchTo(ui::InterfaceLanguage language);
    // The test program's one set of translators, as the program's entry holds one.
    static ui::InterfaceTranslators& translators();
    // Shows each tab of the page in turn, the Address tab built, and runs `atTab` on it.
    void showEachTab(const std::function<void(int index)>& atTab);

    QTemporaryDir profile;
    host::FileScope scope;
    host::CommandChannel channel;
    host::KeyValueStore store {profile.path()};
    SilentPrompts prompts;
    config::EditorModel model;
    flows::PageFlows flows {channel, model};
    flows::DocumentController documents {model, store, profile.path()};
    host::MainWindow window {scope};
    ui::HomePage* page;
    ui::LanguageChoice language {store, translators()};
    ui::DocumentActions actions;
};

} // namespace zr::test
