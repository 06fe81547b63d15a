// ReadInformation through the real binding on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/information.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

TEST(InformationOnDummyPhone, TheLibrarysIdentificationTextsFillTheRecord) {
    DummyPhoneHarness h;
    CInformation info;
    ReadInformation(h.ctx, info);
    // The model table has no row for the dummy phone's code.
    EXPECT_EQ(info.m_strModel, "Gammu (Dummy)");
    EXPECT_EQ(info.m_strFirmware, std::string(GAMMU_VERSION) + " EN CS");
    EXPECT_EQ(info.m_strFirmwareDate, "20150101");
    EXPECT_EQ(info.m_strHardware, "FOO DUMMY BAR");
    EXPECT_EQ(info.m_strIMEI, "999999999999999");
    EXPECT_EQ(info.m_strOriginalIMEI, "666666666666666");
    EXPECT_EQ(info.m_strManufactured, "April");
    EXPECT_EQ(info.m_strProductCode, "DUMMY-001");
    EXPECT_EQ(info.m_strSIMIMSI, "994299429942994");
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

} // namespace
