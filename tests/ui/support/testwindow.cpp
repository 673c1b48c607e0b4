/*
 * Assembles the window for a test and walks it through its tabs and languages. The page is made in
 * the initializer list because `actions` takes it by reference, and the window, as its parent,
 * deletes it. The translators are shared by all windows and outlive them, so a language set in one
 * test would otherwise carry over to the next.
 */
#include "tests/ui/support/testwindow.h"

#include <QCoreApplication>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace zr::test {

TestWindow::TestWindow()
    : page(new ui::HomePage(model, flows, &window)), actions(*page, documents, window, prompts)
{
    actions.setLanguageChoice(&language);
    window.setCentralWidget(page);
    window.resize(1200, 680);
    window.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    page->start();
}

TestWindow::~TestWindow()
{
    switchTo(ui::InterfaceLanguage::Chinese);
}

void TestWindow::showEachTab(const std::function<void(int index)>& atTab)
{
    QTabWidget* tabs = page->tabs();
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        if (i == ui::HomePage::kAddressTabIndex)
            page->addressTab();
        // Runs the events posted by the switch before `atTab` looks at the tab.
        QCoreApplication::processEvents();
        atTab(i);
    }
}

ui::InterfaceTranslators& TestWindow::translators()
{
    static ui::InterfaceTranslators shared;
    return shared;
}

void TestWindow::switchTo(ui::InterfaceLanguage language)
{
    translators().apply(language);
    // The change is posted to the application, which posts it on to each window.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

} // namespace zr::test
