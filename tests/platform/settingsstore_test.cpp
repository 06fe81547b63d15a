// The settings file as a person writes it: comments, blanks, CR LF, plain values; the lines it
// does not know kept on save; errors with the file and the line; links followed.
#include "platform/SettingsStore.h"
#include "support/DummyPhone.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
std::string TextOf(const std::optional<StoreValue>& value) {
    if (!value || value->type != StoreValueType::Text)
        return "(no text value)";
    return std::string(value->data.begin(), value->data.end());
}

StoreValue Binary(std::vector<std::uint8_t> data) {
    return {StoreValueType::Binary, std::move(data)};
}
} // namespace

TEST(SettingsFileAsWritten, ReadsWhatAPersonWrites) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteFileBytes(path, "; my phone settings\r\n"
                         "\r\n"
                         "  [ Control Panel\\International ]  \r\n"
                         "# the separator for CSV\r\n"
                         "  sList =  ;  \r\n"
                         "quoted = \" \"\r\n"
                         "exact=text: x \r\n"
                         "[Other]\r\n"
                         "hexed = texthex:41 \r\n"
                         "Bin=hex:00ff");
    FileSettingsStore store(path);
    EXPECT_EQ(store.CreateKey("Control Panel\\International"), KeyOpenResult::Opened);
    EXPECT_EQ(TextOf(store.ReadValue("Control Panel\\International", "sList")), ";");
    EXPECT_EQ(TextOf(store.ReadValue("control panel\\international", "SLIST")), ";")
        << "names compare as registry names do, without case";
    EXPECT_EQ(TextOf(store.ReadValue("Control Panel\\International", "quoted")), " ");
    EXPECT_EQ(TextOf(store.ReadValue("Control Panel\\International", "exact")), " x ");
    EXPECT_EQ(TextOf(store.ReadValue("Other", "hexed")), "A");
    EXPECT_EQ(store.ReadValue("Other", "bin")->data, (std::vector<std::uint8_t>{0, 0xff}));
    EXPECT_EQ(store.Where("Control Panel\\International", "sList"), path + ":5");
}

TEST(SettingsFileAsWritten, ErrorsNameTheFileAndTheLine) {
    TempDir dir;
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"[K]\nv=1\ngarbage\n", ":3: neither a [key] line, a name=value line nor a comment"},
        {"# c\nv=1\n", ":2: a name=value line before the first [key] line"},
        {"[K]\r\n[L\r\n", ":2: a [key] line without its closing ]"},
        {"[K]\nv=hex:abc\n", ":2: a hex: value that is not an even number of hexadecimal digits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string path = dir.File("settings.ini");
        WriteFileBytes(path, c.text);
        FileSettingsStore store(path);
        EXPECT_EQ(store.CreateKey("K"), KeyOpenResult::Failed);
        EXPECT_EQ(store.Problem(), path + c.problem);
        std::string reason;
        EXPECT_FALSE(store.WriteValue("K", "v", Binary({1}), &reason));
        EXPECT_EQ(reason, path + c.problem);
        EXPECT_EQ(ReadFileBytes(path), c.text) << "a file not understood is never overwritten";
    }
    std::filesystem::create_directory(dir.File("folder.ini"));
    FileSettingsStore folder(dir.File("folder.ini"));
    EXPECT_EQ(folder.CreateKey("K"), KeyOpenResult::Failed);
    EXPECT_EQ(folder.Problem(), dir.File("folder.ini") + ": Is a directory");
}

TEST(SettingsFileAsWritten, SaveKeepsEveryLineItDoesNotWrite) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    const std::string before = "; mine\r\n"
                               "[Software\\Ombrel Software\\Telvane]\r\n"
                               "  Options = hex:01\r\n"
                               "LongPort=text:/dev/serial/by-id/usb-Prolific-port0\r\n"
                               "\r\n"
                               "[Unknown To Telvane]\r\n"
                               "weird = \"kept\"\r\n";
    WriteFileBytes(path, before);
    FileSettingsStore store(path);
    ASSERT_EQ(store.CreateKey("Software\\Ombrel Software\\Telvane"), KeyOpenResult::Opened);
    ASSERT_EQ(store.CreateKey("New\\Key"), KeyOpenResult::Created);
    ASSERT_TRUE(
        store.WriteValue("Software\\Ombrel Software\\Telvane", "Options", Binary({2, 3}), nullptr));
    ASSERT_TRUE(
        store.WriteValue("Unknown To Telvane", "added", {StoreValueType::Text, {'v'}}, nullptr));
    EXPECT_EQ(ReadFileBytes(path), "; mine\r\n"
                                   "[Software\\Ombrel Software\\Telvane]\r\n"
                                   "Options=hex:0203\r\n"
                                   "LongPort=text:/dev/serial/by-id/usb-Prolific-port0\r\n"
                                   "\r\n"
                                   "[Unknown To Telvane]\r\n"
                                   "weird = \"kept\"\r\n"
                                   "added=text:v\r\n"
                                   "\r\n"
                                   "[New\\Key]\r\n");
}

TEST(SettingsFileAsWritten, EditsMadeWhileTheProgramRunsSurviveASave) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    FileSettingsStore store(path);
    ASSERT_EQ(store.CreateKey("K"), KeyOpenResult::Created);
    WriteFileBytes(path, "[K]\nsList=;\n");
    ASSERT_TRUE(store.WriteValue("K", "Options", Binary({1}), nullptr));
    EXPECT_EQ(ReadFileBytes(path), "[K]\nsList=;\nOptions=hex:01\n");
}

TEST(SettingsFileAsWritten, ASymbolicLinkKeepsPointingAtTheFileItNames) {
    TempDir dir;
    std::filesystem::create_directory(dir.File("dotfiles"));
    WriteFileBytes(dir.File("dotfiles/telvane.ini"), "[K]\n");
    std::filesystem::create_directory(dir.File("telvane"));
    std::filesystem::create_symlink("../dotfiles/telvane.ini", dir.File("telvane/settings.ini"));
    FileSettingsStore store(dir.File("telvane/settings.ini"));
    ASSERT_TRUE(store.WriteValue("K", "v", Binary({0xab}), nullptr));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("telvane/settings.ini")));
    EXPECT_EQ(ReadFileBytes(dir.File("dotfiles/telvane.ini")), "[K]\nv=hex:ab\n");
    EXPECT_EQ(std::filesystem::directory_iterator(dir.File("dotfiles"))->path().filename(),
              "telvane.ini")
        << "no temporary file is left behind";
}
