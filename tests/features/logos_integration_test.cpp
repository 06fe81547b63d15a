// The logo reads and the write through the real binding on libgammu's dummy phone, which has no
// logos: the library's own text is shown and the read ends with "Query failed".
#include "ReaderHarness.h"
#include "features/logos.h"

#include <gmock/gmock.h>

using ::testing::ElementsAre;

namespace {

TEST(LogosOnDummyPhone, APhoneWithoutLogosAnswersWithTheLibrarysText) {
    for (auto read : {&ReadStartupLogo, &ReadOperatorLogo}) {
        DummyPhoneHarness h;
        CLogo logo;
        read(h.ctx, logo);
        EXPECT_FALSE(logo.HasPicture());
        EXPECT_THAT(h.BoxTexts(),
                    ElementsAre("Functionality not implemented. You are welcome to help.\n"));
        EXPECT_EQ(h.status.LastMessage(), "Query failed");
    }
}

TEST(LogosOnDummyPhone, ASendTheLibraryRefusesIsNotDone) {
    DummyPhoneHarness h;
    TempDir dir;
    std::string nsl("FORM\x01\xFE"
                    "NSLD\x01\xF8",
                    12);
    WriteFileBytes(dir.File("a.nsl"), nsl + std::string(504, '\x01'));
    h.prompts.fileNames.push_back(dir.File("a.nsl"));
    ASSERT_TRUE(OpenLogoFile(h.ctx, h.view, "Startup"));
    SendLogo(h.ctx, h.view, "Startup");
    EXPECT_EQ(h.BoxTexts().back(), "Functionality not implemented. You are welcome to help.\n");
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_EQ(h.view.m_StartupLogo.m_strFile, dir.File("a.nsl")) << "the opened logo stays";
}

} // namespace
