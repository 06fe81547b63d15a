// The logo shown below the list: each pixel an enlarged black or white square.
#include "AppTestSupport.h"
#include "app/MainFrame.h"
#include "app/TelvaneApp.h"
#include "app/views/LogoPicture.h"
#include "app/views/TelvaneView.h"

#include <QLabel>

namespace {

// A 3 x 2 logo: the top left and bottom right pixels set.
CLogo SmallLogo() {
    CLogo logo;
    logo.m_strType = "Operator logo";
    logo.m_nWidth = 3;
    logo.m_nHeight = 2;
    logo.m_pixels = {1, 0, 0, 0, 0, 1};
    return logo;
}

TEST(LogoPicture, EachPixelIsAScaledSquare) {
    const QImage image = LogoImage(SmallLogo(), 4);
    ASSERT_EQ(image.size(), QSize(12, 8));
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 3), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(4, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(11, 7), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(8, 3), qRgb(255, 255, 255));
    EXPECT_TRUE(LogoImage(CLogo{}, 4).isNull());
}

TEST(LogoPicture, TheListPaneShowsTheLogoOfALogoNodeOnly) {
    InTempDir cwd;
    CTelvaneApp app;
    ASSERT_TRUE(app.InitInstance({QStringLiteral("telvane")}));
    CTelvaneView* view = app.MainFrame()->ListView();
    view->Core().Data().m_OperatorLogo = SmallLogo();

    view->ShowNode("Operator", false);
    QLabel* picture = view->LogoPicture();
    ASSERT_FALSE(picture->isHidden());
    const QImage shown = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(3 * kLogoPictureScale, 2 * kLogoPictureScale));
    EXPECT_EQ(shown.pixel(1, 1), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(kLogoPictureScale + 1, 1), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(3 * kLogoPictureScale - 1, 2 * kLogoPictureScale - 1), qRgb(0, 0, 0));

    view->ShowNode("SIM", false);
    EXPECT_TRUE(picture->isHidden());
    view->ShowNode("Startup", false);
    EXPECT_TRUE(picture->isHidden()) << "no startup logo was read";
}

} // namespace
