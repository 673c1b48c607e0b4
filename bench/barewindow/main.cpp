// The start-up benchmark's peer: a bare Qt window with the tool's title and size, and the
// same paint probe. Whatever the tool takes beyond this is the tool's own start-up cost.
#include "host/appidentity.h"
#include "host/paintprobe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(zr::host::kWindowTitle));
    window.resize(1200, 680);
    zr::host::PaintProbe::installIfAsked(window);
    window.show();
    return app.exec();
}
