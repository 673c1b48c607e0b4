/*
 * Switches the interface between the Chinese source texts and English, and remembers the choice. A
 * language reaches the translators from the store through applyStored, or from a menu entry
 * through choose, which also writes it back. Both end in InterfaceTranslators::apply, whose record
 * of the applied language decides which menu entry starts checked and whether a click changes
 * anything.
 */
#include "ui/common/interfacelanguage.h"

#include "host/keyvaluestore.h"
#include "ui/common/messages.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>

namespace zr::ui {

namespace {

// The English texts of the tool, compiled from ui/translations/ into the program.
constexpr char kEnglishTexts[] = ":/i18n/zr540_en.qm";
// Qt's own Chinese texts; the sources of Qt's texts are English.
constexpr char kQtChineseTexts[] = "qtbase_zh_CN";

// Removes before it loads, so applying the same language twice reloads the translator instead of
// installing it twice. A failed load leaves `installed` false, and the next call then has nothing
// to remove.
void install(QTranslator& translator, bool& installed, bool wanted, const auto& load)
{
    if (installed) {
        QCoreApplication::removeTranslator(&translator);
        installed = false;
    }
    if (wanted && load())
        installed = QCoreApplication::installTranslator(&translator);
}

} // namespace

QString languageCode(InterfaceLanguage language)
{
    return language == InterfaceLanguage::English ? QStringLiteral("en") : QStringLiteral("zh");
}

void InterfaceTranslators::apply(InterfaceLanguage language)
{
    const bool english = language == InterfaceLanguage::English;
    install(m_tool, m_toolInstalled, english, [&] { return m_tool.load(QString::fromLatin1(kEnglishTexts)); });
    install(m_qt, m_qtInstalled, !english, [&] {
        return m_qt.load(QString::fromLatin1(kQtChineseTexts), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    });
    // Set even when a load failed: it records the language asked for, not the texts found.
    m_applied = language;
}

LanguageChoice::LanguageChoice(host::KeyValueStore& store, InterfaceTranslators& translators, QObject* parent)
    : QObject(parent), m_store(store), m_translators(translators)
{
}

InterfaceLanguage LanguageChoice::stored() const
{
    const auto code = m_store.get(QString::fromLatin1(kLanguageKey));
    return code == languageCode(InterfaceLanguage::English) ? InterfaceLanguage::English : InterfaceLanguage::Chinese;
}

void LanguageChoice::applyStored()
{
    m_translators.apply(stored());
}

void LanguageChoice::choose(InterfaceLanguage language, QWidget* parent)
{
    // Applied before the store is written, so the error text below is already looked up in the new
    // language.
    m_translators.apply(language);
    if (const auto kept = m_store.set(QString::fromLatin1(kLanguageKey), languageCode(language)); !kept)
        showMessage(parent, MessageKind::Error, tr("无法保存语言设置:") + QString::fromStdString(kept.error()));
}

void LanguageChoice::addMenuTo(QMenu& into, QWidget* page)
{
    // The same words in either language, so that a reader of only one finds the way back.
    QMenu* menu = into.addMenu(QStringLiteral("语言 / Language"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    auto* group = new QActionGroup(menu);
    const struct {
        InterfaceLanguage language;
        QString name;
    } entries[] = {
        {InterfaceLanguage::Chinese, QStringLiteral("中文")},
        {InterfaceLanguage::English, QStringLiteral("English")},
    };
    for (const auto& entry : entries) {
        QAction* action = menu->addAction(entry.name);
        action->setObjectName(languageCode(entry.language));
        action->setCheckable(true);
        action->setChecked(m_translators.applied() == entry.language);
        group->addAction(action);
        // `language` is copied because `entries` ends with this function; `page` stays a bare
        // pointer and must outlive the menu's use.
        connect(action, &QAction::triggered, this, [this, language = entry.language, page] {
            // Clicking the entry already checked still emits triggered; without this test it would
            // reinstall the translators and write the store again.
            if (language != m_translators.applied())
                choose(language, page);
        });
    }
}

} // namespace zr::ui
