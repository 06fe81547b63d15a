// ReadPhonebook through the real binding on libgammu's dummy phone.
#include "ReaderHarness.h"
#include "features/phonebook.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

struct Row {
    int location;
    std::string number, name, dateTime;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& row) {
    return out << row.location << " [" << row.number << "] [" << row.name << "] [" << row.dateTime
               << "]";
}

TEST(PhonebookOnDummyPhone, EveryMemoryListsItsEntries) {
    struct Case {
        const char* node;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"Phone Memory", {{1, "5550101", "Ann", ""}, {3, "5550103", "Doe, John", ""}}},
        {"SIM",
         {{1, "5550201", "Sim One", ""}, {5, "5550205", "Sim Five", ""}, {9, "", "Sim Nine", ""}}},
        {"Own", {{1, "5550301", "My number", ""}}},
        {"Dialed",
         {{1, "5550401", "", "Tue Mar 12 10:15:00 2024"},
          {2, "5550402", "Bob", "Wed Mar 13 11:16:00 2024"}}},
        {"Received", {{4, "5550501", "", "Thu Mar 14 12:17:00 2024"}}},
        {"Missing", {{7, "5550601", "", "Fri Mar 15 13:18:00 2024"}}},
    };
    DummyPhoneHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        RecordArray<CPhoneBook> records;
        ReadPhonebook(h.ctx, c.node, records);
        std::vector<Row> rows;
        for (const auto& r : records) {
            EXPECT_EQ(r->m_strMemory, c.node);
            rows.push_back({r->m_nLocation, r->m_strNumber, r->m_strName, r->m_strDateTime});
        }
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(h.status.LastMessage(), "Ready");
        EXPECT_EQ(h.status.progress.back(), (RecordingStatus::Progress{-1, -1}));
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
        EXPECT_FALSE(h.phone.IsConnected());
    }
}

} // namespace
