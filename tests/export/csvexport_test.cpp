// "Save to file...": the CSV bytes of each list, the dialogs, and failures that keep the old file.
#include "export/CsvExport.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/Recorders.h"
#include "support/ScriptedBinding.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FailAfter : public IFileOutput {
public:
    explicit FailAfter(std::size_t budget) : m_budget(budget) {}
    ssize_t Write(int fd, const char* data, std::size_t size) override {
        if (m_budget == 0) {
            errno = EIO;
            return -1;
        }
        const std::size_t n = std::min(size, m_budget);
        m_budget -= n;
        return SystemFileOutput().Write(fd, data, n);
    }

private:
    std::size_t m_budget;
};

class SaveBinding : public ScriptedBinding {
public:
    std::vector<std::string> savedPaths;
    GSM_Error RingtoneFileBytes(const std::string& fileName, GSM_Ringtone* ringtone,
                                std::string& bytes) override {
        savedPaths.push_back(fileName);
        EXPECT_EQ(ringtone->NoteTone.NrCommands, 1);
        bytes = "MThd and the rest";
        return ERR_NONE;
    }
};

template <typename Record> void Add(RecordArray<Record>& array, Record record) {
    array.push_back(std::make_unique<Record>(std::move(record)));
}

CPhoneBook Entry(int location, std::string name, std::string number, std::string memory = "SIM",
                 std::string date = "") {
    CPhoneBook entry;
    entry.m_nLocation = location;
    entry.m_strName = std::move(name);
    entry.m_strNumber = std::move(number);
    entry.m_strMemory = std::move(memory);
    entry.m_strDateTime = std::move(date);
    return entry;
}

struct ExportFixture : ::testing::Test, FeatureHarness<SaveBinding> {
    TempDir dir;

    std::string Save(const std::string& node, char separator) {
        options.listSeparator = separator;
        const std::string path = dir.File(node + ".csv");
        prompts.fileNames.push_back(path);
        SaveToFile(ctx, view, node);
        return ReadFileBytes(path);
    }
};

TEST_F(ExportFixture, BookmarksInListOrder) {
    Add(view.m_arrBookmarks, CWAPbookmarks{3, "Home", "http://a.example/"});
    Add(view.m_arrBookmarks, CWAPbookmarks{1, "News", "http://n.example/x?a=1&b=2"});
    Add(view.m_arrBookmarks, CWAPbookmarks{2, "Mail", "wap.mail.example"});
    EXPECT_EQ(Save("Bookmarks", ';'), "3;Home;http://a.example/\r\n1;News;http://n.example/"
                                      "x?a=1&b=2\r\n2;Mail;wap.mail.example\r\n");
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const FileDialogRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Save File As");
    EXPECT_EQ(request.filter, "CSV Files (*.csv) |*.csv|All Files (*.*) |*.*||");
    EXPECT_EQ(request.initialName, "");
    EXPECT_EQ(request.defaultExtension, "");
    EXPECT_TRUE(request.pathMustExist);
    EXPECT_TRUE(request.hideReadOnly);
    EXPECT_TRUE(request.noChangeDirectory);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_FALSE(request.fileMustExist);
}

TEST_F(ExportFixture, PhonebookNodesWriteNameAndNumberOnly) {
    const std::string expected = "1;Anna;+4912345\r\n2;;555\r\n3;\"Smith; John\";777\r\n"
                                 "4;\"Say \"\"hi\"\"\";\"1\r\n2\"\r\n";
    for (const char* node : {"SIM", "Phone Memory", "Own"}) {
        SCOPED_TRACE(node);
        Add(view.PhoneBook(node), Entry(1, "Anna", "+4912345", node));
        Add(view.PhoneBook(node), Entry(2, "", "555", node));
        Add(view.PhoneBook(node), Entry(3, "Smith; John", "777", node));
        Add(view.PhoneBook(node), Entry(4, "Say \"hi\"", "1\n2", node));
        EXPECT_EQ(Save(node, ';'), expected);
    }
}

TEST_F(ExportFixture, EachPhonebookNodeSavesOnlyWhatWasReadForIt) {
    Add(view.PhoneBook("Received"),
        Entry(1, "Bob", "123", "Received", "Monday 1 Jan 2024 10:00:00"));
    Add(view.PhoneBook("SIM"), Entry(2, "Ann", "555"));
    EXPECT_EQ(Save("SIM", ','), "2,Ann,555\r\n");
    // Not read yet: nothing to save, no dialog.
    prompts.fileRequests.clear();
    SaveToFile(ctx, view, "Own");
    SaveToFile(ctx, view, "Phone Memory");
    EXPECT_TRUE(prompts.fileRequests.empty());
}

TEST_F(ExportFixture, SmscAndSmsInFieldOrder) {
    Add(view.m_arrSMSC, CSMSC{1, "Set 1", "+491", "+492", "Text", "Maximum time"});
    EXPECT_EQ(Save("SMSC Settings", ';'), "1;Set 1;+491;+492;Text;Maximum time\r\n");

    CSMS sms;
    sms.m_nLocation = 10001;
    sms.m_strCoding = "Default";
    sms.m_strStatus = "Read";
    sms.m_strRemoteNumber = "+4930";
    sms.m_strFolder = "Inbox";
    sms.m_strSentDate = "date";
    sms.m_strSMSCNumber = "+4917";
    sms.m_strSMSCResponse = "resp";
    sms.m_strDeliveryStatus = "deliv";
    sms.m_strDetails = "details";
    sms.m_strText = "Hello, world";
    Add(view.m_arrSMS, sms);
    EXPECT_EQ(Save("SMS Messages", ','),
              "10001,Default,Read,+4930,Inbox,date,+4917,resp,deliv,details,\"Hello, world\"\r\n");
}

TEST_F(ExportFixture, NothingToWriteOpensNoDialog) {
    Add(view.PhoneBook("Dialed"), Entry(1, "Bob", "123", "Dialed"));
    for (const char* node : {"SMS Messages", "Bookmarks", "SMSC Settings", "Dialed", "Received",
                             "Missing", "sim", "Date Time", "Unknown"}) {
        SCOPED_TRACE(node);
        SaveToFile(ctx, view, node);
    }
    SaveToFile(ctx, view, "SIM"); // not read
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ExportFixture, CancelledDialogWritesNothing) {
    Add(view.m_arrBookmarks, CWAPbookmarks{1, "a", "b"});
    SaveToFile(ctx, view, "Bookmarks");
    EXPECT_EQ(prompts.fileRequests.size(), 1u);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ExportFixture, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    for (std::size_t budget : {0u, 4u, 30u}) {
        SCOPED_TRACE(budget);
        prompts.boxes.clear();
        view.m_arrBookmarks.clear();
        for (int i = 1; i <= 3; ++i)
            Add(view.m_arrBookmarks, CWAPbookmarks{i, "Name", "Address"});
        const std::string path = dir.File("target.csv");
        WriteFileBytes(path, "previous\r\n");
        prompts.fileNames.push_back(path);
        FailAfter failing(budget);
        SaveToFile(ctx, view, "Bookmarks", failing);
        EXPECT_EQ(ReadFileBytes(path), "previous\r\n");
        EXPECT_EQ(prompts.Texts(),
                  std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(EIO)});
    }
}

TEST_F(ExportFixture, AMissingFolderIsReported) {
    Add(view.m_arrBookmarks, CWAPbookmarks{1, "a", "b"});
    const std::string path = dir.File("gone/out.csv");
    prompts.fileNames.push_back(path);
    SaveToFile(ctx, view, "Bookmarks");
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(ENOENT)});
}

TEST_F(ExportFixture, RingtonesSaveThePaneText) {
    pane.text = "Pane:d=4:c";
    prompts.fileNames.push_back(dir.File("tone.mid"));
    SaveToFile(ctx, view, "Ringtones");
    EXPECT_EQ(phone.savedPaths, std::vector<std::string>{dir.File("tone.mid")});
    EXPECT_EQ(ReadFileBytes(dir.File("tone.mid")), "MThd and the rest");
    ASSERT_EQ(prompts.fileRequests.size(), 1u);
    const FileDialogRequest& request = prompts.fileRequests[0];
    EXPECT_EQ(request.title, "Save File As");
    EXPECT_EQ(request.filter,
              "RTTL Files (*.rtx) |*.rtx|MIDI Files (*.mid) |*.mid|OTT Files (*.ott) |*.ott|"
              "iMelody Files (*.imy) |*.imy|WAV Files (*.wav) |*.wav|All Files (*.*) |*.*||");
    EXPECT_TRUE(request.pathMustExist && request.hideReadOnly && request.noChangeDirectory &&
                request.overwritePrompt);
}

TEST_F(ExportFixture, ARingtoneWriteGoesThroughTheSameOutput) {
    pane.text = "Pane:d=4:c";
    const std::string path = dir.File("tone.mid");
    WriteFileBytes(path, "previous");
    prompts.fileNames.push_back(path);
    FailAfter failing(5);
    SaveToFile(ctx, view, "Ringtones", failing);
    EXPECT_EQ(ReadFileBytes(path), "previous");
    EXPECT_EQ(prompts.Texts(),
              std::vector<std::string>{"Cannot save " + path + ": " + std::strerror(EIO)});
}

TEST_F(ExportFixture, RingtonesWithoutPaneTextOpenNoDialog) {
    SaveToFile(ctx, view, "Ringtones");
    ctx.textPane = nullptr;
    SaveToFile(ctx, view, "Ringtones");
    EXPECT_TRUE(prompts.fileRequests.empty());
    EXPECT_TRUE(phone.savedPaths.empty());
}

} // namespace
