// ReadPhonebook against the scripted phone: memory selection, the reading loop, records, errors.
#include "ReaderHarness.h"
#include "features/phonebook.h"

#include <cstring>
#include <gmock/gmock.h>
#include <map>
#include <optional>
#include <set>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

GSM_DateTime Date(int year, int month, int day, int hour, int minute, int second) {
    GSM_DateTime dt;
    std::memset(&dt, 0, sizeof dt);
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    dt.Second = second;
    dt.Timezone = 7200;
    return dt;
}

void AddDate(GSM_MemoryEntry* entry, const GSM_DateTime& dt) {
    GSM_SubMemoryEntry& sub = entry->Entries[entry->EntriesNum++];
    std::memset(&sub, 0, sizeof sub);
    sub.EntryType = PBK_Date;
    sub.Date = dt;
}

struct PhonebookTest : ::testing::Test {
    ScriptedHarness h;
    RecordArray<CPhoneBook> records;
    std::vector<int> askedLocations;
    std::vector<GSM_MemoryType> askedMemories;

    // A memory whose entries sit at the given locations (name "Name<n>", number "<n>"); every
    // other location is empty.
    void PhoneHolds(std::set<int> locations) {
        h.phone.getMemory = [this, locations](GSM_MemoryEntry* entry) {
            askedLocations.push_back(entry->Location);
            askedMemories.push_back(entry->MemoryType);
            if (!locations.count(entry->Location))
                return ERR_EMPTY;
            AddTextEntry(entry, PBK_Text_Name, "Name" + std::to_string(entry->Location));
            AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
            return ERR_NONE;
        };
    }
    void StatusReports(int used, int free) {
        h.phone.getMemoryStatus = [used, free](GSM_MemoryStatus* status) {
            status->MemoryUsed = used;
            status->MemoryFree = free;
            return ERR_NONE;
        };
    }
    // The same memory walked by the driver: each request gives the entry after entry->Location
    // (the first on start), ERR_EMPTY past the last.
    std::vector<std::string> walkRequests; // "start" or "after <n>"
    void PhoneWalks(std::set<int> locations) {
        h.phone.getNextMemory = [this, locations](GSM_MemoryEntry* entry, bool start) {
            walkRequests.push_back(start ? "start" : "after " + std::to_string(entry->Location));
            const auto next = locations.upper_bound(start ? 0 : entry->Location);
            if (next == locations.end())
                return ERR_EMPTY;
            entry->Location = *next;
            AddTextEntry(entry, PBK_Text_Name, "Name" + std::to_string(*next));
            AddTextEntry(entry, PBK_Number_General, std::to_string(*next));
            return ERR_NONE;
        };
    }
    std::vector<int> Locations() const {
        std::vector<int> out;
        for (const auto& r : records)
            out.push_back(r->m_nLocation);
        return out;
    }
    std::vector<std::string> ProgressEvents() const {
        std::vector<std::string> out;
        for (const auto& p : h.status.progress)
            if (p.range == -1 && p.position >= 0)
                out.push_back(std::to_string(p.position));
        return out;
    }
};

TEST_F(PhonebookTest, NodeNamesSelectTheirMemoryAndWhetherItsStatusIsAsked) {
    struct Row {
        const char* node;
        GSM_MemoryType memory;
        bool asksStatus;
    };
    const Row rows[] = {
        {"Phone Memory", MEM_ME, true}, {"SIM", MEM_SM, true},      {"Own", MEM_ON, true},
        {"Dialed", MEM_DC, true},       {"Received", MEM_RC, true}, {"Missing", MEM_MC, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.node);
        ScriptedHarness harness;
        GSM_MemoryType statusMemory = MEM_INVALID;
        harness.phone.getMemoryStatus = [&](GSM_MemoryStatus* status) {
            statusMemory = status->MemoryType;
            status->MemoryUsed = 1;
            status->MemoryFree = 9;
            return ERR_NONE;
        };
        std::set<GSM_MemoryType> memories;
        harness.phone.getMemory = [&](GSM_MemoryEntry* entry) {
            memories.insert(entry->MemoryType);
            AddTextEntry(entry, PBK_Text_Name, "x");
            return ERR_NONE;
        };
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, row.node, out);
        EXPECT_EQ(harness.phone.CountCalls("GetMemoryStatus"), row.asksStatus ? 1 : 0);
        if (row.asksStatus) {
            EXPECT_EQ(statusMemory, row.memory);
        }
        EXPECT_THAT(memories, ElementsAre(row.memory));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.front()->m_strMemory, row.node);
        EXPECT_EQ(harness.status.LastMessage(), "Ready");
    }
}

TEST_F(PhonebookTest, AnUnknownNodeShowsAMessageAndTouchesNothing) {
    for (const char* node : {"Phonebook", "sim", "", "SIM "}) {
        SCOPED_TRACE(node);
        ScriptedHarness harness;
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, node, out);
        ASSERT_EQ(harness.prompts.boxes.size(), 1u);
        EXPECT_EQ(harness.prompts.boxes[0].text, "Phonebook error: Unknown memory type.");
        EXPECT_EQ(harness.prompts.boxes[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(harness.prompts.boxes[0].icon, MessageIcon::None);
        EXPECT_THAT(harness.phone.calls, IsEmpty());
        EXPECT_THAT(harness.status.events, IsEmpty());
        EXPECT_THAT(out, IsEmpty());
    }
}

TEST_F(PhonebookTest, SimWithNothingUsedReadsNoLocation) {
    StatusReports(0, 250);
    PhoneHolds({});
    ReadPhonebook(h.ctx, "SIM", records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_THAT(askedLocations, IsEmpty());
    EXPECT_EQ(h.status.events, ReadyEvents({"M Reading..."}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
}

TEST_F(PhonebookTest, EntriesAfterGapsAreFoundAndTheReadStopsAtTheUsedCount) {
    StatusReports(3, 7);
    PhoneHolds({1, 5, 9});
    ReadPhonebook(h.ctx, "SIM", records);
    EXPECT_THAT(Locations(), ElementsAre(1, 5, 9));
    EXPECT_THAT(askedLocations, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 9));
    EXPECT_THAT(ProgressEvents(),
                ElementsAre("10", "20", "30", "40", "50", "60", "70", "80", "90"));
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

// libgammu 1.42 over AT leaves the result of an unsolicited code read with an empty
// location's reply (ERR_NONE, no fields): such a location is empty, so the entries after it are
// still read up to the used count.
TEST_F(PhonebookTest, AnEntryWithoutFieldsIsAnEmptyLocation) {
    StatusReports(2, 8);
    h.phone.getMemory = [this](GSM_MemoryEntry* entry) {
        askedLocations.push_back(entry->Location);
        if (entry->Location != 1 && entry->Location != 4)
            return ERR_NONE; // EntriesNum stays 0
        AddTextEntry(entry, PBK_Text_Name, "Name" + std::to_string(entry->Location));
        AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
        return ERR_NONE;
    };
    ReadPhonebook(h.ctx, "SIM", records);
    EXPECT_THAT(Locations(), ElementsAre(1, 4));
    EXPECT_THAT(askedLocations, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST_F(PhonebookTest, ProgressIsTheTruncatedShareOfTheLocationsToRead) {
    // "Own" with one used location of three: 1 of 3 is 33.
    StatusReports(1, 2);
    PhoneHolds({1});
    ReadPhonebook(h.ctx, "Own", records);
    EXPECT_THAT(ProgressEvents(), ElementsAre("33"));
    EXPECT_EQ(h.status.events, ReadyEvents({"M Reading...", "P 33 -1"}));

    // A call register reads 100 locations: location 37 gives 37.
    ScriptedHarness dialed;
    dialed.phone.getMemory = [](GSM_MemoryEntry*) { return ERR_EMPTY; };
    RecordArray<CPhoneBook> out;
    ReadPhonebook(dialed.ctx, "Dialed", out);
    ASSERT_EQ(dialed.status.progress.size(), 1u + 100u + 1u);
    EXPECT_EQ(dialed.status.progress[37], (RecordingStatus::Progress{37, -1}));
    EXPECT_EQ(dialed.status.progress[100], (RecordingStatus::Progress{100, -1}));
}

TEST_F(PhonebookTest, ACallRegisterReadsAllHundredLocationsInOrder) {
    const std::set<int> held{2, 3, 11, 12, 13, 40, 41, 77, 99, 100};
    PhoneHolds(held);
    ReadPhonebook(h.ctx, "Dialed", records);
    EXPECT_EQ(askedLocations.size(), 100u);
    EXPECT_EQ(askedLocations.back(), 100);
    EXPECT_THAT(Locations(), ElementsAreArray(std::vector<int>(held.begin(), held.end())));
    for (const auto& r : records) {
        EXPECT_EQ(r->m_strMemory, "Dialed");
        EXPECT_EQ(r->m_strName, "Name" + std::to_string(r->m_nLocation));
        EXPECT_EQ(r->m_strNumber, std::to_string(r->m_nLocation));
    }
    EXPECT_EQ(h.phone.CountCalls("GetMemoryStatus"), 1) << "asked, and not given";
    EXPECT_EQ(h.phone.CountCalls("GetNextMemory"), 0) << "registers are read by location";
}

TEST_F(PhonebookTest, PhoneMemoryUsesTheReportedStatusOrElseAHundredLocations) {
    StatusReports(2, 498);
    PhoneHolds({150, 400});
    ReadPhonebook(h.ctx, "Phone Memory", records);
    EXPECT_THAT(Locations(), ElementsAre(150, 400));
    EXPECT_EQ(askedLocations.back(), 400);
    EXPECT_EQ(h.status.LastMessage(), "Ready");

    // A phone without a status for its own memory: quietly 100 locations.
    ScriptedHarness noStatus;
    noStatus.phone.getMemoryStatus = [](GSM_MemoryStatus*) { return ERR_NOTSUPPORTED; };
    int asked = 0;
    noStatus.phone.getMemory = [&asked](GSM_MemoryEntry*) {
        ++asked;
        return ERR_EMPTY;
    };
    RecordArray<CPhoneBook> out;
    ReadPhonebook(noStatus.ctx, "Phone Memory", out);
    EXPECT_EQ(asked, 100);
    EXPECT_THAT(noStatus.BoxTexts(), IsEmpty());
    EXPECT_EQ(noStatus.status.LastMessage(), "Ready");
}

TEST_F(PhonebookTest, SubEntriesFillTheirFieldsAndOtherKindsAreIgnored) {
    const GSM_DateTime called = Date(2024, 3, 12, 10, 15, 0);
    h.phone.getMemory = [&](GSM_MemoryEntry* entry) {
        switch (entry->Location) {
        case 1: // only a mobile number, and a trailing caller group
            AddTextEntry(entry, PBK_Text_Name, "Mobile only");
            AddTextEntry(entry, PBK_Number_Mobile, "0700");
            entry->Entries[entry->EntriesNum].EntryType = PBK_Caller_Group;
            entry->Entries[entry->EntriesNum++].Number = 3;
            return ERR_NONE;
        case 2: // later sub-entries of a kind overwrite earlier ones
            AddTextEntry(entry, PBK_Number_General, "111");
            AddTextEntry(entry, PBK_Text_Name, "First");
            AddTextEntry(entry, PBK_Text_Email, "a@b.c");
            AddTextEntry(entry, PBK_Number_General, "222");
            AddTextEntry(entry, PBK_Text_Name, "Second");
            return ERR_NONE;
        case 3: // a call register entry
            AddTextEntry(entry, PBK_Number_General, "333");
            AddDate(entry, called);
            return ERR_NONE;
        case 4: // no sub-entries: no record
            return ERR_NONE;
        case 5: // first and last name: the library's composed name
            AddTextEntry(entry, PBK_Text_FirstName, "John");
            AddTextEntry(entry, PBK_Text_LastName, "Doe");
            return ERR_NONE;
        case 6: // a name beats first and last names
            AddTextEntry(entry, PBK_Text_LastName, "Doe");
            AddTextEntry(entry, PBK_Text_Name, "Johnny");
            AddTextEntry(entry, PBK_Text_FirstName, "John");
            return ERR_NONE;
        default:
            return ERR_EMPTY;
        }
    };
    ReadPhonebook(h.ctx, "Received", records);
    ASSERT_THAT(Locations(), ElementsAre(1, 2, 3, 5, 6));
    struct Expected {
        std::string number, name, dateTime;
    };
    const Expected expected[] = {
        {"", "Mobile only", ""},
        {"222", "Second", ""},
        {"333", "", "2024-03-12 10:15:00"}, // asked without the time zone
        {"", "Doe, John", ""},
        {"", "Johnny", ""},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(records[i]->m_nLocation);
        EXPECT_EQ(records[i]->m_strMemory, "Received");
        EXPECT_EQ(records[i]->m_strNumber, expected[i].number);
        EXPECT_EQ(records[i]->m_strName, expected[i].name);
        EXPECT_EQ(records[i]->m_strDateTime, expected[i].dateTime);
    }
}

TEST_F(PhonebookTest, ARefusedMemoryStatusEndsWithQueryFailed) {
    for (const char* node : {"SIM", "Own"}) {
        SCOPED_TRACE(node);
        ScriptedHarness harness;
        harness.phone.getMemoryStatus = [](GSM_MemoryStatus*) { return ERR_TIMEOUT; };
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, node, out);
        EXPECT_EQ(harness.status.events, FailedEvents({"M Reading..."}));
        EXPECT_THAT(harness.BoxTexts(), ElementsAre(harness.BoxFor(ERR_TIMEOUT)));
        EXPECT_EQ(harness.phone.CountCalls("GetMemory"), 0);
        EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
        EXPECT_FALSE(harness.phone.IsConnected());
    }
}

TEST_F(PhonebookTest, AReadErrorKeepsTheEntriesReadBefore) {
    // A phone memory without a status, smaller than 100 locations, answers "invalid location"
    // past its end.
    h.phone.getMemory = [](GSM_MemoryEntry* entry) {
        if (entry->Location > 3)
            return ERR_INVALIDLOCATION;
        AddTextEntry(entry, PBK_Text_Name, "n");
        return entry->Location == 2 ? ERR_EMPTY : ERR_NONE;
    };
    ReadPhonebook(h.ctx, "Phone Memory", records);
    EXPECT_THAT(Locations(), ElementsAre(1, 3));
    EXPECT_EQ(h.status.events, FailedEvents({"M Reading...", "P 1 -1", "P 2 -1", "P 3 -1"}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_INVALIDLOCATION)));
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 4);
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
    EXPECT_EQ(g_lastPhoneResult, ERR_INVALIDLOCATION);
}

TEST_F(PhonebookTest, ACallRegisterEndsQuietlyAtItsLastLocation) {
    struct Row {
        const char* node;
        std::optional<std::pair<int, int>> status; // used, free; none: not given
        int size;                                  // past it: "invalid location"
        std::set<int> held;
        std::vector<int> asked;
    };
    const Row rows[] = {
        // The size the phone reports bounds the read; it ends at the used count.
        {"Dialed", std::pair{3, 7}, 10, {1, 2, 6}, {1, 2, 3, 4, 5, 6}},
        {"Received", std::pair{0, 10}, 10, {}, {}},
        // Without a size, "invalid location" past the last entry read ends the list.
        {"Missing", std::nullopt, 4, {1, 3}, {1, 2, 3, 4, 5}},
        {"Missing", std::nullopt, 0, {}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.node) + " of " + std::to_string(row.size));
        ScriptedHarness harness;
        if (row.status)
            harness.phone.getMemoryStatus = [&row](GSM_MemoryStatus* status) {
                status->MemoryUsed = row.status->first;
                status->MemoryFree = row.status->second;
                return ERR_NONE;
            };
        std::vector<int> asked;
        harness.phone.getMemory = [&](GSM_MemoryEntry* entry) {
            asked.push_back(entry->Location);
            if (entry->Location > row.size)
                return ERR_INVALIDLOCATION;
            if (!row.held.count(entry->Location))
                return ERR_EMPTY;
            AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
            return ERR_NONE;
        };
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, row.node, out);
        std::vector<int> listed;
        for (const auto& r : out)
            listed.push_back(r->m_nLocation);
        EXPECT_THAT(listed, ElementsAreArray(std::vector<int>(row.held.begin(), row.held.end())));
        EXPECT_EQ(asked, row.asked);
        EXPECT_THAT(harness.BoxTexts(), IsEmpty());
        EXPECT_EQ(harness.status.LastMessage(), "Ready");
        EXPECT_EQ(harness.phone.CountCalls("TerminateConnection"), 1);
    }
}

TEST_F(PhonebookTest, ADriverThatWalksTheMemoryGivesTheSameRowsAndProgress) {
    StatusReports(3, 7);
    PhoneWalks({2, 5, 9});
    ReadPhonebook(h.ctx, "SIM", records);
    EXPECT_THAT(Locations(), ElementsAre(2, 5, 9));
    for (const auto& r : records) {
        EXPECT_EQ(r->m_strMemory, "SIM");
        EXPECT_EQ(r->m_strName, "Name" + std::to_string(r->m_nLocation));
        EXPECT_EQ(r->m_strNumber, std::to_string(r->m_nLocation));
    }
    EXPECT_THAT(walkRequests, ElementsAre("start", "after 2", "after 5"))
        << "nothing asked once the used count is found";
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 0);
    EXPECT_EQ(h.status.events, ReadyEvents({"M Reading...", "P 20 -1", "P 50 -1", "P 90 -1"}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
}

TEST_F(PhonebookTest, AWalkWithoutAStatusGoesOnUntilTheDriverHasNoMore) {
    // "Phone Memory" without a status: progress against 100 locations, held past them.
    h.phone.getMemoryStatus = [](GSM_MemoryStatus*) { return ERR_NOTSUPPORTED; };
    PhoneWalks({7, 150});
    ReadPhonebook(h.ctx, "Phone Memory", records);
    EXPECT_THAT(Locations(), ElementsAre(7, 150));
    EXPECT_THAT(walkRequests, ElementsAre("start", "after 7", "after 150"));
    EXPECT_EQ(h.status.events, ReadyEvents({"M Reading...", "P 7 -1", "P 100 -1"}));
}

TEST_F(PhonebookTest, ADriverWithoutAWalkIsReadLocationByLocation) {
    for (const GSM_Error refusal : {ERR_NOTSUPPORTED, ERR_NOTIMPLEMENTED}) {
        SCOPED_TRACE(refusal);
        ScriptedHarness harness;
        harness.phone.getMemoryStatus = [](GSM_MemoryStatus* status) {
            status->MemoryUsed = 2;
            status->MemoryFree = 3;
            return ERR_NONE;
        };
        harness.phone.getNextMemory = [refusal](GSM_MemoryEntry*, bool) { return refusal; };
        std::vector<int> asked;
        harness.phone.getMemory = [&asked](GSM_MemoryEntry* entry) {
            asked.push_back(entry->Location);
            if (entry->Location != 1 && entry->Location != 4)
                return ERR_EMPTY;
            AddTextEntry(entry, PBK_Number_General, "1");
            return ERR_NONE;
        };
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, "Own", out);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[1]->m_nLocation, 4);
        EXPECT_THAT(asked, ElementsAre(1, 2, 3, 4));
        EXPECT_EQ(harness.phone.CountCalls("GetNextMemory"), 1);
        EXPECT_THAT(harness.BoxTexts(), IsEmpty());
        EXPECT_EQ(harness.status.events,
                  ReadyEvents({"M Reading...", "P 20 -1", "P 40 -1", "P 60 -1", "P 80 -1"}));
    }
}

TEST_F(PhonebookTest, AWalkThatFailsKeepsTheEntriesFoundBefore) {
    struct Row {
        const char* what;
        GSM_Error second; // the answer after location 3
        int secondLocation;
        GSM_Error shown;
    };
    const Row rows[] = {
        {"an error", ERR_UNKNOWN, 8, ERR_UNKNOWN},
        {"not supported once walking", ERR_NOTSUPPORTED, 8, ERR_NOTSUPPORTED},
        {"a driver that does not move on", ERR_NONE, 3, ERR_UNKNOWNRESPONSE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScriptedHarness harness;
        harness.phone.getNextMemory = [&row](GSM_MemoryEntry* entry, bool start) {
            entry->Location = start ? 3 : row.secondLocation;
            AddTextEntry(entry, PBK_Number_General, "5");
            return start ? ERR_NONE : row.second;
        };
        RecordArray<CPhoneBook> out;
        ReadPhonebook(harness.ctx, "Phone Memory", out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0]->m_nLocation, 3);
        EXPECT_THAT(harness.BoxTexts(), ElementsAre(harness.BoxFor(row.shown)));
        EXPECT_EQ(harness.status.events, FailedEvents({"M Reading...", "P 3 -1"}));
        EXPECT_EQ(harness.phone.CountCalls("GetNextMemory"), 2);
        EXPECT_EQ(harness.phone.CountCalls("GetMemory"), 0);
        EXPECT_FALSE(harness.phone.IsConnected());
    }
}

} // namespace
