#pragma once
// The platform's dialogs behind one small interface, so that tests can answer them.
#include <QString>
#include <QStringList>
#include <optional>

namespace zr::host {

struct OpenDialogOptions {
    bool directory = false;
    bool multiple = false;
    QString title;
    QString defaultPath;
};

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // The picked paths, or nothing when the user cancels.
    virtual std::optional<QStringList> open(const OpenDialogOptions& options) = 0;
    // `filters` in Qt's form, "C header (*.h)", the first chosen; none offers every file.
    virtual std::optional<QString> save(const QString& title, const QString& defaultPath, const QStringList& filters) = 0;
    virtual void message(const QString& title, const QString& text) = 0;
    virtual bool ask(const QString& title, const QString& text) = 0;     // yes / no
    virtual bool confirm(const QString& title, const QString& text) = 0; // OK / cancel
};

// The desktop's own dialogs.
class NativeDialogProvider final : public DialogProvider {
public:
    std::optional<QStringList> open(const OpenDialogOptions& options) override;
    std::optional<QString> save(const QString& title, const QString& defaultPath, const QStringList& filters) override;
    void message(const QString& title, const QString& text) override;
    bool ask(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text) override;
};

} // namespace zr::host
