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
    }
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

TEST_F(RestoreTest, ACancelDuringAWriteListsWhatWasWrittenAndAsksNothingMore) {
    std::size_t callsAtCancel = 0;
    h.phone.duringWrite = [&](int location) {
        if (location == 2) {
            token.Cancel();
            callsAtCancel = h.phone.calls.size();
        }
    };
    const RestoreResult result = Run();
    EXPECT_THAT(Outcomes(result), ElementsAre(Row(1, "Alice", kWritten),
                                              Row(2, "Bob", kWritten, "not read back: cancelled"),
                                              Row(5, "Carol", kPlanned)));
    EXPECT_TRUE(result.cancelled);
    EXPECT_THAT(result.summary, HasSubstr("SIM 5 \"Carol\" (+443): not written\n"));
    const std::vector<std::string> after(
        h.phone.calls.begin() + static_cast<std::ptrdiff_t>(callsAtCancel), h.phone.calls.end());
    EXPECT_THAT(after, ElementsAre("TerminateConnection"));
    EXPECT_EQ(h.status.LastMessage(), "Cancelled");
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Incomplete);
}

TEST_F(RestoreTest, AFolderWithoutThePhonebooksIsRefusedBeforeThePhoneIsAsked) {
    std::filesystem::remove(folder.Path() + "/sim.vcf");
    const RestoreResult result = Run();
    EXPECT_THAT(h.prompts.Texts(),
                ElementsAre(folder.Path() + " is not a folder that \"Back Up Phone\" wrote: "
                                            "phone-memory.vcf and sim.vcf are missing."));
    EXPECT_THAT(h.phone.calls, IsEmpty());
    EXPECT_EQ(JudgeRestore(result), RestoreVerdict::Nothing);
}
