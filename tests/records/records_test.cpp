// Record defaults.
#include "records/Records.h"

#include <gtest/gtest.h>

TEST(Records, DefaultsAreZeroAndEmptyExceptTheMemoryName) {
    const CPhoneBook entry;
    EXPECT_EQ(entry.m_nLocation, 0);
    EXPECT_EQ(entry.m_strMemory, "?");
    EXPECT_TRUE(entry.m_strName.empty() && entry.m_strNumber.empty() &&
                entry.m_strDateTime.empty());
    EXPECT_EQ(CSMS().m_nLocation, 0);
    EXPECT_TRUE(CSMS().m_strText.empty());
    EXPECT_TRUE(CInformation().m_strModel.empty());
}
