/*
 * Brings the page under test to a settled state: shown and started, then with its address editor
 * caught up with the model. Both helpers run the event loop while they wait. A timeout comes back
 * as a failed result, which the caller has to check.
 */
#include "tests/ui/support/testpage.h"

#include "ui/addresseditor/multipipeaddresseditor.h"
#include "ui/page/addresstab.h"

#include <QTest>

namespace zr::test {

::testing::AssertionResult TestPage::showAndStart(bool active)
{
    page.resize(1200, 680);
    page.show();
    if (active) {
        page.activateWindow();
        if (!QTest::qWaitForWindowActive(&page))
            return ::testing::AssertionFailure() << "the page never became the active window";
    } else if (!QTest::qWaitForWindowExposed(&page)) {
        return ::testing::AssertionFailure() << "the page was never exposed";
    }
    page.start();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult waitForAddressEditor(ui::HomePage& page)
{
    const ui::MultiPipeAddressEditor* editor = page.addressTab()->editor();
    // Both conditions count: equal states could still be overwritten by a load that is scheduled.
    if (!QTest::qWaitFor([&] { return editor->pendingLoads() == 0 && editor->state() == page.model().addressEditorState(); }, 5000))
        return ::testing::AssertionFailure() << "the multi-pipe editor never showed the model's state";
    return ::testing::AssertionSuccess();
}

} // namespace zr::test
