// The telvane executable: the Qt application and the one CTelvaneApp.
#include "app/TelvaneApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    QApplication::setDesktopFileName(QStringLiteral("telvane"));
    CTelvaneApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
