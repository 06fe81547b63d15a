// Late answers in the location reads: a request sent again ends the list at its location.
#include "ReaderHarness.h"
#include "features/bookmarks.h"
#include "features/phonebook.h"
#include "features/sms.h"
#include "features/smsc.h"

#include <gmock/gmock.h>
#include <map>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What the phone answers for a location, asked for the n-th time (from 1).
using Answer = std::function<GSM_Error(int location, int ask)>;

// A location reader on the scripted phone: every location it reaches holds a record unless the
// answer says otherwise.
struct Reader {
    const char* name;
    int last; // the last location the read asks for
    std::function<void(ReaderBinding&, Answer)> script;
    std::function<std::vector<int>(FeatureContext&)> read; // the records' locations
};

template <typename Record> std::vector<int> LocationsOf(const RecordArray<Record>& records) {
    std::vector<int> out;
    for (const auto& r : records)
        out.push_back(r->m_nLocation);
    return out;
}

// Counts the asks per location and hands them to the answer.
std::function<GSM_Error(int)> Counting(Answer answer) {
    auto asks = std::make_shared<std::map<int, int>>();
    return [asks, answer](int location) { return answer(location, ++(*asks)[location]); };
}

std::vector<int> ReadNode(FeatureContext& ctx, const std::string& node) {
    RecordArray<CPhoneBook> records;
    ReadPhonebook(ctx, node, records);
    return LocationsOf(records);
}

const Reader kReaders[] = {
    {"SIM", 10,
     [](ReaderBinding& phone, Answer answer) {
         phone.getMemoryStatus = [](GSM_MemoryStatus* status) {
             status->MemoryUsed = 10;
             return ERR_NONE;
         };
         phone.getMemory = [ask = Counting(answer)](GSM_MemoryEntry* entry) {
             const GSM_Error result = ask(entry->Location);
             if (result == ERR_NONE)
                 AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
             return result;
         };
     },
     [](FeatureContext& ctx) { return ReadNode(ctx, "SIM"); }},
    {"Dialed", 100,
     [](ReaderBinding& phone, Answer answer) {
         phone.getMemory = [ask = Counting(answer)](GSM_MemoryEntry* entry) {
             const GSM_Error result = ask(entry->Location);
             if (result == ERR_NONE)
                 AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
             return result;
         };
     },
     [](FeatureContext& ctx) { return ReadNode(ctx, "Dialed"); }},
    {"Bookmarks", 10,
     [](ReaderBinding& phone, Answer answer) {
         phone.getWAPBookmark = [ask = Counting(answer)](GSM_WAPBookmark* bookmark) {
             return ask(bookmark->Location);
         };
     },
     [](FeatureContext& ctx) {
         RecordArray<CWAPbookmarks> records;
         ReadBookmarks(ctx, records);
         return LocationsOf(records);
     }},
    {"SMSC", 10,
     [](ReaderBinding& phone, Answer answer) {
         phone.getSMSC = [ask = Counting(answer)](GSM_SMSC* smsc) { return ask(smsc->Location); };
     },
     [](FeatureContext& ctx) {
         RecordArray<CSMSC> records;
         ReadSMSC(ctx, records);
         return LocationsOf(records);
     }},
};

std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(i);
    return out;
}

struct LocationReads : ::testing::TestWithParam<Reader> {
    ScriptedHarness h;

    std::vector<int> Read(Answer answer) {
        GetParam().script(h.phone, std::move(answer));
        return GetParam().read(h.ctx);
    }
    // Location `late` needs `timeouts` sends before it answers `then`.
    static Answer LateAt(int late, int timeouts, GSM_Error then = ERR_NONE) {
        return [=](int location, int ask) {
            if (location != late)
                return ERR_NONE;
            return ask <= timeouts ? ERR_TIMEOUT : then;
        };
    }
};

} // namespace

TEST_P(LocationReads, TheLibrarySendsEachRequestOnceAndAPromptPhoneIsReadWhole) {
    EXPECT_EQ(Read(LateAt(0, 0)), Range(1, GetParam().last));
    EXPECT_EQ(h.phone.replyAttempts, std::vector<int>{1});
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST_P(LocationReads, AnAnswerAfterASecondSendEndsTheListAtItsLocation) {
    for (const GSM_Error answer : {ERR_NONE, ERR_EMPTY}) {
        SCOPED_TRACE(answer);
        ScriptedHarness fresh;
        GetParam().script(fresh.phone, LateAt(2, 1, answer));
        const std::vector<int> rows = GetParam().read(fresh.ctx);
        EXPECT_EQ(rows, answer == ERR_NONE ? Range(1, 2) : Range(1, 1));
        EXPECT_THAT(fresh.BoxTexts(),
                    ElementsAre("The phone answered late; the list ends at location 2."));
        EXPECT_EQ(fresh.prompts.boxes[0].icon, MessageIcon::None);
        EXPECT_EQ(fresh.status.events.back(), "M Query failed");
        EXPECT_EQ(fresh.status.progress.back(), (RecordingStatus::Progress{-1, -1}));
        EXPECT_FALSE(fresh.phone.IsConnected());
        EXPECT_EQ(fresh.phone.CountCalls("TerminateConnection"), 1);
    }
}

TEST_P(LocationReads, ALocationUnansweredAfterEverySendEndsWithTheLibrarysText) {
    EXPECT_EQ(Read(LateAt(2, 3)), Range(1, 1));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_TIMEOUT)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
    EXPECT_FALSE(h.phone.IsConnected());
}

TEST_P(LocationReads, ALateAnswerAtTheLastLocationLeavesNothingUncertain) {
    EXPECT_EQ(Read(LateAt(GetParam().last, 2)), Range(1, GetParam().last));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

INSTANTIATE_TEST_SUITE_P(Readers, LocationReads, ::testing::ValuesIn(kReaders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LateAnswers, ALateMemoryStatusIsAskedAgainAndTheReadGoesOn) {
    ScriptedHarness h;
    int statusAsks = 0;
    h.phone.getMemoryStatus = [&](GSM_MemoryStatus* status) {
        if (++statusAsks < 3)
            return ERR_TIMEOUT;
        status->MemoryUsed = 2;
        return ERR_NONE;
    };
    h.phone.getMemory = [](GSM_MemoryEntry* entry) {
        AddTextEntry(entry, PBK_Number_General, "1");
        return ERR_NONE;
    };
    EXPECT_EQ(ReadNode(h.ctx, "Own"), Range(1, 2));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST(LateAnswers, AnSmsThatGetsNoAnswerIsNotAskedAgain) {
    // The library goes on after the location it left in the group, so asking again would skip
    // the message the late reply belongs to.
    ScriptedHarness h;
    h.phone.getSMSFolders = [](GSM_SMSFolders* folders) {
        folders->Number = 1;
        return ERR_NONE;
    };
    int calls = 0;
    h.phone.getNextSMS = [&](GSM_MultiSMSMessage* sms, bool) {
        if (++calls == 2)
            return ERR_TIMEOUT;
        sms->Number = 1;
        sms->SMS[0].Location = calls;
        return ERR_NONE;
    };
    RecordArray<CSMS> records;
    ReadSMS(h.ctx, records);
    EXPECT_EQ(LocationsOf(records), Range(1, 1));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(h.phone.replyAttempts, std::vector<int>{1});
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_TIMEOUT)));
    EXPECT_EQ(h.status.LastMessage(), "Query failed");
}
