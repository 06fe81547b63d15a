// Starts the window on libgammu's dummy phone, reads a phonebook node and saves the screen.
// Usage: telvane-screenshot PHONE-FOLDER NODE OUTPUT.png  (run under an X server, e.g. Xvfb)
#include "app/TelvaneApp.h"
#include "app/views/LeftView.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PHONE-FOLDER NODE OUTPUT.png\n", argv[0]);
        return 2;
    }
    CTelvaneApp theApp;
    if (!theApp.InitInstance({QApplication::applicationFilePath()}))
        return 1;
    if (!theApp.Options().SetPort(argv[1]) || !theApp.Options().SetConnection("none")) {
        std::fprintf(stderr, "%s: the folder name must fit 15 characters\n", argv[0]);
        return 2;
    }
    CMainFrame* frame = theApp.MainFrame();
    const QString node = QString::fromLocal8Bit(argv[2]);
    const QString output = QString::fromLocal8Bit(argv[3]);
    int status = 1;
    QTimer::singleShot(300, [&] {
        const auto found =
            frame->LeftView()->Tree()->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            QApplication::exit(1);
            return;
        }
        CFeatureTreeCtrl* tree = frame->LeftView()->Tree();
        tree->SelectItemByClick(tree->Ref(found.first()), Qt::NoModifier);
        frame->Router().Execute(cmd::GetFromPhone);
        QTimer::singleShot(500, [&] {
            const QPixmap shot = frame->screen()->grabWindow(0);
            status = shot.save(output) ? 0 : 1;
            QApplication::exit(status);
        });
    });
    QApplication::exec();
    return status;
}
