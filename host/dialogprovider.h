#pragma once
// The platform's file dialogs behind one small interface, so that tests can answer them: the
// dialog service's pickers and the document actions' open and save go through it alike.
#include <QString>
#include <QStringList>
#include <optional>

namespace zr::host {

struct OpenDialogOptions {
    bool directory = false;
    bool multiple = false;
    QString title;
    QString defaultPath;
    // In Qt's form, "C header (*.h)", the first chosen; none offers every file.
    QStringList filters;
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // The picked paths, or nothing when the user cancels.
    virtual std::optional<QStringList> open(const OpenDialogOptions& options) = 0;
    // `filters` in Qt's form, "C header (*.h)", the first chosen; none offers every file.
    virtual std::optional<QString> save(const QString& title, const QString& defaultPath, const QStringList& filters) = 0;
};

// The desktop's own dialogs, over the active window.
class NativeDialogProvider final : public DialogProvider {
public:
    std::optional<QStringList> open(const OpenDialogOptions& options) override;
    std::optional<QString> save(const QString& title, const QString& defaultPath, const QStringList& filters) override;
};

} // namespace zr::host
