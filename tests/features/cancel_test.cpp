// Operations cancelled while a library call is in progress: that call's answer is kept, the
// phone is asked nothing more, the link is closed and the status reads "Cancelled", no box.
#include "ReaderHarness.h"
#include "features/bookmarks.h"
#include "features/calendar.h"
#include "features/datetime.h"
#include "features/information.h"
#include "features/phonebook.h"
#include "features/profiles.h"
#include "features/sms.h"
#include "features/wapsettings.h"

#include <cstring>
#include <functional>
#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

// A scripted phone whose connect can be the call in progress too.
struct Phone : ReaderBinding {
    std::function<void()> duringConnect;
    GSM_Error InitConnection(int attempts) override {
        if (duringConnect)
            duringConnect();
        return ReaderBinding::InitConnection(attempts);
    }
};

struct Cancelling {
    FeatureHarness<Phone> h;
    CancelToken token;
    std::size_t callsAtCancel = 0; // the calls made when the cancel came, the one in progress too

    Cancelling() { h.link.SetCancelToken(&token); }
    // The user's cancel, during the library call in progress.
    void Cancel() {
        token.Cancel();
        callsAtCancel = h.phone.calls.size();
    }
    std::vector<std::string> CallsAfterCancel() const {
        return {h.phone.calls.begin() + static_cast<std::ptrdiff_t>(callsAtCancel),
                h.phone.calls.end()};
    }
    // The status after the operation's own texts: the indicator hidden, "Cancelled".
    std::vector<std::string> LastEvents() const {
        const auto& events = h.status.events;
        return {events.end() - std::min<std::ptrdiff_t>(2, std::ssize(events)), events.end()};
    }
    void ExpectEndedAsCancelled() {
        EXPECT_THAT(h.BoxTexts(), IsEmpty());
        EXPECT_THAT(LastEvents(), ElementsAre("P -1 -1", "M Cancelled"));
        EXPECT_THAT(CallsAfterCancel(), ElementsAre("TerminateConnection"));
        EXPECT_FALSE(h.phone.IsConnected());
    }

    // SIM locations 1 to 5 hold entries; the cancel comes while cancelAt is read, which then
    // answers result.
    void SimWithCancelAt(int cancelAt, GSM_Error result) {
        h.phone.getMemoryStatus = [](GSM_MemoryStatus* status) {
            status->MemoryUsed = 5;
            status->MemoryFree = 5;
            return ERR_NONE;
        };
        h.phone.getMemory = [this, cancelAt, result](GSM_MemoryEntry* entry) {
            if (entry->Location == cancelAt) {
                Cancel();
                if (result != ERR_NONE)
                    return result;
            }
            AddTextEntry(entry, PBK_Number_General, std::to_string(entry->Location));
            return ERR_NONE;
        };
    }
    std::vector<int> ReadSim() {
        RecordArray<CPhoneBook> records;
        ReadPhonebook(h.ctx, "SIM", records);
        std::vector<int> locations;
        for (const auto& r : records)
            locations.push_back(r->m_nLocation);
        return locations;
    }
};

struct CancelFixture : ::testing::Test, Cancelling {};

TEST_F(CancelFixture, ALocationReadKeepsTheAnswerInProgressAndAsksNoFurtherLocation) {
    SimWithCancelAt(3, ERR_NONE);
    EXPECT_THAT(ReadSim(), ElementsAre(1, 2, 3));
    ExpectEndedAsCancelled();
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 3);
    EXPECT_EQ(g_lastPhoneResult, ERR_ABORTED);
}

TEST_F(CancelFixture, ALocationThatTimedOutIsNotAskedAgainAndNoErrorOrLateAnswerIsShown) {
    SimWithCancelAt(3, ERR_TIMEOUT);
    EXPECT_THAT(ReadSim(), ElementsAre(1, 2));
    ExpectEndedAsCancelled();
    EXPECT_EQ(h.phone.CountCalls("GetMemory"), 3) << "no second send of location 3";
}

TEST_F(CancelFixture, ACancelDuringTheConnectEndsItWithoutTheLibrarysError) {
    h.phone.initResult = ERR_TIMEOUT;
    h.phone.duringConnect = [this] { Cancel(); };
    RecordArray<CPhoneBook> records;
    ReadPhonebook(h.ctx, "Dialed", records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_THAT(h.status.events,
                ElementsAre("P 0 100", "M Connecting...", "P -1 -1", "M Cancelled"));
    EXPECT_THAT(CallsAfterCancel(), ElementsAre("InitConnection", "TerminateConnection"))
        << "the connect in progress, then the device released";
}

TEST_F(CancelFixture, AnOperationCancelledBeforeItConnectsAsksThePhoneNothing) {
    Cancel();
    RecordArray<CPhoneBook> records;
    ReadPhonebook(h.ctx, "Dialed", records);
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_EQ(h.phone.CountCalls("InitConnection"), 0);
}

TEST(Cancel, EachReaderStopsAtTheNextLibraryCall) {
    struct Row {
        const char* reader;
        std::function<void(Cancelling&)> script;
        std::function<std::size_t(Cancelling&)> read; // the records kept
        std::size_t kept;
    };
    const Row rows[] = {
        {"SMS messages: the second message is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getSMSFolders = [](GSM_SMSFolders* folders) {
                 folders->Number = 1;
                 return ERR_NONE;
             };
             f.h.phone.getNextSMS = [&f](GSM_MultiSMSMessage* sms, bool) {
                 if (f.h.phone.CountCalls("GetNextSMS") == 2)
                     f.Cancel();
                 if (f.h.phone.CountCalls("GetNextSMS") > 4)
                     return ERR_EMPTY;
                 sms->Number = 1;
                 sms->SMS[0].Location = f.h.phone.CountCalls("GetNextSMS");
                 sms->SMS[0].PDU = SMS_Deliver;
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             RecordArray<CSMS> records;
             ReadSMS(f.h.ctx, records);
             return records.size();
         },
         2},
        {"bookmarks: the second location is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getWAPBookmark = [&f](GSM_WAPBookmark* bookmark) {
                 if (bookmark->Location == 2)
                     f.Cancel();
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             RecordArray<CWAPbookmarks> records;
             ReadBookmarks(f.h.ctx, records);
             return records.size();
         },
         2},
        {"calendar: the second note is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getNextCalendar = [&f](GSM_CalendarEntry* note, bool) {
                 if (f.h.phone.CountCalls("GetNextCalendar") == 2)
                     f.Cancel();
                 note->Location = f.h.phone.CountCalls("GetNextCalendar");
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             RecordArray<CCalendarNote> records;
             ReadCalendar(f.h.ctx, records);
             return records.size();
         },
         2},
        {"profiles: the third profile is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getProfile = [&f](GSM_Profile* profile) {
                 if (profile->Location == 3)
                     f.Cancel();
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             RecordArray<CProfile> records;
             ReadProfiles(f.h.ctx, records);
             return records.size();
         },
         3},
        {"WAP settings: the first set is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getWAPSettings = [&f](GSM_MultiWAPSettings*) {
                 f.Cancel();
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             RecordArray<CWAPsettings> records;
             ReadWAPSettings(f.h.ctx, records);
             return records.size();
         },
         1},
        {"information: the manufacturer is the call in progress",
         [](Cancelling& f) {
             f.h.phone.getManufacturer = [&f](char* value) {
                 f.Cancel();
                 std::strcpy(value, "Nokia");
                 return ERR_NONE;
             };
         },
         [](Cancelling& f) {
             CInformation information;
             ReadInformation(f.h.ctx, information);
             return information.m_strModel.empty() ? 0u : 1u;
         },
         1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reader);
        Cancelling f;
        row.script(f);
        EXPECT_EQ(row.read(f), row.kept);
        f.ExpectEndedAsCancelled();
    }
}

TEST_F(CancelFixture, ACancelAfterTheLastCallLeavesAFinishedOperationAsItWas) {
    h.phone.getDateTime = [this](GSM_DateTime* dateTime) {
        Cancel();
        dateTime->Year = 2024;
        dateTime->Month = 5;
        dateTime->Day = 6;
        return ERR_NONE;
    };
    EXPECT_EQ(ReadDateTime(h.ctx), "2024-05-06 00:00:00");
    EXPECT_THAT(h.status.events, ElementsAreArray(ReadyEvents({})));
    EXPECT_THAT(CallsAfterCancel(), ElementsAre("TerminateConnection"));
}

} // namespace
