// The platform helpers: dialog filter conversion, text pane line ends, the settings file.
#include "platform/FileFilter.h"
#include "platform/SettingsStore.h"
#include "platform/TextPane.h"
#include "support/DummyPhone.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

TEST(FileFilter, ConvertsDialogFiltersToQtForm) {
    EXPECT_EQ(ConvertFileFilter("CSV Files (*.csv) |*.csv|All Files (*.*) |*.*||"),
              "CSV Files (*.csv);;All Files (*.*)");
    EXPECT_EQ(
        ConvertFileFilter("RTTL Files (*.rtx) |*.rtx|MIDI Files (*.mid) |*.mid|WAV Files (*.wav) "
                          "|*.wav|All Files (*.*) |*.*||"),
        "RTTL Files (*.rtx);;MIDI Files (*.mid);;WAV Files (*.wav);;All Files (*.*)");
    EXPECT_EQ(ConvertFileFilter("Texts|*.txt||"), "Texts (*.txt)");
    EXPECT_EQ(ConvertFileFilter(""), "");
}

TEST(TextPaneLineEnds, CarriageReturnOnlyBeforeLoneLineFeeds) {
    EXPECT_EQ(WithCarriageReturns("a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(WithCarriageReturns("\nx"), "\r\nx");
    EXPECT_EQ(WithCarriageReturns("\n\n"), "\r\n\r\n");
    EXPECT_EQ(WithCarriageReturns(""), "");
}

TEST(FileSettingsStore, KeepsTextAndBinaryValuesAcrossInstances) {
    TempDir dir;
    const std::string path = dir.File("deep/er/settings.ini");
    {
        FileSettingsStore store(path);
        EXPECT_EQ(store.CreateKey("A\\B"), KeyOpenResult::Created);
        EXPECT_EQ(store.CreateKey("A\\B"), KeyOpenResult::Opened);
        ASSERT_TRUE(
            store.WriteValue("A\\B", "bin", {StoreValueType::Binary, {0, 1, 0xff, '\n'}}, nullptr));
        ASSERT_TRUE(
            store.WriteValue("A\\B", "text", {StoreValueType::Text, {'a', '=', 'b'}}, nullptr));
        ASSERT_TRUE(store.WriteValue("C", "ctl", {StoreValueType::Text, {'x', '\n'}}, nullptr));
    }
    FileSettingsStore store(path);
    EXPECT_EQ(store.CreateKey("A\\B"), KeyOpenResult::Opened);
    EXPECT_EQ(store.ReadValue("A\\B", "bin")->data, (std::vector<std::uint8_t>{0, 1, 0xff, '\n'}));
    EXPECT_EQ(store.ReadValue("A\\B", "text")->type, StoreValueType::Text);
    EXPECT_EQ(store.ReadValue("A\\B", "text")->data, (std::vector<std::uint8_t>{'a', '=', 'b'}));
    EXPECT_EQ(store.ReadValue("C", "ctl")->data, (std::vector<std::uint8_t>{'x', '\n'}));
    EXPECT_FALSE(store.ReadValue("A\\B", "missing"));
    EXPECT_FALSE(store.ReadValue("Z", "bin"));
}

TEST(FileSettingsStore, BrokenFilesMakeTheStoreUnusable) {
    TempDir dir;
    const std::string broken[] = {
        "", // empty file: an empty store
        "# Telvane settings\n[K]\nv=hex:0\n",
        "# Telvane settings\nv=text:x\n",
        "# Telvane settings\n[K\n",
        "[K]\nv=text:x\n", // no header needed
    };
    const bool usable[] = {true, false, false, false, true};
    for (std::size_t i = 0; i < std::size(broken); ++i) {
        SCOPED_TRACE(broken[i]);
        const std::string path = dir.File("s" + std::to_string(i));
        WriteFileBytes(path, broken[i]);
        FileSettingsStore store(path);
        EXPECT_EQ(store.CreateKey("K") != KeyOpenResult::Failed, usable[i]);
    }
}

TEST(FileSettingsStore, DefaultPathFollowsXdgConfigHome) {
    {
        const ScopedEnv config("XDG_CONFIG_HOME", "/tmp/xdg-here");
        EXPECT_EQ(FileSettingsStore::DefaultPath(), "/tmp/xdg-here/telvane/settings.ini");
    }
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(FileSettingsStore::DefaultPath(), "/home/someone/.config/telvane/settings.ini");
}
