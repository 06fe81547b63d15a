// The user guide: F1, Shift+F1 and Help > Help Topics ask the desktop to open the build tree's
// copy; a guide that is nowhere is told with the places looked at.
#include "AppTestSupport.h"
#include "app/TelvaneApp.h"
#include "app/UserGuide.h"
#include "app/views/LeftView.h"
#include "support/Recorders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>
#include <QUrl>

// Stands in for the desktop's browser: records each file URL it is asked to open.
class UrlRecorder : public QObject {
    Q_OBJECT

public:
    UrlRecorder() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

namespace {
// The build tree's copy, beside the folder of the test programs (bin/).
const QString kBuildTreeGuide = QStringLiteral(TELVANE_BIN_DIR "/../share/telvane/help/index.html");

QUrl BuildTreeGuideUrl() {
    return QUrl::fromLocalFile(QDir::cleanPath(kBuildTreeGuide));
}

struct HelpGuide : ::testing::Test {
    InTempDir cwd;
    CTelvaneApp app;
    CMainFrame* frame = nullptr;
    UrlRecorder browser;

    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
        frame = app.MainFrame();
        QApplication::setActiveWindow(frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    QAction* MenuEntry(const QString& menuTitle, const QString& entry) {
        for (QAction* menu : frame->menuBar()->actions())
            if (menu->text() == menuTitle && menu->menu())
                for (QAction* action : menu->menu()->actions())
                    if (action->text() == entry)
                        return action;
        return nullptr;
    }
};
} // namespace

TEST_F(HelpGuide, TheBuildTreeHoldsTheGuideWithItsStyleSheet) {
    QFile guide(kBuildTreeGuide);
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << kBuildTreeGuide.toStdString();
    EXPECT_TRUE(guide.readAll().contains("<title>Telvane User Guide</title>"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(TELVANE_BIN_DIR "/../share/telvane/help/guide.css")));
    EXPECT_EQ(UserGuidePaths().value(0), QDir::cleanPath(kBuildTreeGuide));
}

TEST_F(HelpGuide, TheGuideIsLookedForBesideTheProgramThenInTheDesktopsDataFolders) {
    ScopedEnv home("XDG_DATA_HOME", "/home/kate/.local/share");
    ScopedEnv dirs("XDG_DATA_DIRS", "/opt/data:/srv/share/");
    const QStringList paths = UserGuidePaths();
    ASSERT_GE(paths.size(), 4);
    EXPECT_EQ(paths.first(), QDir::cleanPath(kBuildTreeGuide));
    EXPECT_EQ(paths.mid(paths.size() - 3),
              (QStringList{QStringLiteral("/home/kate/.local/share/telvane/help/index.html"),
                           QStringLiteral("/opt/data/telvane/help/index.html"),
                           QStringLiteral("/srv/share/telvane/help/index.html")}));
}

TEST_F(HelpGuide, F1AndHelpTopicsOpenTheGuideInTheBrowser) {
    QTest::keyClick(frame->LeftView()->Tree(), Qt::Key_F1);
    ASSERT_EQ(browser.urls, QList<QUrl>{BuildTreeGuideUrl()});

    QAction* topics = MenuEntry(QStringLiteral("&Help"), QStringLiteral("&Help Topics"));
    ASSERT_NE(topics, nullptr);
    ASSERT_TRUE(topics->isEnabled());
    topics->trigger();
    EXPECT_EQ(browser.urls, (QList<QUrl>{BuildTreeGuideUrl(), BuildTreeGuideUrl()}));

    QTest::keyClick(frame->LeftView()->Tree(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(browser.urls.size(), 3);
    EXPECT_EQ(browser.urls.value(2), BuildTreeGuideUrl());
}

TEST_F(HelpGuide, TheFirstGuideFoundIsOpenedAndNoneFoundIsToldWithWhereItWasLookedFor) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.Path());
    const QString missing = folder + QStringLiteral("/missing/index.html");
    const QString present = folder + QStringLiteral("/index.html");
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A folder of that name is no guide either.
    ASSERT_TRUE(QDir(folder).mkpath(QStringLiteral("folder.html")));
    const QString notAFile = folder + QStringLiteral("/folder.html");

    ScriptedPrompts prompts;
    OpenUserGuide({missing, notAFile, present}, prompts);
    EXPECT_EQ(browser.urls, QList<QUrl>{QUrl::fromLocalFile(present)});
    EXPECT_TRUE(prompts.boxes.empty());

    OpenUserGuide({missing, notAFile}, prompts);
    EXPECT_EQ(browser.urls.size(), 1);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              "The user guide of Telvane was not found. It was looked for at\n" +
                  missing.toStdString() + "\n" + notAFile.toStdString());
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::Warning);
}

#include "user_guide_test.moc"
