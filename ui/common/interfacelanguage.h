#pragma once
// The interface language: the texts as written in the sources (Chinese, the default) or
// English. The choice is kept in the host's store and applied at once: installing a
// translator sends every widget a LanguageChange, on which each view sets its texts anew.
// Qt's own dialogs and buttons follow it through Qt's translations where Debian ships them.
// Only what the window shows changes: files, headers, projects and requests never do.
#include <QObject>
#include <QString>

class QMenu;
class QWidget;

namespace zr::host {
class KeyValueStore;
}

namespace zr::ui {

enum class InterfaceLanguage { Chinese, English };

// The store's key and its two values.
inline constexpr char kLanguageKey[] = "interfaceLanguage";
QString languageCode(InterfaceLanguage language);

// Installs the translators of `language` (and removes those of the other one); the widgets
// hear of it as a LanguageChange. The language shown since the last call, Chinese before.
void applyLanguage(InterfaceLanguage language);
InterfaceLanguage appliedLanguage();

// The user's choice, kept in the store.
class LanguageChoice final : public QObject {
    Q_OBJECT
public:
    explicit LanguageChoice(host::KeyValueStore& store, QObject* parent = nullptr);

    // The language the store holds; Chinese when it holds none or one it does not know.
    InterfaceLanguage stored() const;
    // At start, before the window is built.
    void applyStored();
    // Applies `language` at once and keeps it; a store that cannot keep it is told over
    // `parent`'s window, and the language still changes.
    void choose(InterfaceLanguage language, QWidget* parent);

    // Adds "语言 / Language" to `menu`: one checkable entry per language, each in its own
    // words. A notice of the choice goes over `page`'s window.
    void addMenuTo(QMenu& menu, QWidget* page);

private:
    host::KeyValueStore& m_store;
};

} // namespace zr::ui
