// Every phone operation after a connect the library refuses: the library's text once, "Connection
// failed" with the indicator hidden, nothing asked of the phone, nothing read, shown or kept.
#include "features/TestResults.h"
#include "features/bookmarks.h"
#include "features/datetime.h"
#include "features/information.h"
#include "features/netmonitor.h"
#include "features/phonebook.h"
#include "features/phonetests.h"
#include "features/sms.h"
#include "features/smsc.h"
#include "phone/LastPhoneResult.h"
#include "support/FeatureHarness.h"
#include "support/ScriptedBinding.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using Harness = FeatureHarness<ScriptedBinding>;

struct Operation {
    const char* name;
    const char* firstPhoneCall; // what the operation asks of the phone once connected
    std::size_t boxesBefore;    // question boxes the operation shows before it connects
    // Runs the operation; returns false when it read, showed or kept anything.
    std::function<bool(Harness&)> runLeavesNothing;
};

const Operation kOperations[] = {
    {"ReadPhonebook SIM", "GetMemoryStatus", 0,
     [](Harness& h) {
         RecordArray<CPhoneBook> records;
         ReadPhonebook(h.ctx, "SIM", records);
         return records.empty();
     }},
    {"ReadPhonebook Dialed", "GetMemoryStatus", 0,
     [](Harness& h) {
         RecordArray<CPhoneBook> records;
         ReadPhonebook(h.ctx, "Dialed", records);
         return records.empty();
     }},
    {"ReadBookmarks", "GetWAPBookmark", 0,
     [](Harness& h) {
         RecordArray<CWAPbookmarks> records;
         ReadBookmarks(h.ctx, records);
         return records.empty();
     }},
    {"ReadSMS", "GetSMSFolders", 0,
     [](Harness& h) {
         RecordArray<CSMS> records;
         ReadSMS(h.ctx, records);
         return records.empty();
     }},
    {"ReadSMSC", "GetSMSC", 0,
     [](Harness& h) {
         RecordArray<CSMSC> records;
         ReadSMSC(h.ctx, records);
         return records.empty();
     }},
    {"ReadInformation", "GetManufacturer", 0,
     [](Harness& h) {
         CInformation info;
         info.m_strModel = "kept";
         ReadInformation(h.ctx, info);
         return info.m_strModel == "kept" && info.m_strIMEI.empty();
     }},
    {"ReadDateTime", "GetDateTime", 0, [](Harness& h) { return ReadDateTime(h.ctx).empty(); }},
    {"SendDateTime", "SetDateTime", 0,
     [](Harness& h) {
         SendDateTime(h.ctx);
         return true;
     }},
    {"RunNetMonitor page", "NetmonitorPage", 0,
     [](Harness& h) { return RunNetMonitor(h.ctx, 1).empty() && h.pane.text.empty(); }},
    {"OnEnableFullNetmonitor", "NetmonitorPage", 0,
     [](Harness& h) {
         OnEnableFullNetmonitor(h.ctx);
         return true;
     }},
    {"RunPhoneTests", "EnableTestCommands", 1,
     [](Harness& h) {
         g_strTestResults = "stale";
         RunPhoneTests(h.ctx); // the warning is answered Yes
         return g_strTestResults.empty() && h.pane.text.empty();
     }},
};

TEST(FailedConnect, EveryOperationEndsWithConnectionFailedAndAsksThePhoneNothing) {
    for (const GSM_Error refusal : {ERR_DEVICEOPENERROR, ERR_TIMEOUT, ERR_NOTCONNECTED}) {
        for (const Operation& operation : kOperations) {
            SCOPED_TRACE(std::string(operation.name) + " after " + GSM_ErrorString(refusal));
            Harness h;
            h.phone.initResult = refusal;
            EXPECT_TRUE(operation.runLeavesNothing(h));
            EXPECT_EQ(h.status.events,
                      (std::vector<std::string>{"P 0 100", "M Connecting...", "P -1 -1",
                                                "M Connection failed"}));
            ASSERT_EQ(h.BoxTexts().size(), operation.boxesBefore + 1);
            EXPECT_EQ(h.BoxTexts().back(), h.BoxFor(refusal));
            EXPECT_EQ(h.phone.CountCalls(operation.firstPhoneCall), 0);
            EXPECT_FALSE(h.phone.IsConnected());
        }
    }
}

} // namespace
