// Loading and saving the program options over the file-backed store.
#include "settings/OptionsPersistence.h"
#include "support/DummyPhone.h"
#include "support/Recorders.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
StoreValue Text(const std::string& text) {
    return {StoreValueType::Text, std::vector<std::uint8_t>(text.begin(), text.end())};
}

std::vector<std::uint8_t> Bytes(const ProgramOptions& options) {
    const OptionsBlock& block = options;
    const auto* p = reinterpret_cast<const std::uint8_t*>(&block);
    return {p, p + sizeof block};
}

// The 50 bytes of a block, written out: separator, reserved byte, port and connection fields.
std::vector<std::uint8_t> Block(char separator, const std::string& port,
                                const std::string& connection) {
    std::vector<std::uint8_t> bytes(50, 0);
    bytes[0] = static_cast<std::uint8_t>(separator);
    std::copy(port.begin(), port.end(), bytes.begin() + 2);
    std::copy(connection.begin(), connection.end(), bytes.begin() + 18);
    return bytes;
}

struct OptionsFixture : ::testing::Test {
    TempDir dir;
    std::string path = dir.File("telvane/settings.ini");
    ScriptedPrompts prompts;

    ProgramOptions Load(char locale = ',') {
        FileSettingsStore store(path);
        ProgramOptions options;
        LoadProgramOptions(options, store, prompts, [locale] { return locale; });
        return options;
    }
    void SetRegional(const std::string& value) {
        FileSettingsStore store(path);
        ASSERT_TRUE(store.WriteValue(kRegionalKey, kRegionalValue, Text(value), nullptr));
    }
};
} // namespace

TEST_F(OptionsFixture, FirstStartGivesDefaultsAndTheLocaleSeparator) {
    const ProgramOptions options = Load(';');
    EXPECT_EQ(options.listSeparator, ';');
    EXPECT_EQ(options.reserved, 0);
    EXPECT_EQ(options.Port(), "com1:");
    EXPECT_EQ(options.Connection(), "fbus");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(OptionsFixture, RegionalValueDecidesTheSeparator) {
    struct Case {
        std::string value;
        char separator;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        {";", ';', {}},
        {"|ab", '|', {}},
        {"abcd", ',', {}}, // longer than three characters: the read fails
        {"", ',', {"Registry value inconsistent\n" + path + ":4: sList is empty"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        prompts.boxes.clear();
        SetRegional(c.value);
        EXPECT_EQ(Load(';').listSeparator, c.separator);
        EXPECT_EQ(prompts.Texts(), c.boxes);
    }
}

TEST_F(OptionsFixture, SavedBlockWinsOverTheRegionalSeparatorAndIsExactly50Bytes) {
    SetRegional(";");
    ProgramOptions options = Load();
    ASSERT_TRUE(options.SetPort("/dev/ttyUSB0"));
    ASSERT_TRUE(options.SetConnection("dlr3"));
    {
        FileSettingsStore store(path);
        SaveProgramOptions(options, store, prompts);
    }
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, "Save the program options?");
    EXPECT_EQ(prompts.boxes[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.boxes[0].icon, MessageIcon::Question);

    FileSettingsStore reread(path);
    const auto stored = reread.ReadValue(kOptionsKey, kOptionsValue);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, StoreValueType::Binary);
    EXPECT_EQ(stored->data, Bytes(options));
    EXPECT_EQ(stored->data.size(), 50u);
    EXPECT_EQ(stored->data[2 + 12], 0); // port text terminated and zero-filled inside its field

    SetRegional(",");
    const ProgramOptions next = Load();
    EXPECT_EQ(next.listSeparator, ';');
    EXPECT_EQ(next.Port(), "/dev/ttyUSB0");
    EXPECT_EQ(next.Connection(), "dlr3");
}

TEST_F(OptionsFixture, AnsweringNoLeavesTheStoredValueUntouched) {
    ProgramOptions options = Load();
    options.SetPort("com2:");
    {
        FileSettingsStore store(path);
        SaveProgramOptions(options, store, prompts);
    }
    const std::string before = ReadFileBytes(path);
    options.SetPort("com3:");
    prompts.answers.push_back(MessageAnswer::No);
    FileSettingsStore store(path);
    SaveProgramOptions(options, store, prompts);
    EXPECT_EQ(ReadFileBytes(path), before);
    EXPECT_EQ(Load().Port(), "com2:");
}

TEST_F(OptionsFixture, StoredBlockOfAnotherSizeIsIgnoredAndTextsAreAlwaysTerminated) {
    {
        FileSettingsStore store(path);
        ASSERT_TRUE(store.WriteValue(kOptionsKey, kOptionsValue,
                                     {StoreValueType::Binary, std::vector<std::uint8_t>(49, 'x')},
                                     nullptr));
    }
    EXPECT_EQ(Load().Port(), "com1:");

    std::vector<std::uint8_t> unterminated(50, 'A');
    {
        FileSettingsStore store(path);
        ASSERT_TRUE(store.WriteValue(kOptionsKey, kOptionsValue,
                                     {StoreValueType::Binary, unterminated}, nullptr));
    }
    const ProgramOptions options = Load();
    EXPECT_EQ(options.Port(), std::string(15, 'A'));
    EXPECT_EQ(options.Connection(), std::string(31, 'A'));
}

TEST_F(OptionsFixture, SettingsFileThatIsNotOursIsReportedAndNeverOverwritten) {
    std::filesystem::create_directories(dir.File("telvane"));
    WriteFileBytes(path, "something else entirely\n");
    const ProgramOptions options = Load(';');
    EXPECT_EQ(options.listSeparator, ',');
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{
                                   "Error during RegCreateKeyEx\n" + path +
                                   ":1: neither a [key] line, a name=value line nor a comment"});

    prompts.boxes.clear();
    FileSettingsStore store(path);
    SaveProgramOptions(options, store, prompts);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_NE(prompts.boxes[1].text.find("could not be saved"), std::string::npos);
    EXPECT_NE(prompts.boxes[1].text.find(path), std::string::npos);
    EXPECT_EQ(ReadFileBytes(path), "something else entirely\n");
}

TEST_F(OptionsFixture, FailureToStoreIsReportedWithThePath) {
    WriteFileBytes(dir.File("telvane"), ""); // a file where the settings folder goes
    ProgramOptions options = Load();
    FileSettingsStore store(path);
    SaveProgramOptions(options, store, prompts);
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[1].text.rfind("The program options could not be saved: ", 0), 0u);
    EXPECT_NE(prompts.boxes[1].text.find(dir.File("telvane")), std::string::npos);
}

TEST(ProgramOptionsFields, ConnectionsThatDoNotFitAreRefusedAndLongPortsKeptBesideTheField) {
    ProgramOptions options;
    EXPECT_FALSE(options.SetConnection(std::string(32, 'c')));
    EXPECT_TRUE(options.SetConnection(std::string(31, 'c')));

    EXPECT_TRUE(options.SetPort(std::string(15, 'p')));
    EXPECT_EQ(options.Port(), std::string(15, 'p'));
    EXPECT_EQ(options.LongPort(), "");
    EXPECT_TRUE(options.SetPort(std::string(16, 'q')));
    EXPECT_EQ(options.Port(), std::string(16, 'q'));
    EXPECT_EQ(std::string(options.port, sizeof options.port), std::string(15, 'q') + '\0');
    EXPECT_TRUE(options.SetPort("com2:"));
    EXPECT_EQ(options.Port(), "com2:");
    EXPECT_EQ(options.LongPort(), "");
    EXPECT_FALSE(options.SetPort(std::string("a\0b", 3)));
    EXPECT_EQ(options.Port(), "com2:");
}

TEST_F(OptionsFixture, LongPortGoesBesideTheBlockAndIsPreferredWhileTheBlockHoldsItsStart) {
    const std::string byId = "/dev/serial/by-id/usb-Prolific_Technology_Inc._USB-Serial_"
                             "Controller-if00-port0";
    ProgramOptions options = Load();
    ASSERT_TRUE(options.SetPort(byId));
    {
        FileSettingsStore store(path);
        SaveProgramOptions(options, store, prompts);
    }
    {
        FileSettingsStore reread(path);
        const auto block = reread.ReadValue(kOptionsKey, kOptionsValue);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->data, Block(',', "/dev/serial/by-", "fbus"));
        const auto longPort = reread.ReadValue(kOptionsKey, "LongPort");
        ASSERT_TRUE(longPort);
        EXPECT_EQ(longPort->type, StoreValueType::Text);
        EXPECT_EQ(std::string(longPort->data.begin(), longPort->data.end()), byId);
    }
    EXPECT_EQ(Load().Port(), byId);

    // A block written later by a program without long ports: the block's port counts.
    {
        FileSettingsStore store(path);
        ASSERT_TRUE(store.WriteValue(kOptionsKey, kOptionsValue,
                                     {StoreValueType::Binary, Block(',', "com3:", "fbus")},
                                     nullptr));
    }
    EXPECT_EQ(Load().Port(), "com3:");

    // Saving a port that fits empties the long one and stores the block as it always was.
    options.SetPort("/dev/ttyUSB0");
    {
        FileSettingsStore store(path);
        SaveProgramOptions(options, store, prompts);
    }
    FileSettingsStore reread(path);
    EXPECT_EQ(reread.ReadValue(kOptionsKey, kOptionsValue)->data,
              Block(',', "/dev/ttyUSB0", "fbus"));
    EXPECT_TRUE(reread.ReadValue(kOptionsKey, "LongPort")->data.empty());
    EXPECT_EQ(Load().Port(), "/dev/ttyUSB0");
}

TEST_F(OptionsFixture, APortThatFitsAddsNothingBesideTheBlock) {
    ProgramOptions options = Load();
    options.SetPort("com2:");
    {
        FileSettingsStore store(path);
        SaveProgramOptions(options, store, prompts);
    }
    FileSettingsStore reread(path);
    EXPECT_EQ(reread.ReadValue(kOptionsKey, kOptionsValue)->data, Block(',', "com2:", "fbus"));
    EXPECT_FALSE(reread.ReadValue(kOptionsKey, "LongPort"));
}
