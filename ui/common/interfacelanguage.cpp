/*
 * Switches the texts between Chinese and English by swapping two translators held in one shared
 * state, and remembers the choice in the store. A menu entry leads to choose, which applies the
 * language and then stores its code; at start applyStored reads that code back and applies it. At
 * most one translator is installed after a switch: English needs the tool's and Chinese needs
 * Qt's, because the other source texts are already in the wanted language.
 */
#include "ui/common/interfacelanguage.h"

#include "host/keyvaluestore.h"
#include "ui/common/messages.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QMenu>
#include <QTranslator>

namespace zr::ui {

namespace {

// The English texts of the tool, compiled from ui/translations/ into the program.
constexpr char kEnglishTexts[] = ":/i18n/zr540_en.qm";
// Qt's own Chinese texts; the sources of Qt's texts are English.
constexpr char kQtChineseTexts[] = "qtbase_zh_CN";

struct Translators {
    QTranslator tool;
    QTranslator qt;
    InterfaceLanguage applied = InterfaceLanguage::Chinese;
    bool toolInstalled = false;
    bool qtInstalled = false;
};

Translators& translators()
{
    static Translators shared;
    return shared;
}

// Leaves the translator installed only when it is wanted and its load succeeds. It is taken out
// first even when it stays wanted, so that load never replaces the contents of one in use;
// `installed` tells the next call whether there is one to take out.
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

void applyLanguage(InterfaceLanguage language)
{
    Translators& t = translators();
    const bool english = language == InterfaceLanguage::English;
    install(t.tool, t.toolInstalled, english, [&] { return t.tool.load(QString::fromLatin1(kEnglishTexts)); });
    install(t.qt, t.qtInstalled, !english, [&] {
        return t.qt.load(QString::fromLatin1(kQtChineseTexts), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    });
    // The language asked for, even when no translation file loaded; the source texts then show.
    t.applied = language;
}

InterfaceLanguage appliedLanguage()
{
    return translators().applied;
}

LanguageChoice::LanguageChoice(host::KeyValueStore& store, QObject* parent) : QObject(parent), m_store(store)
{
}

InterfaceLanguage LanguageChoice::stored() const
{
    const auto code = m_store.get(QString::fromLatin1(kLanguageKey));
    // The comparison is exact, so "EN" reads as Chinese just as "zh" does.
    return code == languageCode(InterfaceLanguage::English) ? InterfaceLanguage::English : InterfaceLanguage::Chinese;
}

void LanguageChoice::applyStored()
{
    applyLanguage(stored());
}

void LanguageChoice::choose(InterfaceLanguage language, QWidget* parent)
{
    // Applied before it is stored, so the error below is already looked up in the new language.
    applyLanguage(language);
    if (const auto kept = m_store.set(QString::fromLatin1(kLanguageKey), languageCode(language)); !kept)
        showMessage(parent, MessageKind::Error, tr("无法保存语言设置:") + QString::fromStdString(kept.error()));
}

void LanguageChoice::addMenuTo(QMenu& into, QWidget* page)
{
    // The same words in either language, so that a reader of only one finds the way back.
    QMenu* menu = into.addMenu(QStringLiteral("语言 / Language"));
    menu->setObjectName(QStringLiteral("languageMenu"));
    // The group is exclusive by default: checking one entry unchecks the other.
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
        action->setChecked(appliedLanguage() == entry.language);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language = entry.language, page] {
            // A click on the entry already checked triggers as well; nothing is reloaded or stored
            // then.
            if (language != appliedLanguage())
                choose(language, page);
        });
    }
}

} // namespace zr::ui
