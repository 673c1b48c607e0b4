// The start-up benchmark's second reference: the bare window with two lines of text in the
// tool's document font, one regular and one bold, Latin and Chinese. What it takes beyond the
// bare window is what drawing the page's fonts costs by itself, before any control of the tool.
#include "host/appidentity.h"
#include "ui/theme/documentfont.h"
#include "host/paintprobe.h"
#include "src/startupphases.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    // The same steps as the tool's, where it has them, so that each of the tool's has its floor.
    const zr::app::StartupPhases phases;
    phases.mark("loaded");
    QApplication app(argc, argv);
    phases.mark("application");
    app.setFont(zr::ui::documentFont());
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(zr::host::kWindowTitle));
    window.resize(1200, 680);
    auto* layout = new QVBoxLayout(&window);
    auto* regular = new QLabel(QStringLiteral("TrxMode TX ChipMode K3M DataRate 1M Channel 2402 MHz 导出配置文件 导出工程代码"));
    auto* bold = new QLabel(QStringLiteral("Configration List Chip Parameters 0123456789 导出配置文件"));
    QFont boldFont = zr::ui::documentFont();
    boldFont.setBold(true);
    bold->setFont(boldFont);
    layout->addWidget(regular);
    layout->addWidget(bold);
    layout->addStretch();
    phases.mark("page");
    zr::host::PaintProbe::installIfAsked(window);
    window.show();
    phases.mark("show");
    return app.exec();
}
