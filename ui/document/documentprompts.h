#pragma once
// The questions the document actions ask the user, behind one small interface so that
// tests can answer them.
#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <optional>

class QWidget;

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

// The desktop's file dialogs and message boxes, over `parent`.
class NativeDocumentPrompts final : public DocumentPrompts {
    Q_DECLARE_TR_FUNCTIONS(NativeDocumentPrompts)
public:
    explicit NativeDocumentPrompts(QWidget* parent) : m_parent(parent) {}

    std::optional<QString> openPath(const QString& folder) override;
    std::optional<QString> savePath(const QString& proposal) override;
    std::optional<QString> headerPath(const QString& folder) override;
    UnsavedChoice askUnsaved(const QString& fileName) override;
    bool askRestore(const QString& fileName, const QDateTime& written) override;

private:
    QWidget* m_parent;
};

} // namespace zr::ui
