// The user guide's lookup and its opening in the desktop's browser.
#include "app/UserGuide.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {
constexpr const char* kGuideInShare = "/../share/telvane/help/index.html";
constexpr const char* kGuideInData = "/telvane/help/index.html";

std::string PathLines(const QStringList& paths) {
    std::string lines;
    for (const QString& path : paths)
        lines += "\n" + QDir::toNativeSeparators(path).toStdString();
    return lines;
}
} // namespace

QStringList UserGuidePaths() {
    QStringList paths{
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1String(kGuideInShare)),
        QStringLiteral(TELVANE_GUIDE_INSTALLED)};
    // A package's prefix may differ from the one configured here: the desktop's data folders.
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        paths.append(QDir::cleanPath(data + QLatin1String(kGuideInData)));
    paths.removeDuplicates();
    return paths;
}

void OpenUserGuide(const QStringList& paths, IPrompts& prompts) {
    for (const QString& path : paths) {
        if (!QFileInfo(path).isFile())
            continue;
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            prompts.MessageBox("The user guide could not be opened in a browser. It is at" +
                                   PathLines({path}),
                               MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    prompts.MessageBox("The user guide of Telvane was not found. It was looked for at" +
                           PathLines(paths),
                       MessageButtons::Ok, MessageIcon::Warning);
}
