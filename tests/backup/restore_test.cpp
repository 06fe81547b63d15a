// RestorePhone against a scripted SIM: the vCards read by the real library, the plan, the
// question about occupied locations, a read-back that differs, a cancel in the middle.
#include "backup/PhoneRestore.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/ScriptedBinding.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

struct Contact {
    std::string name, number;
};

// A SIM of ten locations; what it is sent is what it holds, unless `stores` says otherwise.
class Sim : public ScriptedBinding {
public:
    std::map<int, Contact> held;
    std::function<void(int)> duringWrite; // the location being written
    std::function<bool(int)> silentAt;    // the phone does not answer the write there
    std::function<std::string(const std::string&)> stores = [](const std::string& s) { return s; };

    Sim() {
        getMemoryStatus = [this](GSM_MemoryStatus* status) {
            if (status->MemoryType != MEM_SM)
                return ERR_NOTSUPPORTED;
            status->MemoryUsed = static_cast<int>(held.size());
            status->MemoryFree = 10 - status->MemoryUsed;
            return ERR_NONE;
        };
        getMemory = [this](GSM_MemoryEntry* entry) {
            const auto it = held.find(entry->Location);
            if (entry->MemoryType != MEM_SM)
                return ERR_NOTSUPPORTED;
            if (it == held.end())
                return entry->Location > 10 ? ERR_INVALIDLOCATION : ERR_EMPTY;
            AddTextEntry(entry, PBK_Text_Name, it->second.name);
            AddTextEntry(entry, PBK_Number_General, it->second.number);
            return ERR_NONE;
        };
        setMemory = [this](GSM_MemoryEntry* entry) {
            if (duringWrite)
                duringWrite(entry->Location);
            if (silentAt && silentAt(entry->Location))
                return ERR_TIMEOUT;
            Contact c;
            for (int i = 0; i < entry->EntriesNum; ++i) {
                const std::string text = DecodeUnicode(entry->Entries[i].Text);
                if (entry->Entries[i].EntryType == PBK_Text_Name)
                    c.name = stores(text);
                else
                    c.number = text;
            }
            held[entry->Location] = c;
            return ERR_NONE;
        };
        // Messages: an inbox and an outbox; a save goes to the next location.
        getSMSFolders = [](GSM_SMSFolders* folders) {
            folders->Number = 2;
            SetUnicode(folders->Folder[0].Name, "Inbox");
            SetUnicode(folders->Folder[1].Name, "Outbox");
            return ERR_NONE;
        };
        addSMS = [this](GSM_SMSMessage* sms) {
            const std::string text = DecodeUnicode(sms->Text);
            if (refuseSave && refuseSave(text))
                return ERR_FULL;
            sms->Location = ++lastSaved;
            saved[sms->Location] = *sms;
            savedFolders.push_back(sms->Folder);
            return ERR_NONE;
        };
        getSMS = [this](GSM_MultiSMSMessage* sms) {
            const auto it = saved.find(sms->SMS[0].Location);
            if (it == saved.end())
                return ERR_EMPTY;
            sms->SMS[0] = it->second;
            if (readsBack)
                readsBack(sms->SMS[0]);
            return ERR_NONE;
        };
    }
    std::map<int, GSM_SMSMessage> saved;
    std::vector<int> savedFolders;
    int lastSaved = 0;
    std::function<bool(const std::string&)> refuseSave; // by the message's text
    std::function<void(GSM_SMSMessage&)> readsBack;
};

struct RestoreTest : ::testing::Test {
    FeatureHarness<Sim> h;
    TempDir folder;
    CancelToken token;

    RestoreTest() {
        h.link.SetCancelToken(&token);
        // As "Back Up Phone" writes them: each card with its location.
        std::ofstream(folder.Path() + "/sim.vcf")
            << "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Alice\r\nFN:Alice\r\nTEL;TYPE=VOICE:+441\r\n"
               "X-GAMMU-LOCATION:1\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bob\r\nFN:Bob\r\nTEL;TYPE=VOICE:+442\r\n"
               "X-GAMMU-LOCATION:2\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n"
               "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Carol\r\nFN:Carol\r\nTEL;TYPE=VOICE:+443\r\n"
               "X-GAMMU-LOCATION:5\r\nX-GAMMU-MEMORY:SM\r\nEND:VCARD\r\n";
    }

    RestoreResult Run(std::optional<bool> replace = false) {
        RestoreRequest request;
        request.folder = folder.Path();
        request.replace = replace;
        request.confirmed = true;
        return RestorePhone(h.ctx, request);
    }

    std::vector<std::string> Outcomes(const RestoreResult& result) const {
        std::vector<std::string> out;
        for (const RestoreItem& item : result.items)
            out.push_back(std::to_string(item.location) + " " + item.name + " " +
                          std::to_string(static_cast<int>(item.outcome)) + " " + item.reason);
        return out;
    }
};

constexpr int kWritten = static_cast<int>(RestoreOutcome::Written);
constexpr int kSkipped = static_cast<int>(RestoreOutcome::Skipped);
constexpr int kFailed = static_cast<int>(RestoreOutcome::Failed);
constexpr int kPlanned = static_cast<int>(RestoreOutcome::Planned);

std::string Row(int location, const char* name, int outcome, const std::string& reason = "") {
    return std::to_string(location) + " " + name + " " + std::to_string(outcome) + " " + reason;
}

} // namespace

TEST_F(RestoreTest, EachEntryGoesBackToItsLocationAndAnOccupiedOneIsAskedAbout) {
    h.phone.held = {{2, {"Other", "+449"}}, {5, {"Carol", "+443"}}};
    h.prompts.answers = {MessageAnswer::No};
    const RestoreResult result = Run(std::nullopt);
    ASSERT_EQ(h.prompts.boxes.size(), 1u);
    EXPECT_EQ(h.prompts.boxes[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_THAT(h.prompts.boxes[0].text,
                HasSubstr("SIM: 3 entries in sim.vcf: 1 into empty locations, 1 into an "
                          "occupied location (2), 1 already on the phone\n"));
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kSkipped,
                                "occupied on the phone: the phone holds \"Other\" (+449) there"),
                            Row(5, "Carol", kSkipped, "already on the phone")));
    EXPECT_EQ(h.phone.held.at(2).name, "Other");
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
    EXPECT_EQ(h.status.LastMessage(), "Ready");
}

TEST_F(RestoreTest, CancelAtTheQuestionWritesNothing) {
    h.phone.held = {{2, {"Other", "+449"}}};
    h.prompts.answers = {MessageAnswer::Cancel};
    const RestoreResult result = Run(std::nullopt);
    EXPECT_FALSE(result.written);
    EXPECT_EQ(h.phone.CountCalls("SetMemory"), 0);
    EXPECT_THAT(result.summary, HasSubstr("Nothing was written."));
}

TEST_F(RestoreTest, AReadBackThatDiffersFailsThatEntryAndTheRestoreGoesOn) {
    h.phone.stores = [](const std::string& name) { return name == "Bob" ? "Bo" : name; };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kFailed,
                                "SIM location 2 holds \"Bo\" (+442) after the write of \"Bob\" "
                                "(+442)."),
                            Row(5, "Carol", kWritten)));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
    EXPECT_THAT(h.prompts.boxes, IsEmpty());
}

// The write under way and its read-back end as one step; the next entry is not begun.
TEST_F(RestoreTest, ACancelDuringAWriteListsWhatWasWrittenAndAsksNothingMore) {
    std::size_t callsAtCancel = 0;
    h.phone.duringWrite = [&](int location) {
        if (location == 2) {
            token.Cancel();
            callsAtCancel = h.phone.calls.size();
        }
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result), ElementsAre(Row(1, "Alice", kWritten), Row(2, "Bob", kWritten),
                                              Row(5, "Carol", kPlanned)));
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary, HasSubstr("SIM 5 \"Carol\" (+443): not written\n"));
    const std::vector<std::string> after(
        h.phone.calls.begin() + static_cast<std::ptrdiff_t>(callsAtCancel), h.phone.calls.end());
    EXPECT_THAT(after, ElementsAre("GetMemory", "TerminateConnection"));
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

// A phone that stops answering the write during a cancel: the cancel takes effect at the first
// timeout, without the write's resends.
TEST_F(RestoreTest, ACancelDuringAWriteThePhoneDoesNotAnswerEndsAtTheFirstTimeout) {
    h.phone.silentAt = [&](int location) {
        if (location == 2)
            token.Cancel();
        return location == 2;
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result),
                ElementsAre(Row(1, "Alice", kWritten),
                            Row(2, "Bob", kFailed,
                                "cancelled during the write: whether the phone took it is not "
                                "known"),
                            Row(5, "Carol", kPlanned)));
    EXPECT_EQ(h.phone.CountCalls("SetMemory"), 2);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
}

TEST_F(RestoreTest, AFolderWithoutThePhonebooksIsRefusedBeforeThePhoneIsAsked) {
    std::filesystem::remove(folder.Path() + "/sim.vcf");
    const RestoreResult result = Run();
    EXPECT_THAT(h.prompts.Texts(),
                ElementsAre(folder.Path() +
                            " is not a folder that \"Back Up Phone\" wrote: "
                            "phone-memory.vcf, sim.vcf and messages.smsbackup are missing."));
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Nothing);
}

namespace {
// Three messages as "Back Up Phone" saves them: two received, one sent.
struct RestoreMessagesTest : RestoreTest {
    RestoreMessagesTest() {
        std::filesystem::remove(folder.Path() + "/sim.vcf");
        std::ofstream(folder.Path() + "/messages.smsbackup")
            << "[SMSBackup000]\nPDU = Deliver\nDateTime = 20261224T013505Z\n"
               "SMSC = \"+4790002100\"\nState = Read\nNumber = \"555\"\n"
               "Text00 = 00480065006C006C006F00200077006F0072006C0064\n"
               "Coding = Default_No_Compression\nFolder = 1\nLength = 11\n\n"
               "[SMSBackup001]\nPDU = Submit\nSMSC = \"+4790002100\"\nState = Sent\n"
               "Number = \"+441\"\nText00 = 00430061006C006C0020006D0065\n"
               "Coding = Default_No_Compression\nFolder = 2\nLength = 7\n\n"
               "[SMSBackup002]\nPDU = Deliver\nDateTime = 20261225T100000Z\n"
               "SMSC = \"+4790002100\"\nState = UnRead\nNumber = \"+442\"\n"
               "Text00 = 0054006800690072006400200061006E00640020006C006F006E00670065"
               "00720020007400680061006E0020007400680069007200740079002000630068006100720073\n"
               "Coding = Default_No_Compression\nFolder = 7\nLength = 34\n";
    }

    std::vector<std::string> Messages(const RestoreResult& result) const {
        std::vector<std::string> out;
        for (const RestoreItem& item : result.items)
            if (item.node == "SMS Messages")
                out.push_back(item.folder + " " + std::to_string(item.location) + " " +
                              item.number + " " + item.name + " " +
                              std::to_string(static_cast<int>(item.outcome)) + " " + item.reason);
        return out;
    }
};
} // namespace

TEST_F(RestoreMessagesTest, ARefusedMessageIsListedWithTheLibrarysTextAndTheNextIsWritten) {
    h.phone.refuseSave = [](const std::string& text) { return text == "Hello world"; };
    const RestoreResult result = Run();
    EXPECT_THAT(result.plan, HasSubstr("SMS Messages: 3 messages in messages.smsbackup: 2 into "
                                       "Inbox, 1 into Outbox\n"));
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 0 555 Hello world 3 Memory full.", "Outbox 1 +441 Call me 1 ",
                            "Inbox 2 +442 Third and longer than thirty... 1 "));
    // A folder the phone lacks (7) gives way to the inbox of a received message.
    EXPECT_THAT(h.phone.savedFolders, ElementsAre(2, 1));
    EXPECT_EQ(h.phone.saved.at(2).State, SMS_UnRead);
    EXPECT_EQ(h.phone.saved.at(2).DateTime.Day, 25);
    EXPECT_THAT(result.summary, HasSubstr("Written: 2, skipped: 0, failed: 1\n"));
    EXPECT_THAT(result.summary,
                HasSubstr("SMS Messages Inbox \"Hello world\" (555): failed: Memory full.\n"
                          "SMS Messages Outbox 1 \"Call me\" (+441): written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

TEST_F(RestoreMessagesTest, AReadBackThatDiffersFailsThatMessage) {
    h.phone.readsBack = [&](GSM_SMSMessage& sms) {
        if (sms.Location == 1)
            SetUnicode(sms.Number, "+449");
        if (sms.Location == 2)
            SetUnicode(sms.Text, "Call");
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 3 SMS Messages location 1 holds \"Hello "
                            "world\" (+449) after the write of \"Hello world\" (555).",
                            "Outbox 2 +441 Call me 3 SMS Messages location 2 holds \"Call\" "
                            "(+441) after the write of \"Call me\" (+441).",
                            "Inbox 3 +442 Third and longer than thirty... 1 "));
}

TEST_F(RestoreMessagesTest, CancelBetweenMessagesLeavesTheRestUnwritten) {
    h.phone.readsBack = [&](GSM_SMSMessage& sms) {
        if (sms.Location == 1)
            token.Cancel();
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 1 ", "Outbox 0 +441 Call me 0 ",
                            "Inbox 0 +442 Third and longer than thirty... 0 "));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 1);
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary, HasSubstr("SMS Messages Outbox \"Call me\" (+441): not written\n"));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

// The message being saved is read back before the cancel ends the restore.
TEST_F(RestoreMessagesTest, ACancelDuringASaveReadsThatMessageBackAndSavesNoMore) {
    h.phone.refuseSave = [&](const std::string& text) {
        if (text == "Call me")
            token.Cancel();
        return false;
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Messages(result),
                ElementsAre("Inbox 1 555 Hello world 1 ", "Outbox 2 +441 Call me 1 ",
                            "Inbox 0 +442 Third and longer than thirty... 0 "));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 2);
    EXPECT_EQ(h.phone.CountCalls("GetSMS"), 2);
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary,
                HasSubstr("Written: 2, skipped: 0, failed: 0\nStopped: Cancelled\n"));
}

TEST_F(RestoreMessagesTest, ADryRunPlansTheMessagesAndSavesNone) {
    RestoreRequest request;
    request.folder = folder.Path();
    request.dryRun = true;
    const RestoreResult result = RestorePhone(h.ctx, request);
    EXPECT_THAT(result.summary, HasSubstr("SMS Messages: 3 messages in messages.smsbackup"));
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 0);
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Complete);
}

TEST_F(RestoreMessagesTest, APhoneThatStopsAnsweringEndsTheRestore) {
    h.phone.addSMS = [](GSM_SMSMessage*) { return ERR_TIMEOUT; };
    const RestoreResult result = Run();
    EXPECT_EQ(h.phone.CountCalls("AddSMS"), 1);
    EXPECT_FALSE(result.stopReason.empty());
    EXPECT_THAT(Messages(result)[1], HasSubstr(" 0 "));
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}
