// Shared main of the widget tests: one QApplication for the whole test binary, always on the
// offscreen platform, whatever the environment says: without a display the windows platform
// spins instead of failing, so a test run that missed it would hang. `-platform NAME` on the
// command line still shows the widgets elsewhere.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
