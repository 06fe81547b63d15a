// "Save to file..." offers the other formats beside CSV and chooses by the file's extension.
#include "export/CsvExport.h"
#include "support/DummyPhone.h"
#include "support/FeatureHarness.h"
#include "support/ScriptedBinding.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::StartsWith;

namespace {
struct SaveFormatFixture : ::testing::Test, FeatureHarness<ScriptedBinding> {
    TempDir dir;

    SaveFormatFixture() {
        auto contact = std::make_unique<CPhoneBook>();
        contact->m_nLocation = 4;
        contact->m_strName = "Ann";
        contact->m_strNumber = "555";
        for (const char* node : {"Phone Memory", "SIM", "Own"})
            view.PhoneBook(node).push_back(std::make_unique<CPhoneBook>(*contact));
        auto message = std::make_unique<CSMS>();
        message->m_nLocation = 10001;
        message->m_strText = "Hi";
        GSM_SMSMessage part{};
        part.PDU = SMS_Submit;
        part.Coding = SMS_Coding_8bit;
        part.State = SMS_Sent;
        part.Folder = 2;
        message->m_parts.push_back(part);
        view.m_arrSMS.push_back(std::move(message));
    }

    // Saves node under name; the file's bytes.
    std::string Save(const std::string& node, const std::string& name) {
        prompts.fileNames.push_back(dir.File(name));
        SaveToFile(ctx, view, node);
        return ReadFileBytes(dir.File(name));
    }
};
} // namespace

TEST_F(SaveFormatFixture, TheDialogOffersEachNodesFormatAfterCsv) {
    const struct {
        const char* node;
        const char* filter;
    } cases[] = {
        {"Phone Memory",
         "CSV Files (*.csv) |*.csv|vCard Files (*.vcf) |*.vcf|All Files (*.*) |*.*||"},
        {"SIM", "CSV Files (*.csv) |*.csv|vCard Files (*.vcf) |*.vcf|All Files (*.*) |*.*||"},
        {"Own", "CSV Files (*.csv) |*.csv|vCard Files (*.vcf) |*.vcf|All Files (*.*) |*.*||"},
        {"SMS Messages", "CSV Files (*.csv) |*.csv|SMS Backup Files (*.smsbackup) |*.smsbackup|All "
                         "Files (*.*) |*.*||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        prompts.fileRequests.clear();
        SaveToFile(ctx, view, c.node); // cancelled
        ASSERT_EQ(prompts.fileRequests.size(), 1u);
        EXPECT_EQ(prompts.fileRequests[0].filter, c.filter);
    }
}

TEST_F(SaveFormatFixture, TheExtensionChoosesTheFormatAndCsvStaysTheDefault) {
    options.listSeparator = ';';
    EXPECT_EQ(Save("SIM", "a.csv"), "4;Ann;555\r\n");
    EXPECT_EQ(Save("SIM", "typed-without-extension"), "4;Ann;555\r\n");
    EXPECT_EQ(Save("SIM", "a.smsbackup"), "4;Ann;555\r\n") << "not a format of this node";
    EXPECT_THAT(Save("Own", "a.VCF"), StartsWith("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ann\r\n"));
    EXPECT_THAT(Save("SMS Messages", "m.smsbackup"),
                StartsWith("; SMS backup written by Telvane\n\n[SMSBackup000]\n"));
    EXPECT_EQ(Save("SMS Messages", "m.vcf"), "10001;;;;;;;;;;Hi\r\n");
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(SaveFormatFixture, AFileThatCannotBeWrittenIsReportedWithThePath) {
    const std::string path = dir.File("no/such/folder/m.smsbackup");
    prompts.fileNames.push_back(path);
    SaveToFile(ctx, view, "SMS Messages");
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{"Cannot save " + path + ": No such file or directory"});
}
