#pragma once
// The interface language: the texts as written in the sources (Chinese, the default) or
// English. The choice is kept in the host's store and applied at once: installing a
// translator sends every widget a LanguageChange, on which each view sets its texts anew.
// Qt's own dialogs and buttons follow it through Qt's translations where Debian ships them.
// Only what the window shows changes: files, headers, projects and requests never do.
#include <QObject>
#include <QString>
#include <QTranslator>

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

// The application's translators, one set for the whole program, held by whoever starts it:
// the tool's English texts and Qt's own Chinese ones. While none is applied, and once the set
// is gone, the texts of the sources (Chinese) show.
class InterfaceTranslators final {
public:
    InterfaceTranslators() = default;
    InterfaceTranslators(const InterfaceTranslators&) = delete;
    InterfaceTranslators& operator=(const InterfaceTranslators&) = delete;

    // Installs the translators of `language` (and removes those of the other one); the
    // widgets hear of it as a LanguageChange.
    void apply(InterfaceLanguage language);
    // The language shown since the last apply, Chinese before.
    InterfaceLanguage applied() const { return m_applied; }

private:
    // A translator removes itself from the application when it goes.
    QTranslator m_tool;
    QTranslator m_qt;
    InterfaceLanguage m_applied = InterfaceLanguage::Chinese;
    bool m_toolInstalled = false;
    bool m_qtInstalled = false;
};

// The user's choice, kept in the store and applied through `translators`.
class LanguageChoice final : public QObject {
    Q_OBJECT
public:
    LanguageChoice(host::KeyValueStore& store, InterfaceTranslators& translators, QObject* parent = nullptr);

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
    InterfaceTranslators& m_translators;
};

} // namespace zr::ui
