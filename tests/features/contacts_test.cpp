// Phonebook writes against the scripted phone: what is refused before anything is sent, where a
// new entry goes, the read-back and the delete question.
#include "ReaderHarness.h"
#include "features/SendToPhone.h"
#include "features/contacts.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A memory held in the test: locations to (name, number).
struct ContactsTest : ::testing::Test {
    ScriptedHarness h;
    std::map<int, std::pair<std::string, std::string>> held;
    int size = 10;
    std::vector<int> written; // locations SetMemory was called for
    // What the phone stores instead of what it is sent; empty: what it is sent.
    std::string storedName;

    ContactsTest() {
        h.phone.getMemoryStatus = [this](GSM_MemoryStatus* status) {
            status->MemoryUsed = static_cast<int>(held.size());
            status->MemoryFree = size - static_cast<int>(held.size());
            return ERR_NONE;
        };
        h.phone.getMemory = [this](GSM_MemoryEntry* entry) {
            const auto it = held.find(entry->Location);
            if (it == held.end())
                return ERR_EMPTY;
            AddTextEntry(entry, PBK_Text_Name, it->second.first);
            AddTextEntry(entry, PBK_Number_General, it->second.second);
            return ERR_NONE;
        };
        h.phone.setMemory = [this](GSM_MemoryEntry* entry) {
            written.push_back(entry->Location);
            std::string name, number;
            for (int i = 0; i < entry->EntriesNum; ++i) {
                const std::string text = h.phone.DecodeUnicode(entry->Entries[i].Text);
                (entry->Entries[i].EntryType == PBK_Text_Name ? name : number) = text;
            }
            held[entry->Location] = {storedName.empty() ? name : storedName, number};
            return ERR_NONE;
        };
        h.phone.deleteMemory = [this](GSM_MemoryEntry* entry) {
            held.erase(entry->Location);
            return ERR_NONE;
        };
    }
};

} // namespace

TEST(ContactRefusals, WhatAMemoryCannotHoldIsRefusedWithTheLimit) {
    struct Row {
        const char* node;
        std::string name;
        std::string number;
        const char* refusal; // nullptr: accepted
    };
    const std::string fourteenUmlauts = "\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB"
                                        "\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB\xC3\xAB";
    const Row rows[] = {
        {"SIM", "Alice", "+447700900101", nullptr},
        {"SIM", "", "*#06#", nullptr},
        {"SIM", "Pause", "0123p456w789", nullptr},
        {"SIM", fourteenUmlauts, "1", nullptr}, // characters, not bytes
        {"SIM", "Fifteen chars!!", "1",
         "The name is 15 characters long; a SIM entry holds at most 14."},
        {"Phone Memory", "Fifteen chars!!", "1", nullptr},
        {"Phone Memory", "Twenty-one characters", "1",
         "The name is 21 characters long; a Phone Memory entry holds at most 20."},
        {"SIM", "Alice", "", "The number is empty: an entry needs a number."},
        {"SIM", "Alice", "0770 090",
         "The number \"0770 090\" holds \" \": a number holds only the "
         "digits 0-9, * # p w, and + in front."},
        {"SIM", "Alice", "44+770",
         "The number \"44+770\" holds \"+\": a number holds only the "
         "digits 0-9, * # p w, and + in front."},
        {"SIM", "Alice", "+123456789012345678901",
         "The number is 22 characters long; a SIM entry holds at most 20."},
        {"Own", "Me", "1",
         "Entries of \"Own\" cannot be written: only \"Phone Memory\" and \"SIM\" can."},
        {"Dialed", "Mum", "1",
         "Entries of \"Dialed\" cannot be written: only \"Phone Memory\" and \"SIM\" can."},
    };
    for (const Row& row : rows) {
        const auto refusal = RefuseContact(row.node, row.name, row.number);
        if (row.refusal)
            EXPECT_EQ(refusal.value_or("accepted"), row.refusal) << row.node << " " << row.name;
        else
            EXPECT_FALSE(refusal) << *refusal;
    }
}

TEST_F(ContactsTest, ARefusedEntryNeverConnects) {
    EXPECT_EQ(WriteContact(h.ctx, {"SIM", 0, "Alice", "07 70"}), nullptr);
    EXPECT_THAT(h.phone.calls, IsEmpty());
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
}

TEST_F(ContactsTest, ANewEntryGoesToTheFirstEmptyLocationAndIsReadBack) {
    held = {{1, {"A", "1"}}, {2, {"B", "2"}}, {4, {"D", "4"}}};
    const auto row = WriteContact(h.ctx, {"SIM", 0, "Chloe", "+443"});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_nLocation, 3);
    EXPECT_EQ(row->m_strMemory, "SIM");
    EXPECT_EQ(row->m_strName, "Chloe");
    EXPECT_EQ(row->m_strNumber, "+443");
    EXPECT_THAT(written, ElementsAre(3));
    EXPECT_THAT(h.prompts.boxes, IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
    EXPECT_EQ(h.phone.calls.back(), "TerminateConnection");
}

TEST_F(ContactsTest, AFullMemoryIsReportedAndNothingIsWritten) {
    size = 2;
    held = {{1, {"A", "1"}}, {2, {"B", "2"}}};
    EXPECT_EQ(WriteContact(h.ctx, {"SIM", 0, "Chloe", "3"}), nullptr);
    EXPECT_THAT(written, IsEmpty());
    EXPECT_THAT(h.prompts.Texts(),
                ElementsAre("The SIM memory is full: all 2 locations hold an entry."));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

TEST_F(ContactsTest, AReadBackThatDiffersIsReportedWithBothValues) {
    held = {{2, {"Bob", "2"}}};
    storedName = "Bo";
    const auto row = WriteContact(h.ctx, {"SIM", 2, "Bobby", "2"});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_strName, "Bo"); // the row as the phone holds it
    EXPECT_THAT(h.prompts.Texts(),
                ElementsAre("SIM location 2 holds \"Bo\" (2) after the write of \"Bobby\" (2)."));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

TEST_F(ContactsTest, AFailedWriteShowsTheLibrarysText) {
    h.phone.setMemory = [](GSM_MemoryEntry*) { return ERR_FULL; };
    EXPECT_EQ(WriteContact(h.ctx, {"SIM", 5, "Eve", "5"}), nullptr);
    EXPECT_THAT(h.prompts.Texts(), ElementsAre(h.BoxFor(ERR_FULL)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 1) << "the entry's read before the write only";
}

TEST_F(ContactsTest, ALocationPastTheMemoryIsRefused) {
    EXPECT_EQ(WriteContact(h.ctx, {"SIM", 11, "Eve", "5"}), nullptr);
    EXPECT_THAT(written, IsEmpty());
    EXPECT_THAT(h.prompts.Texts(), ElementsAre("Location 11 is outside the SIM memory (1-10)."));
}

TEST_F(ContactsTest, DeleteNamesTheEntryAndOnlyYesDeletes) {
    held = {{3, {"Chloe", "+443"}}};
    h.prompts.answers = {MessageAnswer::No};
    EXPECT_FALSE(DeleteContact(h.ctx, "SIM", 3));
    EXPECT_EQ(h.phone.CountCalls("DeleteMemory"), 0);
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
    EXPECT_EQ(h.prompts.boxes[0].text, "Delete \"Chloe\" (+443) at SIM location 3 from the phone?");
    EXPECT_EQ(h.prompts.boxes[0].buttons, MessageButtons::YesNo);

    h.prompts.answers = {MessageAnswer::Yes};
    EXPECT_TRUE(DeleteContact(h.ctx, "SIM", 3));
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST_F(ContactsTest, DeleteOfAnEmptyLocationOrOneThatStaysIsReported) {
    EXPECT_FALSE(DeleteContact(h.ctx, "SIM", 4));
    EXPECT_THAT(h.prompts.Texts(), ElementsAre("SIM location 4 is empty: nothing was deleted."));
    EXPECT_EQ(h.phone.CountCalls("DeleteMemory"), 0);

    h.prompts.boxes.clear();
    EXPECT_FALSE(DeleteContact(h.ctx, "SIM", 11));
    EXPECT_THAT(h.prompts.Texts(), ElementsAre("Location 11 is outside the SIM memory (1-10)."));
    EXPECT_EQ(h.phone.CountCalls("DeleteMemory"), 0);

    held = {{4, {"Dan", "4"}}};
    h.prompts.boxes.clear();
    h.phone.deleteMemory = [](GSM_MemoryEntry*) { return ERR_NONE; }; // the phone keeps it
    EXPECT_FALSE(DeleteContact(h.ctx, "SIM", 4));
    EXPECT_EQ(h.prompts.Texts().back(), "SIM location 4 still holds \"Dan\" (4) after the delete.");
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}

namespace {
std::vector<std::string> Rows(const CTelvaneViewData& view, const std::string& node) {
    std::vector<std::string> rows;
    for (const auto& row : view.PhoneBook(node))
        rows.push_back(std::to_string(row->m_nLocation) + " " + row->m_strMemory + " " +
                       row->m_strName + " " + row->m_strNumber);
    return rows;
}

void AddRow(CTelvaneViewData& view, const std::string& node, int location, std::string name,
            std::string number) {
    auto row = std::make_unique<CPhoneBook>();
    row->m_nLocation = location;
    row->m_strMemory = node;
    row->m_strName = std::move(name);
    row->m_strNumber = std::move(number);
    view.PhoneBook(node).push_back(std::move(row));
}
} // namespace

TEST_F(ContactsTest, TheEntryDialogsWritesLeaveTheNodesRowsAsThePhoneHoldsThem) {
    held = {{1, {"A", "1"}}, {4, {"D", "4"}}};
    CTelvaneViewData view;
    AddRow(view, "SIM", 1, "A", "1");
    AddRow(view, "SIM", 4, "D", "4");
    AddRow(view, "Phone Memory", 2, "M", "9");

    // Cancelled: nothing sent.
    EditContactEntry(h.ctx, view, "SIM", 4);
    ASSERT_EQ(h.prompts.entryRequests.size(), 1u);
    EXPECT_EQ(h.prompts.entryRequests[0].name, "D");
    EXPECT_EQ(h.prompts.entryRequests[0].number, "4");
    EXPECT_EQ(h.prompts.entryRequests[0].nameLength, 14u);
    EXPECT_EQ(h.prompts.entryRequests[0].numberLength, 20u);
    EXPECT_THAT(h.phone.calls, IsEmpty());

    // A new entry: into the gap, its row between its neighbours.
    h.prompts.entries = {ContactDraft{"Bea", "+442"}};
    EditContactEntry(h.ctx, view, "SIM", 0);
    EXPECT_EQ(h.prompts.entryRequests[1].location, 0);
    EXPECT_EQ(h.prompts.entryRequests[1].name, "");
    EXPECT_THAT(written, ElementsAre(2));

    // The phone keeps another name than the one typed: the row shows the phone's.
    storedName = "Dan E";
    h.prompts.entries = {ContactDraft{"Dan Evans", "44"}};
    EditContactEntry(h.ctx, view, "SIM", 4);
    EXPECT_THAT(written, ElementsAre(2, 4));
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("1 SIM A 1", "2 SIM Bea +442", "4 SIM Dan E 44"));

    h.prompts.answers = {MessageAnswer::Yes};
    DeleteContactEntry(h.ctx, view, "SIM", 1);
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("2 SIM Bea +442", "4 SIM Dan E 44"));
    EXPECT_THAT(Rows(view, "Phone Memory"), ElementsAre("2 Phone Memory M 9"));
}

TEST_F(ContactsTest, AnEditKeepsWhatTheDialogDoesNotShow) {
    // Location 2 holds a mobile number and a note besides its name and number.
    h.phone.getMemory = [this](GSM_MemoryEntry* entry) {
        if (entry->Location != 2)
            return ERR_EMPTY;
        if (written.empty()) {
            AddTextEntry(entry, PBK_Text_Name, "Bob");
            AddTextEntry(entry, PBK_Number_General, "2");
        } else {
            AddTextEntry(entry, PBK_Text_Name, "Bobby");
            AddTextEntry(entry, PBK_Number_General, "22");
        }
        AddTextEntry(entry, PBK_Number_Mobile, "+447700900222");
        AddTextEntry(entry, PBK_Text_Note, "Work");
        return ERR_NONE;
    };
    std::vector<std::pair<int, std::string>> sent;
    h.phone.setMemory = [&](GSM_MemoryEntry* entry) {
        written.push_back(entry->Location);
        for (int i = 0; i < entry->EntriesNum; ++i)
            sent.emplace_back(entry->Entries[i].EntryType,
                              h.phone.DecodeUnicode(entry->Entries[i].Text));
        return ERR_NONE;
    };
    ASSERT_NE(WriteContact(h.ctx, {"Phone Memory", 2, "Bobby", "22"}), nullptr);
    EXPECT_THAT(sent, ElementsAre(std::pair<int, std::string>{PBK_Text_Name, "Bobby"},
                                  std::pair<int, std::string>{PBK_Number_General, "22"},
                                  std::pair<int, std::string>{PBK_Number_Mobile, "+447700900222"},
                                  std::pair<int, std::string>{PBK_Text_Note, "Work"}));
    EXPECT_THAT(h.prompts.boxes, IsEmpty());
}

// The number the dialog shows is the one its row shows (the entry's last general number, none
// when it has only numbers of other kinds); that one is replaced, every other kept, and the
// read-back finds what was typed.
TEST_F(ContactsTest, AnEditReplacesTheNumberItsRowShowsAndNoOther) {
    using Sub = std::pair<int, std::string>;
    struct Case {
        const char* what;
        std::vector<Sub> held;
        ContactDraft typed;
        std::vector<Sub> sent;
    };
    const Case cases[] = {
        {"two general numbers",
         {{PBK_Text_Name, "Bob"}, {PBK_Number_General, "2"}, {PBK_Number_General, "3"}},
         {"Bob", "33"},
         {{PBK_Text_Name, "Bob"}, {PBK_Number_General, "2"}, {PBK_Number_General, "33"}}},
        {"a mobile number alone",
         {{PBK_Text_Name, "Bob"}, {PBK_Number_Mobile, "+447700900222"}},
         {"Bob", "0123"},
         {{PBK_Text_Name, "Bob"},
          {PBK_Number_Mobile, "+447700900222"},
          {PBK_Number_General, "0123"}}},
    };
    for (const Case& c : cases) {
        std::vector<Sub> stored = c.held;
        std::vector<Sub> sent;
        h.phone.getMemory = [&](GSM_MemoryEntry* entry) {
            if (entry->Location != 2)
                return ERR_EMPTY;
            for (const auto& [type, text] : stored)
                AddTextEntry(entry, static_cast<GSM_EntryType>(type), text);
            return ERR_NONE;
        };
        h.phone.setMemory = [&](GSM_MemoryEntry* entry) {
            sent.clear();
            for (int i = 0; i < entry->EntriesNum; ++i)
                sent.emplace_back(entry->Entries[i].EntryType,
                                  h.phone.DecodeUnicode(entry->Entries[i].Text));
            stored = sent;
            return ERR_NONE;
        };
        h.prompts.boxes.clear();
        const auto row = WriteContact(h.ctx, {"Phone Memory", 2, c.typed.name, c.typed.number});
        ASSERT_NE(row, nullptr) << c.what;
        EXPECT_EQ(row->m_strNumber, c.typed.number) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_THAT(h.prompts.boxes, IsEmpty()) << c.what;
    }
}

TEST_F(ContactsTest, ARowWhoseLocationTheDeleteFindsEmptyLeavesTheListAndANoKeepsIt) {
    held = {{4, {"D", "4"}}};
    CTelvaneViewData view;
    AddRow(view, "SIM", 2, "Gone", "2"); // emptied on the phone since the read
    AddRow(view, "SIM", 4, "D", "4");
    h.prompts.answers = {MessageAnswer::No};
    DeleteContactEntry(h.ctx, view, "SIM", 4);
    DeleteContactEntry(h.ctx, view, "SIM", 2);
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("4 SIM D 4"));
    EXPECT_EQ(h.prompts.Texts().back(), "SIM location 2 is empty: nothing was deleted.");
}

namespace {
// The writes under a cancel token, cancelled from within the phone's answers.
struct ContactsCancelTest : ContactsTest {
    CancelToken token;
    ContactsCancelTest() { h.link.SetCancelToken(&token); }
};
} // namespace

// The write and its read-back are one step: a cancel during the write lets the phone answer and
// the entry be read back, and the row shows it as the phone holds it.
TEST_F(ContactsCancelTest, ACancelDuringTheWriteReadsTheEntryBackAndShowsItAsWritten) {
    held = {{1, {"A", "1"}}};
    CTelvaneViewData view;
    AddRow(view, "SIM", 1, "A", "1");
    const auto write = h.phone.setMemory;
    h.phone.setMemory = [&](GSM_MemoryEntry* entry) {
        token.Cancel();
        return write(entry);
    };
    h.prompts.entries = {ContactDraft{"Bea", "+442"}};
    EditContactEntry(h.ctx, view, "SIM", 0);
    EXPECT_THAT(written, ElementsAre(2));
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("1 SIM A 1", "2 SIM Bea +442"));
    EXPECT_THAT(h.prompts.boxes, IsEmpty());
    const auto set = std::find(h.phone.calls.begin(), h.phone.calls.end(), "SetMemory");
    ASSERT_NE(set, h.phone.calls.end());
    EXPECT_EQ(*std::next(set), "GetMemory") << "the read-back";
    EXPECT_TRUE(token.Cancelled());
}

// A phone that stops answering during the cancel: the first timeout ends the wait, and the
// user is told what is known of the write.
TEST_F(ContactsCancelTest, ACancelThePhoneDoesNotAnswerSaysWhatIsKnownOfTheWrite) {
    struct Case {
        const char* name;
        bool silentWrite; // else silent read-back
        const char* box;
    };
    const Case cases[] = {
        {"the write", true,
         "Cancelled during the write of \"Bea\" (+442) to SIM location 2: whether the phone "
         "took it is not known."},
        {"the read-back", false,
         "The phone took the write of \"Bea\" (+442) to SIM location 2; its read-back was "
         "cancelled."},
    };
    for (const Case& c : cases) {
        token.Reset();
        held = {{1, {"A", "1"}}};
        written.clear();
        h.prompts.boxes.clear();
        h.phone.calls.clear();
        const auto write = h.phone.setMemory;
        const auto read = h.phone.getMemory;
        h.phone.setMemory = [&, write](GSM_MemoryEntry* entry) {
            const GSM_Error answer = write(entry);
            if (!c.silentWrite)
                return answer;
            token.Cancel();
            return ERR_TIMEOUT;
        };
        h.phone.getMemory = [&, read](GSM_MemoryEntry* entry) {
            if (c.silentWrite || written.empty())
                return read(entry);
            token.Cancel();
            return ERR_TIMEOUT;
        };
        CTelvaneViewData view;
        AddRow(view, "SIM", 1, "A", "1");
        h.prompts.entries = {ContactDraft{"Bea", "+442"}};
        EditContactEntry(h.ctx, view, "SIM", 0);
        EXPECT_EQ(h.phone.CountCalls("SetMemory"), 1) << c.name << ": no resend";
        EXPECT_THAT(h.prompts.Texts(), ElementsAre(c.box)) << c.name;
        EXPECT_THAT(Rows(view, "SIM"), ElementsAre("1 SIM A 1")) << c.name;
        EXPECT_EQ(h.status.LastMessage(), "Cancelled") << c.name;
        h.phone.setMemory = write;
        h.phone.getMemory = read;
    }
}

// A cancel during the delete lets it end and be read back: the row goes.
TEST_F(ContactsCancelTest, ACancelDuringTheDeleteReadsTheLocationBackAndTheRowGoes) {
    held = {{3, {"Chloe", "+443"}}, {4, {"D", "4"}}};
    CTelvaneViewData view;
    AddRow(view, "SIM", 3, "Chloe", "+443");
    AddRow(view, "SIM", 4, "D", "4");
    const auto remove = h.phone.deleteMemory;
    h.phone.deleteMemory = [&](GSM_MemoryEntry* entry) {
        token.Cancel();
        return remove(entry);
    };
    h.prompts.answers = {MessageAnswer::Yes};
    DeleteContactEntry(h.ctx, view, "SIM", 3);
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("4 SIM D 4"));
    const auto removed = std::find(h.phone.calls.begin(), h.phone.calls.end(), "DeleteMemory");
    ASSERT_NE(removed, h.phone.calls.end());
    EXPECT_EQ(*std::next(removed), "GetMemory") << "the read-back";
    EXPECT_THAT(h.prompts.Texts(),
                ElementsAre("Delete \"Chloe\" (+443) at SIM location 3 from the phone?"));

    // The phone does not answer the delete: whether it deleted is not known; the row stays.
    token.Reset();
    h.prompts.boxes.clear();
    h.phone.deleteMemory = [&](GSM_MemoryEntry*) {
        token.Cancel();
        return ERR_TIMEOUT;
    };
    h.prompts.answers = {MessageAnswer::Yes};
    DeleteContactEntry(h.ctx, view, "SIM", 4);
    EXPECT_THAT(Rows(view, "SIM"), ElementsAre("4 SIM D 4"));
    EXPECT_EQ(h.phone.CountCalls("DeleteMemory"), 2) << "no resend";
    EXPECT_EQ(h.prompts.Texts().back(), "Cancelled during the delete of \"D\" (4) at SIM location "
                                        "4: whether the phone deleted it is not known.");
}
