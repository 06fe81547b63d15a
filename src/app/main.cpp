// The telvane executable: the Qt application and the one CTelvaneApp.
#include "app/TelvaneApp.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

namespace {
constexpr const char* kUsage =
    "Usage: telvane [FILE]\n"
    "The Telvane window: a desktop explorer for mobile phones on a serial link.\n"
    "\n"
    "  -h, --help     this text\n"
    "  -V, --version  the version\n"
    "\n"
    "telvane-cli does the same from the command line; see telvane(1) and telvane-cli(1).\n";

// --help and --version are answered before Qt looks for a display.
bool AnswersAnOption(int argc, char* argv[], int& status) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            status = std::fputs(kUsage, stdout) < 0 ? 1 : 0;
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-V") == 0) {
            status = std::fputs("telvane " TELVANE_VERSION "\n", stdout) < 0 ? 1 : 0;
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char* argv[]) {
    if (int status = 0; AnswersAnOption(argc, argv, status))
        return status;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Telvane"));
    QApplication::setDesktopFileName(QStringLiteral("telvane"));
    CTelvaneApp theApp;
    if (!theApp.InitInstance(QApplication::arguments()))
        return 1;
    return QApplication::exec();
}
