// The Address tab: its controls bound to the form data, and the editor's lines following
// the tab as it is left and shown again.
#include "ui/page/addresstab.h"
#include "ui/addresseditor/multipipeaddresseditor.h"
#include "config/observedconfig.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace zr::ui;
using zr::config::ObservedConfig;
namespace key = zr::config::key;

namespace {

// Drives the Address tab with key presses and with direct writes to the form data, and checks that
// the controls and the data agree. Controls are looked up by object name; a byte field's name is
// its frame's title plus one of these captions, which run from the highest byte down in the same
// order as the key arrays. The fixture serves the binding tests, while the last test builds its
// own tab widget because the editor's lines depend on the tab being left and shown again.
const char* const kByteCaptions[5] = {"Addr[39:32]", "Addr[31:24]", "Addr[23:16]", "Addr[15:8]", "Addr[7:0]"};

// The form data is declared before the tab bound to it, so it is built first and destroyed last.
class AddressTabTest : public ::testing::Test {
protected:
    template <typename T>
    T* control(const QString& name) const
    {
        auto* found = tab.findChild<T*>(name);
        // Records a failure but still returns the null pointer, since a fatal assertion cannot be
        // used in a function that returns a value. Callers check for null before using the result.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    ObservedConfig formData;
    AddressTab tab {formData};
};

} // namespace

TEST_F(AddressTabTest, ByteFieldsOfBothFramesAreBoundBothWays)
{
    struct Frame {
        const char* title;
        const std::array<zr::config::FieldKey, 5>& keys;
    };
    for (const Frame frame : {Frame {"TxAddress", key::txAddrBytes}, Frame {"RxAddress", key::rxAddrBytes}}) {
        for (int i = 0; i < 5; ++i) {
            const zr::config::FieldKey key = frame.keys[i];
            const QString name = QStringLiteral("%1 %2").arg(QLatin1String(frame.title), QLatin1String(kByteCaptions[i]));
            QLineEdit* field = control<QLineEdit>(name);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->text(), QStringLiteral("CC")) << key.name() << ": the default shows";

            // Selecting the default makes the typing replace it. For i = 2, "b2" is stored as "B2"
            // with neither Enter nor a change of focus, and the differing digits reveal a field
            // bound to its neighbour's key.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("b%1").arg(i));
            EXPECT_EQ(formData.record().text(key), "B" + std::to_string(i)) << key.name();

            // A configuration applied from elsewhere shows up in the field.
            formData.set(key, "A");
            // A single digit is shown as it is, without a leading zero.
            EXPECT_EQ(field->text(), QStringLiteral("A")) << key.name();
        }
    }
}

TEST_F(AddressTabTest, AllAddressBytesStayEditableWhateverTheWidths)
{
    // With a width of 2 three of the five bytes are surplus, yet their fields must still take
    // input.
    formData.set(key::txAddrWidth, 2);
    formData.set(key::rxAddrWidth, 2);
    for (const char* title : {"TxAddress", "RxAddress"}) {
        for (const char* caption : kByteCaptions) {
            QLineEdit* field = control<QLineEdit>(QStringLiteral("%1 %2").arg(QLatin1String(title), QLatin1String(caption)));
            ASSERT_NE(field, nullptr);
            // Tests isHidden() because the tab is not shown in this test: isVisible() would be
            // false for each field, whether or not it had been hidden.
            EXPECT_TRUE(field->isEnabled() && !field->isHidden()) << title << " " << caption;
        }
    }
}

TEST_F(AddressTabTest, WidthInputsAndTheMultiPipeSwitchWriteTheirFields)
{
    tab.show();
    // Keyboard focus needs a window that is really on screen, so the test waits for it before the
    // setFocus() calls.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tab));
    struct Case {
        const char* caption;
        zr::config::FieldKey key;
        const char* typed;
        int written;
    };
    // 9 lies outside 2 to 5 and is brought to the nearer bound on Enter.
    for (const Case& c : {Case {"TxAddrWidth", key::txAddrWidth, "3", 3}, Case {"RxAddrWidth", key::rxAddrWidth, "9", 5}}) {
        auto* input = control<QLineEdit>(QLatin1String(c.caption));
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClicks(input, QLatin1String(c.typed));
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(formData.record().number(c.key), c.written) << c.caption;
    }

    auto* multiPipe = control<QComboBox>(QStringLiteral("EnMultiPipe"));
    ASSERT_NE(multiPipe, nullptr);
    ASSERT_EQ(multiPipe->count(), 2);
    EXPECT_EQ(multiPipe->currentText(), QStringLiteral("disable"));
    multiPipe->setFocus();
    // One step down moves from "disable" to the second and last entry, which stores 1.
    QTest::keyClick(multiPipe, Qt::Key_Down);
    EXPECT_EQ(formData.record().number(key::enMultiPipe), 1);
}

TEST(AddressTabLines, LinesGoAtOnceOnLeavingAndReturnAfterTheDelay)
{
    // The page's reaction to a change of the active tab.
    ObservedConfig formData;
    QTabWidget tabs;
    tabs.addTab(new QWidget, QStringLiteral("BasicSetting"));
    // addTab() hands the tab over to the tab widget, which deletes it. The form data is declared
    // earlier and so outlives both.
    auto* tab = new AddressTab(formData);
    tabs.addTab(tab, QStringLiteral("Address"));
    MultiPipeAddressEditor* editor = tab->editor();
    // Connected after both pages are in place, because adding the first page already changes the
    // current index and would call this handler too early.
    QObject::connect(&tabs, &QTabWidget::currentChanged, [editor](int index) {
        if (index == 1)
            editor->loadLines();
        else
            editor->clearLines();
    });
    tabs.resize(1100, 600);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    // Loading only schedules the drawing, so lines can be counted once no redraw is pending. The
    // wait gives up after 3000 ms.
    auto settle = [editor] { return QTest::qWaitFor([editor] { return editor->pendingRedraws() == 0; }, 3000); };

    tabs.setCurrentIndex(1);
    ASSERT_TRUE(settle());
    ASSERT_EQ(editor->lines().size(), 10);

    tabs.setCurrentIndex(0);
    // There is no wait here: the lines must be gone by the time setCurrentIndex() returns, so that
    // none is left over another tab.
    EXPECT_TRUE(editor->lines().isEmpty());

    tabs.setCurrentIndex(1);
    EXPECT_TRUE(editor->lines().isEmpty()) << "no lines before the delay";
    EXPECT_EQ(editor->pendingRedraws(), 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(editor->lines().size(), 10);
    // Drawn from the laid-out tab: the tag lines end on the shared block, inside the editor.
    for (const auto& line : editor->lines())
        EXPECT_TRUE(QRectF(editor->rect()).contains(line.route.last()));
}
