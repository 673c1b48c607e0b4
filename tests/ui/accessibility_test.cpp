// The window as a screen reader meets it: every interactive element of both tabs and of the
// preview has a name in either language, every form control is named by its caption and
// labelled by it, the address bytes say which byte of how many they are, the frame diagram is
// a list of its fields with their lengths named by its modes, the list's cells name their
// column and the first one its row, and a notice is an alert that speaks its text. What the
// platform's bridge makes of this is walked by tests/ui/atspi.
#include "ui/page/addresstab.h"
#include "ui/page/basicsettingtab.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "ui/formcontrols/fieldrow.h"
#include "ui/formcontrols/formlabel.h"
#include "ui/formcontrols/hexbytefield.h"
#include "ui/codepreview/codepreview.h"
#include "ui/configlist/configlistview.h"
#include "ui/framediagram/framediagram.h"
#include "ui/common/messagenotice.h"
#include "ui/common/messages.h"
#include "tests/ui/support/testwindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace zr::ui {
namespace {

using test::TestWindow;

// Decides which elements must have a name. Either test is enough: taking the keyboard focus, or
// having one of the listed roles, which also catches elements such as column headers that may not
// be focusable.
bool isInteractive(const QAccessibleInterface& element)
{
    static const QList<QAccessible::Role> roles {
        QAccessible::PushButton, QAccessible::CheckBox,  QAccessible::RadioButton, QAccessible::ComboBox,
        QAccessible::EditableText, QAccessible::SpinBox, QAccessible::PageTab, QAccessible::Cell,
        QAccessible::ColumnHeader, QAccessible::ListItem, QAccessible::MenuItem, QAccessible::ButtonMenu,
        QAccessible::ButtonDropDown, QAccessible::Slider, QAccessible::Link, QAccessible::Table,
    };
    return element.state().focusable || roles.contains(element.role());
}

// Builds the line that a failure prints for one element: role number, class and object name, then
// the accessible name.
QString describe(QAccessibleInterface& element)
{
    // May be null: parts of a widget such as table cells have an interface but no QObject of their
    // own, and then the class and object name stay empty.
    const QObject* object = element.object();
    return QStringLiteral("role %1 %2 \"%3\"")
        .arg(int(element.role()))
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) + u' ' + object->objectName() : QString())
        .arg(element.text(QAccessible::Name));
}

// Walks the shown part of the tree under `element`.
void walk(QAccessibleInterface* element, const std::function<void(QAccessibleInterface&)>& visit, int depth = 0)
{
    // An invisible element hides its whole subtree from the walk, so a tab or panel has to be
    // shown before its contents can be checked. The depth limit ends the recursion even if the
    // tree were to lead back into itself; elements at depths 0 to 40 are visited.
    if (!element || element->state().invisible || depth > 40)
        return;
    visit(*element);
    for (int i = 0; i < element->childCount(); ++i)
        walk(element->child(i), visit, depth + 1);
}

// Returns one description for each shown interactive element under `root` whose name is empty or
// only white space. An empty list is also what a tree with nothing in it gives, so callers check
// `interactiveCount` as well.
QStringList unnamedInteractive(QWidget* root)
{
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(root), [&unnamed](QAccessibleInterface& element) {
        if (isInteractive(element) && element.text(QAccessible::Name).trimmed().isEmpty())
            unnamed << describe(element);
    });
    return unnamed;
}

// Uses the same walk and the same test as `unnamedInteractive`, so the count covers exactly the
// elements whose names were checked.
int interactiveCount(QWidget* root)
{
    int count = 0;
    walk(QAccessible::queryAccessibleInterface(root), [&count](QAccessibleInterface& element) {
        count += isInteractive(element) ? 1 : 0;
    });
    return count;
}

class AccessibilityTest : public ::testing::TestWithParam<InterfaceLanguage> {
protected:
    // Runs after the fixture's constructor, so `tool` already exists and the language changes
    // under a built window.
    void SetUp() override { TestWindow::switchTo(GetParam()); }

    TestWindow tool;
};

TEST_P(AccessibilityTest, EveryInteractiveElementHasAName)
{
    tool.showEachTab([&](int i) {
        // A lower bound, not an exact count: it fails if the walk reached almost nothing, in which
        // case the name check below would pass without having looked at anything.
        EXPECT_GT(interactiveCount(&tool.window), 30) << "tab " << i;
        // Comparing the joined list with an empty string, rather than testing for emptiness, makes
        // a failure print each unnamed element.
        EXPECT_EQ(unnamedInteractive(&tool.window).join(u'\n').toStdString(), "") << "tab " << i;
    });
    // The preview has to be on show here, because the walk skips invisible elements.
    tool.page->showPreview();
    EXPECT_GE(interactiveCount(tool.page->preview()), 3);
    EXPECT_EQ(unnamedInteractive(tool.page->preview()).join(u'\n').toStdString(), "");
    tool.page->hidePreview();
}

// The language code becomes part of the test name, so it may hold only letters, digits and
// underscores and must differ between the two values.
INSTANTIATE_TEST_SUITE_P(BothLanguages, AccessibilityTest,
                         ::testing::Values(InterfaceLanguage::Chinese, InterfaceLanguage::English),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

class SpokenNamesTest : public ::testing::Test {
protected:
    // The expected texts are English, and some tests end in Chinese without switching back, so
    // each test sets the language itself.
    void SetUp() override { TestWindow::switchTo(InterfaceLanguage::English); }

    // The interface belongs to Qt's accessibility cache and must not be deleted by the caller.
    static QAccessibleInterface* of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

    TestWindow tool;
};

// Bytes are counted from the most significant one: with five bytes the number is 5 minus the low
// bit divided by 8, so `[39:32]` gives 5 - 4 = 1 and `[7:0]` gives 5 - 0 = 5.
TEST_F(SpokenNamesTest, AddressBytesSayWhichByteOfHowManyTheyAre)
{
    tool.page->tabs()->setCurrentIndex(HomePage::kAddressTabIndex);
    AddressTab* tab = tool.page->addressTab();
    const struct {
        const char* input;
        const char* spoken;
    } cases[] = {
        {"TxAddress Addr[39:32]", "TX address byte 1 of 5"},
        {"TxAddress Addr[7:0]", "TX address byte 5 of 5"},
        {"RxAddress Addr[39:32]", "RX address byte 1 of 5"},
    };
    for (const auto& c : cases) {
        auto* input = tab->findChild<QLineEdit*>(QString::fromLatin1(c.input));
        ASSERT_NE(input, nullptr) << c.input;
        EXPECT_EQ(of(input)->role(), QAccessible::EditableText);
        EXPECT_EQ(of(input)->text(QAccessible::Name), QString::fromLatin1(c.spoken));
    }
    // The field is found by the same object name after the switch: object names are keys and stay
    // as they are, while the spoken name has to follow the language of the open window.
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    EXPECT_EQ(of(tab->findChild<QLineEdit*>(QStringLiteral("TxAddress Addr[39:32]")))->text(QAccessible::Name),
              QStringLiteral("TX 地址第 1 字节，共 5 字节"));
}

TEST_F(SpokenNamesTest, TheFrameDiagramIsAListOfItsFieldsWithTheirLengths)
{
    FrameDiagram* diagram = tool.page->basicSettingTab()->frameDiagram();
    QAccessibleInterface* list = of(diagram);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Frame format (K3M, normal)"));
    EXPECT_EQ(list->text(QAccessible::Description), QStringLiteral("Preamble: 3bytes; Address: 5bytes; Payload: 32bytes; CRC: 2bytes"));
    QStringList items;
    for (int i = 0; i < list->childCount(); ++i) {
        // Children with other roles are passed over, so only the fields count, in the order in
        // which a reader meets them.
        if (list->child(i)->role() == QAccessible::ListItem)
            items << list->child(i)->text(QAccessible::Name) + u'=' + list->child(i)->text(QAccessible::Description);
    }
    EXPECT_EQ(items.join(u' ').toStdString(), "Preamble=3bytes Address=5bytes Payload=32bytes CRC=2bytes");

    // The lengths follow the form, and the name the modes and the language.
    tool.model.formData().set(config::key::txLen, 8);
    // `list` was fetched before the form changed and is not fetched again: the same interface has
    // to report the new length, as a reader holding on to it would expect.
    EXPECT_TRUE(list->text(QAccessible::Description).contains(QStringLiteral("Payload: 8bytes")));
    // Both arguments are indices: 1 and 1 turn the earlier "K3M, normal" into "VX1, enhance". The
    // mode names stay untranslated in the Chinese title below.
    diagram->setModes(1, 1);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Frame format (VX1, enhance)"));
    TestWindow::switchTo(InterfaceLanguage::Chinese);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("帧格式（VX1，enhance）"));
}

// Qt names a select by its current value on Linux and gives no label relation unless the
// caption is the control's buddy: a reader would hear "1M combo box" for each of several.
TEST_F(SpokenNamesTest, EveryFormControlIsNamedAndLabelledByItsCaption)
{
    tool.page->tabs()->setCurrentIndex(HomePage::kAddressTabIndex);
    // The rows come from the form and the object tree, not from `walk`, so controls that are
    // hidden at the moment are checked too.
    QList<FieldRow*> rows = tool.page->basicSettingTab()->cells();
    rows += tool.page->addressTab()->findChildren<FieldRow*>();
    int selects = 0;
    for (FieldRow* row : rows) {
        const QString caption = row->caption()->text();
        QAccessibleInterface* control = of(row->control());
        EXPECT_EQ(control->text(QAccessible::Name), caption);
        const auto labels = control->relations(QAccessible::Label);
        // Fatal, because the next line reads the first entry. Exactly one label is wanted, so that
        // a reader does not announce two captions for one control.
        ASSERT_EQ(labels.size(), 1) << caption.toStdString();
        EXPECT_EQ(labels.first().first->object(), row->caption()) << caption.toStdString();
        if (auto* select = qobject_cast<QComboBox*>(row->control())) {
            ++selects;
            EXPECT_EQ(control->role(), QAccessible::ComboBox) << caption.toStdString();
            // The current choice belongs in the value; the name checked above stays the caption
            // whatever is selected.
            EXPECT_EQ(control->text(QAccessible::Value), select->currentText()) << caption.toStdString();
            // The drop-down list is an element of its own and needs the caption as well.
            EXPECT_EQ(of(select->view())->text(QAccessible::Name), caption);
        }
    }
    // Also keeps the loop from passing without having met a select. Adding or removing a select
    // row in either tab changes this number.
    EXPECT_EQ(selects, 14); // the twelve shown and the two the form keeps hidden
    // The bytes are labelled by the caption under or beside them.
    for (HexByteField* field : tool.page->addressTab()->findChildren<HexByteField*>()) {
        const auto labels = of(field->input())->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << field->input()->objectName().toStdString();
        EXPECT_EQ(labels.first().first->object(), field->captionLabel());
    }
}

// The upper bytes are shared by Pipe1 to Pipe5 and have to say so, while the lowest byte belongs
// to one pipe and names it. The numbering is that of the plain address: `[15:8]` is byte 5 - 1 =
// 4.
TEST_F(SpokenNamesTest, TheMultiPipeBytesSayWhichByteOfWhichPipesInEitherLanguage)
{
    tool.page->tabs()->setCurrentIndex(HomePage::kAddressTabIndex);
    MultiPipeAddressEditor* editor = tool.page->addressTab()->editor();
    const struct {
        const char* input;
        const char* english;
        const char* chinese;
    } cases[] = {
        {"MultiPipeAddr Addr[39:32]", "Address byte 1 of 5, shared by Pipe1 to Pipe5", "Pipe1 至 Pipe5 共用地址第 1 字节，共 5 字节"},
        {"MultiPipeAddr Addr[15:8]", "Address byte 4 of 5, shared by Pipe1 to Pipe5", "Pipe1 至 Pipe5 共用地址第 4 字节，共 5 字节"},
        {"Pipe3_Addr[7:0]", "Pipe3 address byte 5 of 5", "Pipe3 地址第 5 字节，共 5 字节"},
    };
    // The same editor is kept across both languages, so this also checks that its names are
    // renewed on a switch and not just set when it is built.
    for (const auto language : {InterfaceLanguage::English, InterfaceLanguage::Chinese}) {
        TestWindow::switchTo(language);
        for (const auto& c : cases) {
            auto* input = editor->findChild<QLineEdit*>(QString::fromLatin1(c.input));
            ASSERT_NE(input, nullptr) << c.input;
            EXPECT_EQ(of(input)->text(QAccessible::Name),
                      QString::fromUtf8(language == InterfaceLanguage::English ? c.english : c.chinese));
        }
        EXPECT_EQ(of(editor)->text(QAccessible::Name),
                  language == InterfaceLanguage::English ? QStringLiteral("Multi-pipe receive address") : QStringLiteral("多通道接收地址"));
    }
}

TEST_F(SpokenNamesTest, TheListsCellsNameTheirColumnAndTheFirstOneItsRow)
{
    QAccessibleInterface* table = of(tool.page->configList()->table());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    // Row and column count from 0 here, while the spoken row counts from 1: row 0 is "Row 1". The
    // first column gives the row, the others put their column's heading before the value.
    QAccessibleInterface* first = table->tableInterface()->cellAt(0, 0);
    QAccessibleInterface* chip = table->tableInterface()->cellAt(0, 1);
    ASSERT_TRUE(first && chip);
    EXPECT_EQ(first->text(QAccessible::Name), QStringLiteral("Row 1"));
    EXPECT_EQ(chip->text(QAccessible::Name), QStringLiteral("ChipMode: K3M"));
    EXPECT_EQ(table->tableInterface()->columnDescription(1), QStringLiteral("ChipMode"));
}

TEST_F(SpokenNamesTest, ANoticeIsAnAlertThatSpeaksItsText)
{
    showMessage(tool.page, MessageKind::Error, QStringLiteral("Export failed: HTTP 400"));
    // The notice is raised for the page but looked up from the window.
    const QList<MessageNotice*> notices = MessageNotice::noticesOf(&tool.window);
    ASSERT_EQ(notices.size(), 1);
    EXPECT_EQ(of(notices.first())->role(), QAccessible::AlertMessage);
    EXPECT_EQ(of(notices.first())->text(QAccessible::Name), QStringLiteral("Export failed: HTTP 400"));
    // Deletes the notice at once, before the fixture takes the window down. The pointers in
    // `notices` are dangling from here on.
    qDeleteAll(notices);
}

} // namespace
} // namespace zr::ui
