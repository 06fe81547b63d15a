// The window's start-up as main.cpp does it, on the probe's application object
// (FirstPaintProbe.h).
#include "FirstPaintProbe.h"
#include "app/TelvaneApp.h"

int main(int argc, char* argv[]) {
    ProbeApplication application(argc, argv, NowNs());
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    QApplication::setDesktopFileName(QStringLiteral("telvane"));
    CTelvaneApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
