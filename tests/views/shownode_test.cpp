// ShowNode with reading first, and the commands a node enables.
#include "phone/PhoneConnection.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"
#include "views/NodeCommands.h"
#include "views/TelvaneViewCore.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
using Row = std::vector<std::string>;

struct ReadFixture : ::testing::Test {
    ScriptedBinding binding;
    ProgramOptions options;
    ScriptedPrompts prompts;
    RecordingStatus status;
    RecordingTextPane pane;
    PhoneConnection link{binding, options, prompts};
    ListContentRecorder list;
    TelvaneViewCore view{FeatureContext{link, status, prompts, options, &pane}, list};

    void AddBookmark(int location) {
        auto record = std::make_unique<CWAPbookmarks>();
        record->m_nLocation = location;
        record->m_strName = "old";
        view.Data().m_arrBookmarks.push_back(std::move(record));
    }
    // Bookmarks at locations 1 and 3, nothing at 2, the phone's last location 3.
    void ScriptBookmarks() {
        binding.getWAPBookmark = [this](GSM_WAPBookmark* b) {
            if (b->Location == 2)
                return ERR_EMPTY;
            if (b->Location > 3)
                return ERR_INVALIDLOCATION;
            const std::string title = "Site " + std::to_string(b->Location);
            binding.EncodeUnicode(b->Title, title.c_str(), title.size());
            binding.EncodeUnicode(b->Address, "wap.example", 11);
            return ERR_NONE;
        };
    }
};
} // namespace

TEST_F(ReadFixture, ReadingReplacesTheRecordsAndShowsWhatWasRead) {
    AddBookmark(7);
    ScriptBookmarks();
    view.ShowNode("Bookmarks", true);
    EXPECT_EQ(list.headings, (Row{"Number", "Name", "Address"}));
    EXPECT_THAT(list.rows,
                ElementsAre(Row{"1", "Site 1", "wap.example"}, Row{"3", "Site 3", "wap.example"}));
    EXPECT_EQ(view.Data().m_arrBookmarks.size(), 2u);
}

TEST_F(ReadFixture, AFailedReadShowsWhatItLeftAndTheLibraryText) {
    AddBookmark(7);
    view.Data().m_Information.m_strModel = "3310";
    view.Data().m_strDateTimeText = "stale";
    binding.initResult = ERR_DEVICENOTEXIST;

    view.ShowNode("Bookmarks", true);
    EXPECT_EQ(list.headings, (Row{"Number", "Name", "Address"}));
    EXPECT_THAT(list.rows, IsEmpty()); // the old records were deleted before the read
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, binding.ErrorString(ERR_DEVICENOTEXIST) + "\n");

    // The information record is not cleared before its read.
    view.ShowNode("Information", true);
    EXPECT_THAT(list.rows, ElementsAre(Row{"Model", "3310"}));

    // The clock text is whatever the read returned, and the row is there when it is empty.
    view.ShowNode("Date Time", true);
    EXPECT_EQ(view.Data().m_strDateTimeText, "");
    EXPECT_THAT(list.rows, ElementsAre(Row{""}));
}

TEST_F(ReadFixture, ADisabledCommandNeverRuns) {
    AddBookmark(7);
    const struct {
        NodeCommand command;
        const char* node;
    } cases[] = {
        {NodeCommand::GetFromPhone, "Ringtones"},
        {NodeCommand::GetFromPhone, "Alarm"},
        {NodeCommand::GetFromPhone, "Settings"},
        {NodeCommand::GetFromPhone, "Profiles"},
        {NodeCommand::GetFromPhone, "bookmarks"},
        {NodeCommand::SendToPhone, "Alarm"},
        {NodeCommand::SendToPhone, "Information"},
        {NodeCommand::OpenFile, "SIM"},
        {NodeCommand::SaveToFile, "Dialed"},
        {NodeCommand::SaveToFile, "Date Time"},
        {NodeCommand::SaveToFile, ""},
    };
    view.ShowNode("Bookmarks", false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_FALSE(view.RunCommand(c.command, c.node));
    }
    EXPECT_THAT(binding.calls, IsEmpty());
    EXPECT_THAT(prompts.boxes, IsEmpty());
    EXPECT_THAT(prompts.fileRequests, IsEmpty());
    EXPECT_EQ(list.rows.size(), 1u); // the list was not touched
}

TEST_F(ReadFixture, GetFromPhoneReadsAndShowsTheNode) {
    ScriptBookmarks();
    EXPECT_TRUE(view.RunCommand(NodeCommand::GetFromPhone, "Bookmarks"));
    EXPECT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(status.LastMessage(), "Ready");
}

TEST(NodeCommandsTest, EnablingFollowsTheTablePerNode) {
    // Get, Send, Open, Save.
    const struct {
        const char* node;
        bool get, send, open, save;
    } cases[] = {
        {"Information", true, false, false, false},
        {"Phone Memory", true, false, false, true},
        {"SIM", true, false, false, true},
        {"Own", true, false, false, true},
        {"Dialed", true, false, false, false},
        {"Received", true, false, false, false},
        {"Missing", true, false, false, false},
        {"Bookmarks", true, false, false, true},
        {"SMSC Settings", true, false, false, true},
        {"SMS Messages", true, false, false, true},
        {"Date Time", true, true, false, false},
        {"Ringtones", false, true, true, true},
        {"NetMonitor", false, true, false, false},
        {"Test", false, true, false, false},
        {"Phone", false, false, false, false},
        {"Phonebook", false, false, false, false},
        {"Calendar", false, false, false, false},
        {"WAP", false, false, false, false},
        {"Settings", false, false, false, false},
        {"Logos", false, false, false, false},
        {"Startup", false, false, false, false},
        {"Operator", false, false, false, false},
        {"SMS", false, false, false, false},
        {"Clock", false, false, false, false},
        {"Alarm", false, false, false, false},
        {"Profiles", false, false, false, false},
        {"", false, false, false, false},
        {"date time", false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::GetFromPhone, c.node), c.get);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::SendToPhone, c.node), c.send);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::OpenFile, c.node), c.open);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::SaveToFile, c.node), c.save);
    }
}

TEST(NodeCommandsTest, NodesAreListedInTreeOrderWithTheCommandIds) {
    EXPECT_THAT(NodesForCommand(NodeCommand::SaveToFile),
                ElementsAre("Phone Memory", "SIM", "Own", "Bookmarks", "Ringtones", "SMSC Settings",
                            "SMS Messages"));
    EXPECT_THAT(NodesForCommand(NodeCommand::SendToPhone),
                ElementsAre("Ringtones", "Date Time", "NetMonitor", "Test"));
    EXPECT_EQ(static_cast<int>(NodeCommand::GetFromPhone), 32772);
    EXPECT_EQ(static_cast<int>(NodeCommand::SaveToFile), 32775);
    EXPECT_EQ(CommandName(NodeCommand::OpenFile), "Open file...");
}
