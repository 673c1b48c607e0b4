#pragma once
// Helpers for host tests: a channel call that waits for its answer, and dialogs that
// answer from a script instead of the user.
#include "host/commandchannel.h"
#include "host/dialogprovider.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

namespace zr::host::testing {

// Sends a request and processes events until its answer arrives (or 10 s pass).
CommandResult call(CommandChannel& channel, const QString& name, const QJsonObject& args = {});

class ScriptedDialogs final : public DialogProvider {
public:
    std::optional<QStringList> nextPick;     // what an open dialog returns
    std::optional<QString> nextSave;         // what a save dialog returns
    OpenDialogOptions lastOpen;
    QString lastSaveDefault;

    std::optional<QStringList> open(const OpenDialogOptions& options) override
    {
        lastOpen = options;
        return nextPick;
    }
    std::optional<QString> save(const QString&, const QString& defaultPath, const QStringList&) override
    {
        lastSaveDefault = defaultPath;
        return nextSave;
    }
};

} // namespace zr::host::testing
