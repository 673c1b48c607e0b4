// The program's entry: the fixed settings and the host services; then the model and the
// flows, which the entry owns; then the window and its page, which use them and go first.
#include "host/appidentity.h"
#include "ui/document/commandlinerefusal.h"
#include "ui/document/documentactions.h"
#include "flows/documentcontroller.h"
#include "ui/document/documentprompts.h"
#include "config/editormodel.h"
#include "flows/pageflows.h"
#include "flows/servicechoice.h"
#include "host/fontsahead.h"
#include "ui/document/historyactions.h"
#include "ui/page/homepage.h"
#include "ui/settings/servicedialog.h"
#include "host/hostservices.h"
#include "ui/common/interfacelanguage.h"
#include "host/mainwindow.h"
#include "ui/common/messages.h"
#include "host/paintprobe.h"
#include "host/servicestarter.h"
#include "host/sessionbusahead.h"
#include "host/startarguments.h"
#include "ui/theme/theme.h"
#include "zr/version.h"
#include "src/startupphases.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// A shell that cannot start (no display, no window) stops at once and says why.
void reportFatal(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "error while running the application: the application cannot run: %s\n",
                     qPrintable(message));
        std::_Exit(1);
    }
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// Help and version are for the terminal only and need no window.
bool printedOnly(const zr::host::StartArguments& start)
{
    using Action = zr::host::StartArguments::Action;
    if (start.action == Action::PrintHelp)
        std::printf("%s\nStarts the ZR540 code-generation tool, and opens the configuration FILE (*.zr540) "
                    "when one is named, or imports it when it is a register header (*.h).\n",
                    zr::host::kStartUsage);
    if (start.action == Action::PrintVersion)
        std::printf("zr540-codegen %s\n", zr::kVersion);
    return start.action != Action::Start;
}

} // namespace

int main(int argc, char** argv)
{
    const zr::app::StartupPhases phases;
    phases.mark("loaded");
    const auto start = zr::host::parseStartArguments(zr::host::programArguments(argc, argv));
    if (start && printedOnly(*start))
        return 0;
    if (!start)
        std::fprintf(stderr, "zr540-codegen: %s\n%s\n", start.error().c_str(), zr::host::kStartUsage);
    qInstallMessageHandler(reportFatal);
    QApplication::setApplicationName(QStringLiteral("ZR540 code generation tool"));
    QApplication::setApplicationVersion(QString::fromLatin1(zr::kVersion));
    // Qt sees none of the arguments: its own options (geometry, style, platform) would change
    // the window the user gets.
    int fixedArgc = 1;
    char* fixedArgv[] = {argv[0], nullptr};
    zr::host::FontsAhead fonts;
    QApplication app(fixedArgc, fixedArgv);
    fonts.applicationReady();
    // Made after the application and so gone before it.
    zr::host::SessionBusAhead bus;
    qInstallMessageHandler(nullptr);
    phases.mark("application");
    zr::ui::applyTheme(app);
    phases.mark("theme");
    if (!start) {
        zr::ui::tellCommandLineRefused(QString::fromStdString(start.error()), QString::fromLatin1(zr::host::kStartUsage));
        fonts.wait();
        return 2;
    }

    zr::host::HostServiceSettings settings;
    settings.appDataFolder = zr::host::appDataFolder();
    settings.profileFolder = zr::host::profileFolder();
    zr::host::HostServices services(std::move(settings));
    phases.mark("services");
    // The interface language the user chose last, before any text is made; the translators
    // go after the window, whose texts they give.
    zr::ui::InterfaceTranslators translators;
    zr::ui::LanguageChoice language(services.store(), translators);
    language.applyStored();
    phases.mark("language");

    zr::config::EditorModel model;
    phases.mark("model");
    // Where the system has no launcher to start the generation service, the tool starts it.
    const auto serviceStarter = zr::host::makeServiceStarter();
    zr::flows::PageFlows flows(services.channel(), model, {}, serviceStarter.get());
    // The generation service: the start option's for this run, else the one chosen in the
    // window, else the built-in one. The views' HTTP requests reach that one only.
    zr::flows::ServiceChoice service(services.store(), start->serviceAddress, start->tokenFile);
    zr::flows::followServiceChoice(service, flows.client, services);
    phases.mark("flows");
    // The autosaves stay on this machine; the store with the recent files follows the user.
    zr::flows::DocumentController documents(model, services.store(), zr::host::autosaveFolder());
    phases.mark("documents");

    zr::host::MainWindow window(services.fileScope());
    phases.mark("window");
    auto* page = new zr::ui::HomePage(model, flows, &window);
    // A damaged settings file is kept aside whenever the store first reads it; the user hears where.
    zr::ui::tellWhenStoreIsKeptAside(services.store(), page);
    window.setCentralWidget(page);
    phases.mark("page");
    zr::host::PaintProbe::installIfAsked(window);
    window.show();
    window.activateWindow();
    phases.mark("show");
    page->start();
    phases.mark("first-row");

    // Configuration files: tracked from the first applied row on; every autosave left by a copy
    // of the tool that was killed or crashed is offered back. The actions have no Qt parent:
    // declared after the window, they go before it and the page they work on.
    zr::ui::NativeDocumentPrompts prompts(&window, services.dialogs());
    zr::ui::DocumentActions actions(*page, documents, window, prompts);
    // Undo and redo of every edit, on the window's keys and at the top of the list's menu.
    zr::ui::HistoryActions history(*page, window);
    actions.addMenuActions({history.undoAction(), history.redoAction()});
    actions.setLanguageChoice(&language);
    actions.addSettingActions({zr::ui::ServiceDialog::makeMenuAction(service, &window)});
    phases.mark("actions");
    documents.startTracking();
    actions.offerRecovery();
    if (!start->file.isEmpty())
        actions.openNamedFile(start->file);
    phases.mark("recovery");
    const int exitCode = app.exec();
    fonts.wait();
    return exitCode;
}
