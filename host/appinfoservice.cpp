/*
 * Registers read-only commands that tell the views the application's name, version and identifier,
 * and the active window's size and title. Each body answers before it returns, with values read at
 * the time of the call.
 */
#include "host/appidentity.h"
#include "host/hostservices.h"

#include <QApplication>
#include <QJsonObject>
#include <QWidget>

namespace zr::host {

void registerAppInfoService(CommandChannel& channel)
{
    // With the module granted, an unregistered name such as "app.quit" is answered as an operation
    // not allowed instead of a command not found.
    channel.grantModule(QStringLiteral("app"));
    channel.grantModule(QStringLiteral("window"));
    channel.registerCommand(QStringLiteral("app.getName"), {}, [](const QJsonObject&, Answer answer) {
        answer(QJsonValue(QApplication::applicationName()));
    });
    channel.registerCommand(QStringLiteral("app.getVersion"), {}, [](const QJsonObject&, Answer answer) {
        answer(QJsonValue(QApplication::applicationVersion()));
    });
    channel.registerCommand(QStringLiteral("app.getIdentifier"), {}, [](const QJsonObject&, Answer answer) {
        answer(QJsonValue(QString::fromLatin1(kAppIdentifier)));
    });
    // Read-only: the views may ask about the window but change nothing of it.
    channel.registerCommand(QStringLiteral("window.innerSize"), {}, [](const QJsonObject&, Answer answer) {
        // Qt returns null when no window of this application is active, for example while another
        // program has the focus.
        const QWidget* window = QApplication::activeWindow();
        if (!window) {
            answer(Error("no window"));
            return;
        }
        answer(QJsonValue(QJsonObject {{QStringLiteral("width"), window->width()}, {QStringLiteral("height"), window->height()}}));
    });
    channel.registerCommand(QStringLiteral("window.title"), {}, [](const QJsonObject&, Answer answer) {
        const QWidget* window = QApplication::activeWindow();
        // Unlike the size, a missing window is no error here: the title is just empty.
        answer(QJsonValue(window ? window->windowTitle() : QString()));
    });
}

} // namespace zr::host
