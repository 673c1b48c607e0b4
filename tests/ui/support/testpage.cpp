/*
 * Sizes and shows the page, then waits for it to be active or merely exposed. start() runs only
 * after that wait succeeds; a timeout returns a failure with its reason.
 */
#include "tests/ui/support/testpage.h"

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

} // namespace zr::test
