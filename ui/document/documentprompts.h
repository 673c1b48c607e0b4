#pragma once
// The questions the document actions ask the user, behind one small interface so that
// tests can answer them. The native form picks its files through the host's file dialogs,
// the same the dialog service shows.
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

namespace zr::host {
class DialogProvider;
}

namespace zr::ui {

enum class UnsavedChoice { Save, Discard, Cancel };

class DocumentPrompts {
public:
    virtual ~DocumentPrompts() = default;
    // The file to open, or nothing when the user cancels.
    virtual std::optional<QString> openPath(const QString& folder) = 0;
    // Where to save, starting from `proposal`; nothing when the user cancels.
    virtual std::optional<QString> savePath(const QString& proposal) = 0;
    // The register header to import, or nothing when the user cancels.
    virtual std::optional<QString> headerPath(const QString& folder) = 0;
    // The document `fileName` (empty for a configuration never saved) has unsaved changes:
    // save them, drop them, or stay?
    virtual UnsavedChoice askUnsaved(const QString& fileName) = 0;
    // A run ended without closing: restore the autosave it left of `fileName` (empty for a
    // configuration never saved), written at `written`?
    virtual bool askRestore(const QString& fileName, const QDateTime& written) = 0;
};

// The host's file dialogs and the desktop's message boxes, over `parent`.
class NativeDocumentPrompts final : public DocumentPrompts {
    Q_DECLARE_TR_FUNCTIONS(NativeDocumentPrompts)
public:
    NativeDocumentPrompts(QWidget* parent, host::DialogProvider& dialogs) : m_parent(parent), m_dialogs(dialogs) {}

    std::optional<QString> openPath(const QString& folder) override;
    std::optional<QString> savePath(const QString& proposal) override;
    std::optional<QString> headerPath(const QString& folder) override;
    UnsavedChoice askUnsaved(const QString& fileName) override;
    bool askRestore(const QString& fileName, const QDateTime& written) override;

private:
    std::optional<QString> pickFile(const QString& title, const QString& folder, const QStringList& filters);

    QWidget* m_parent;
    host::DialogProvider& m_dialogs;
};

} // namespace zr::ui
