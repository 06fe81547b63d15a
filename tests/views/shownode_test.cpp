// ShowNode with reading first, and the commands a node enables.
#include "phone/PhoneConnection.h"
#include "support/ExpectedNodeCommands.h"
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
        {NodeCommand::GetFromPhone, "Ringtones"}, {NodeCommand::GetFromPhone, "Clock"},
        {NodeCommand::GetFromPhone, "WAP"},       {NodeCommand::GetFromPhone, "Logos"},
        {NodeCommand::GetFromPhone, "bookmarks"}, {NodeCommand::SendToPhone, "Profiles"},
        {NodeCommand::SendToPhone, "Calendar"},   {NodeCommand::SendToPhone, "Information"},
        {NodeCommand::OpenFile, "SIM"},           {NodeCommand::SaveToFile, "Dialed"},
        {NodeCommand::SaveToFile, "Date Time"},   {NodeCommand::SaveToFile, ""},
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
    // The nodes that enable something, the tree's other nodes, and near misses of the names.
    std::vector<std::string_view> nodes{"Phone", "Phonebook", "Calendar", "WAP",       "Settings",
                                        "Logos", "Startup",   "Operator", "SMS",       "Clock",
                                        "Alarm", "Profiles",  "",         "date time", "SIM "};
    for (const ExpectedNodeCommands& row : kExpectedNodeCommands)
        nodes.push_back(row.node);
    for (std::string_view node : nodes) {
        SCOPED_TRACE(node);
        const ExpectedNodeCommands expected = ExpectedCommandsFor(node);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::GetFromPhone, node), expected.get);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::SendToPhone, node), expected.send);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::OpenFile, node), expected.open);
        EXPECT_EQ(IsCommandEnabled(NodeCommand::SaveToFile, node), expected.save);
    }
}

TEST(NodeCommandsTest, NodesAreListedInTreeOrderWithTheCommandIds) {
    EXPECT_THAT(NodesForCommand(NodeCommand::SaveToFile),
                ElementsAre("Phone Memory", "SIM", "Own", "Calendar", "Settings", "Bookmarks",
                            "Startup", "Operator", "Ringtones", "SMSC Settings", "SMS Messages",
                            "Alarm", "Profiles"));
    EXPECT_THAT(NodesForCommand(NodeCommand::SendToPhone),
                ElementsAre("Phone Memory", "SIM", "Startup", "Operator", "Ringtones",
                            "SMS Messages", "Alarm", "Date Time", "NetMonitor", "Test"));
    EXPECT_EQ(static_cast<int>(NodeCommand::GetFromPhone), 32772);
    EXPECT_EQ(static_cast<int>(NodeCommand::SaveToFile), 32775);
    EXPECT_EQ(CommandName(NodeCommand::OpenFile), "Open file...");
}
