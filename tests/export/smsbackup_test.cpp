// The SMS backup text of message records, pinned byte for byte.
#include "export/SmsBackupExport.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
void Put(unsigned char* field, const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        field[2 * i] = static_cast<unsigned char>(text[i] >> 8);
        field[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xff);
    }
}

GSM_SMSMessage Part(GSM_SMSMessageType pdu, GSM_Coding_Type coding, int folder) {
    GSM_SMSMessage sms;
    std::memset(&sms, 0, sizeof sms);
    sms.PDU = pdu;
    sms.Coding = coding;
    sms.Folder = folder;
    sms.State = SMS_Read;
    sms.Class = -1;
    sms.UDH.Type = UDH_NoUDH;
    return sms;
}

GSM_SMSMessage TextPart(GSM_SMSMessageType pdu, const std::u16string& text, int folder) {
    GSM_SMSMessage sms = Part(pdu, SMS_Coding_Unicode_No_Compression, folder);
    Put(sms.Text, text);
    sms.Length = static_cast<int>(text.size());
    return sms;
}

GSM_DateTime When(int year, int month, int day, int hour, int minute, int second, int zone) {
    GSM_DateTime t{};
    t.Year = year;
    t.Month = month;
    t.Day = day;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    t.Timezone = zone;
    return t;
}

const char* kTail = "Class = -1\n"
                    "ReplySMSC = False\n"
                    "RejectDuplicates = False\n"
                    "ReplaceMessage = 0\n"
                    "MessageReference = 0\n\n";
} // namespace

TEST(SmsBackupText, EveryPartOfEveryRecordWithItsNumbersDatesAndText) {
    GSM_SMSMessage received = TextPart(SMS_Deliver, u"Zo\u00eb\nok", 1);
    Put(received.Number, u"+4917612345678");
    Put(received.SMSC.Number, u"+49");
    received.State = SMS_UnRead;
    received.DateTime = When(2025, 3, 1, 8, 15, 0, 0);

    // A long message of two parts, each with its concatenation header.
    GSM_SMSMessage first = TextPart(SMS_Submit, u"part one", 2);
    GSM_SMSMessage second = TextPart(SMS_Submit, u"2", 2);
    for (GSM_SMSMessage* part : {&first, &second}) {
        part->State = SMS_Sent;
        part->UDH.Type = UDH_ConcatenatedMessages;
        part->UDH.Length = 6;
        const unsigned char udh[] = {
            0x05, 0x00, 0x03, 0x2a, 0x02, static_cast<unsigned char>(part == &first ? 1 : 2)};
        std::memcpy(part->UDH.Text, udh, sizeof udh);
    }

    GSM_SMSMessage report = Part(SMS_Status_Report, SMS_Coding_Default_No_Compression, 1);
    Put(report.Text, u"Delivered");
    report.Length = 9;
    report.DeliveryStatus = 0x21;
    report.DateTime = When(2025, 3, 2, 9, 0, 1, 3600);

    GSM_SMSMessage binary = Part(SMS_Deliver, SMS_Coding_8bit, 1);
    binary.Text[0] = 0x01;
    binary.Text[1] = 0xff;
    binary.Length = 2;

    RecordArray<CSMS> records;
    for (const auto& parts : std::vector<std::vector<GSM_SMSMessage>>{
             {received}, {first, second}, {report}, {binary}, {}}) {
        records.push_back(std::make_unique<CSMS>());
        records.back()->m_parts = parts;
    }

    const std::string empty = "SMSC = \"\"\nSMSCUnicode = \n";
    const std::string noNumber = "Number = \"\"\nNumberUnicode = \nName = \"\"\nNameUnicode = \n";
    EXPECT_EQ(
        SmsBackupText(records),
        std::string("; SMS backup written by Telvane\n\n"
                    "[SMSBackup000]\n"
                    "; Zo\xC3\xAB\n"
                    "; ok\n"
                    "SMSC = \"+49\"\n"
                    "SMSCUnicode = 002B00340039\n"
                    "PDU = Deliver\n"
                    "DateTime = 20250301T081500Z\n"
                    "State = UnRead\n"
                    "Number = \"+4917612345678\"\n"
                    "NumberUnicode = 002B0034003900310037003600310032003300340035003600370038\n"
                    "Name = \"\"\n"
                    "NameUnicode = \n"
                    "Text00 = 005A006F00EB000A006F006B\n"
                    "Coding = Unicode_No_Compression\n"
                    "Folder = 1\n"
                    "Length = 6\n") +
            kTail +
            "[SMSBackup001]\n"
            "; part one\n" +
            empty + "PDU = Submit\nState = Sent\n" + noNumber +
            "UDH = 0500032A0201\n"
            "Text00 = 00700061007200740020006F006E0065\n"
            "Coding = Unicode_No_Compression\nFolder = 2\nLength = 8\n" +
            kTail +
            "[SMSBackup002]\n"
            "; 2\n" +
            empty + "PDU = Submit\nState = Sent\n" + noNumber +
            "UDH = 0500032A0202\n"
            "Text00 = 0032\n"
            "Coding = Unicode_No_Compression\nFolder = 2\nLength = 1\n" +
            kTail +
            "[SMSBackup003]\n"
            "; Delivered\n" +
            empty +
            "PDU = Status_Report\n"
            "DeliveryStatus = 33\n"
            "DateTime = 20250302T080001Z\n"
            "TimeZone = +01:00\n"
            "State = Read\n" +
            noNumber +
            "Text00 = 00440065006C006900760065007200650064\n"
            "Coding = Default_No_Compression\nFolder = 1\nLength = 9\n" +
            kTail + "[SMSBackup004]\n" + empty + "PDU = Deliver\nState = Read\n" + noNumber +
            "Text00 = 01FF\n"
            "Coding = 8bit\nFolder = 1\nLength = 2\n" +
            kTail);
}

TEST(SmsBackupText, ALongTextIsSplitIntoNumberedLinesOf200Digits) {
    RecordArray<CSMS> records;
    records.push_back(std::make_unique<CSMS>());
    records.back()->m_parts = {TextPart(SMS_Submit, std::u16string(70, u'x'), 2)};
    const std::string text = SmsBackupText(records);
    std::string hex;
    for (int i = 0; i < 70; ++i)
        hex += "0078";
    EXPECT_NE(text.find("Text00 = " + hex.substr(0, 200) + "\nText01 = " + hex.substr(200, 80) +
                        "\nCoding"),
              std::string::npos)
        << text;
}

// The library's reader takes DateTime's digits as UTC: the instant in UTC, the phone's zone
// beside it; a date that is not valid as the phone gave it.
TEST(SmsBackupText, TheDateIsWrittenInUtcWithThePhonesZoneBeside) {
    struct Case {
        const char* what;
        GSM_DateTime when;
        const char* lines;
    };
    const Case cases[] = {
        {"UTC", When(2025, 3, 1, 8, 15, 0, 0), "DateTime = 20250301T081500Z\n"},
        {"east", When(2024, 5, 6, 8, 30, 12, 3600),
         "DateTime = 20240506T073012Z\nTimeZone = +01:00\n"},
        {"east, back over the year's end", When(2024, 1, 1, 0, 30, 0, 7200),
         "DateTime = 20231231T223000Z\nTimeZone = +02:00\n"},
        {"west, on to the next day", When(2024, 5, 6, 21, 15, 0, -18000),
         "DateTime = 20240507T021500Z\nTimeZone = -05:00\n"},
        {"half an hour", When(2024, 3, 1, 3, 0, 0, 19800),
         "DateTime = 20240229T213000Z\nTimeZone = +05:30\n"},
        {"not a date", When(2023, 2, 29, 10, 0, 0, 3600), "DateTime = 20230229T100000\n"},
    };
    for (const Case& c : cases) {
        GSM_SMSMessage sms = TextPart(SMS_Deliver, u"x", 1);
        sms.DateTime = c.when;
        RecordArray<CSMS> records;
        records.push_back(std::make_unique<CSMS>());
        records.back()->m_parts = {sms};
        const std::string text = SmsBackupText(records);
        const auto from = text.find("PDU = Deliver\n") + 14;
        EXPECT_EQ(text.substr(from, text.find("State = ") - from), c.lines) << c.what;
    }
}
