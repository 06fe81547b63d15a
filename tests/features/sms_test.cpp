// ReadSMS, DecodeSMSGroup and DecodeSMSPart against the scripted phone and the real decoder.
#include "ReaderHarness.h"
#include "features/sms.h"

#include <cstring>
#include <gmock/gmock.h>
#include <memory>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

GSM_DateTime Stamp(int day, int timezone) {
    GSM_DateTime dt;
    std::memset(&dt, 0, sizeof dt);
    dt.Year = 2024;
    dt.Month = 1;
    dt.Day = day;
    dt.Hour = 12;
    dt.Minute = 30;
    dt.Second = 15;
    dt.Timezone = timezone;
    return dt;
}

GSM_SMSMessage Part(GSM_SMSMessageType kind, GSM_Coding_Type coding, GSM_SMS_State state,
                    const std::string& text) {
    GSM_SMSMessage part;
    std::memset(&part, 0, sizeof part);
    part.PDU = kind;
    part.Coding = coding;
    part.State = state;
    part.UDH.Type = UDH_NoUDH;
    SetUnicode(part.Number, "+41790000001");
    SetUnicode(part.SMSC.Number, "+41794999000");
    SetUnicode(part.Text, text);
    part.DateTime = Stamp(2, 3600);
    part.SMSCTime = Stamp(3, 7200);
    return part;
}

GSM_SMSMessage StatusReport(unsigned char status, const std::string& summary) {
    GSM_SMSMessage part =
        Part(SMS_Status_Report, SMS_Coding_Unicode_No_Compression, SMS_Read, summary);
    part.DeliveryStatus = status;
    return part;
}

std::unique_ptr<GSM_MultiSMSMessage> Group(std::initializer_list<GSM_SMSMessage> parts) {
    auto group = std::make_unique<GSM_MultiSMSMessage>();
    std::memset(group.get(), 0, sizeof *group);
    for (const GSM_SMSMessage& p : parts)
        group->SMS[group->Number++] = p;
    return group;
}

// The parts of a long text: a concatenation header with an 8-bit reference.
GSM_SMSMessage ConcatenatedPart(int number, int of) {
    GSM_SMSMessage part = Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead,
                               "part " + std::to_string(number));
    const unsigned char header[] = {
        0x05, 0x00, 0x03, 0x42, static_cast<unsigned char>(of), static_cast<unsigned char>(number)};
    part.UDH.Type = UDH_ConcatenatedMessages;
    part.UDH.Length = sizeof header;
    std::memcpy(part.UDH.Text, header, sizeof header);
    part.UDH.ID8bit = 0x42;
    part.UDH.ID16bit = -1;
    part.UDH.PartNumber = number;
    part.UDH.AllParts = of;
    return part;
}

TEST(DecodeSMSPart, StatusReportDetailsFollowTheTpStatusByte) {
    struct Row {
        unsigned char status;
        const char* details;
        const char* librarySummary; // for a part stored without the library's summary
    };
    const Row rows[] = {
        {0x00, "SM received by the SME", "Delivered"},
        {0x01, "SM forwarded by the SC to the SME but the SC is unable to confirm delivery",
         "Delivered"},
        {0x21, "Temporary error, SME busy", "Pending"},
        {0x24, "Temporary error, Quality of service not aviable", "Pending"},
        {0x44, "Permanent error, Quality of service not available", "Failed"},
        {0x45, "Permanent error, No internetworking available", "Failed"},
        {0x64, "Temporary error, Quality of service not available", "Failed"},
        {0x03, "Reserved/Specific to SC: 3", "Unknown"},
        {0x7f, "Temporary error, Reserved/Specific to SC: 7f", "Failed"},
        {0x80, "Reserved/Specific to SC: 80", "Unknown"},
        {0xff, "Temporary error, Reserved/Specific to SC: ff", "Failed"},
    };
    ReaderBinding phone;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.status));
        CSMS record;
        DecodeSMSPart(phone, StatusReport(row.status, "Delivered"), true, record);
        EXPECT_EQ(record.m_strDetails, row.details);
        EXPECT_EQ(record.m_strDeliveryStatus, "Delivered");

        CSMS stored;
        DecodeSMSPart(phone, StatusReport(row.status, ""), true, stored);
        EXPECT_EQ(stored.m_strDeliveryStatus, row.librarySummary);
    }
}

TEST(DecodeSMSPart, AStatusReportFillsItsFieldsAndLeavesCodingAndText) {
    ReaderBinding phone;
    CSMS record;
    record.m_strCoding = "earlier";
    record.m_strText = "earlier text";
    DecodeSMSPart(phone, StatusReport(0x00, "Delivered"), true, record);
    EXPECT_EQ(record.m_strCoding, "earlier");
    EXPECT_EQ(record.m_strText, "earlier text");
    EXPECT_EQ(record.m_strStatus, "Read");
    EXPECT_EQ(record.m_strRemoteNumber, "+41790000001");
    EXPECT_EQ(record.m_strSentDate, "2024-01-02 12:30:15 tz3600");
    EXPECT_EQ(record.m_strSMSCNumber, "+41794999000");
    EXPECT_EQ(record.m_strSMSCResponse, "2024-01-03 12:30:15 tz7200");

    // Without an error class the details keep what an earlier part left and the text follows.
    DecodeSMSPart(phone, StatusReport(0x02, "Delivered"), true, record);
    EXPECT_EQ(record.m_strDetails, "SM received by the SMESM replaced by the SC");
}

TEST(DecodeSMSPart, ReceivedAndSubmittedPartsFillTheirFields) {
    ReaderBinding phone;
    CSMS received;
    DecodeSMSPart(phone,
                  Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead, "Hello there"),
                  true, received);
    EXPECT_EQ(received.m_strCoding, "Default GSM alphabet");
    EXPECT_EQ(received.m_strStatus, "UnRead");
    EXPECT_EQ(received.m_strRemoteNumber, "+41790000001");
    EXPECT_EQ(received.m_strSentDate, "2024-01-02 12:30:15 tz3600");
    EXPECT_EQ(received.m_strSMSCNumber, "+41794999000");
    EXPECT_EQ(received.m_strText, "Hello there");
    EXPECT_EQ(received.m_strSMSCResponse + received.m_strDeliveryStatus + received.m_strDetails,
              "");

    CSMS submitted;
    DecodeSMSPart(phone, Part(SMS_Submit, SMS_Coding_Unicode_No_Compression, SMS_UnSent, "Out"),
                  true, submitted);
    EXPECT_EQ(submitted.m_strCoding, "Unicode");
    EXPECT_EQ(submitted.m_strStatus, "UnSent");
    EXPECT_EQ(submitted.m_strRemoteNumber, "+41790000001");
    EXPECT_EQ(submitted.m_strText, "Out");
    EXPECT_EQ(submitted.m_strSentDate, "");
    EXPECT_EQ(submitted.m_strSMSCNumber, "");
}

TEST(DecodeSMSPart, CodingStateAndTextFollowTheirTables) {
    struct Row {
        GSM_Coding_Type coding;
        GSM_SMS_State state;
        bool showText;
        const char* codingText;
        const char* stateText;
        const char* text;
    };
    const Row rows[] = {
        {SMS_Coding_Unicode_Compression, SMS_Sent, true, "Unicode", "Sent", "abc"},
        {SMS_Coding_Default_Compression, SMS_Read, true, "Default GSM alphabet", "Read", "abc"},
        {SMS_Coding_8bit, SMS_UnRead, true, "8 bit", "UnRead",
         "8 bit SMS, cannot be displayed here"},
        {SMS_Coding_8bit, SMS_UnRead, false, "8 bit", "UnRead", "kept"},
        {SMS_Coding_Default_No_Compression, SMS_Read, false, "Default GSM alphabet", "Read",
         "kept"},
        {static_cast<GSM_Coding_Type>(0), static_cast<GSM_SMS_State>(0), true, "kept", "kept",
         "abc"},
    };
    ReaderBinding phone;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.coding) + "/" + std::to_string(row.state));
        CSMS record;
        record.m_strCoding = record.m_strStatus = record.m_strText = "kept";
        DecodeSMSPart(phone, Part(SMS_Submit, row.coding, row.state, "abc"), row.showText, record);
        EXPECT_EQ(record.m_strCoding, row.codingText);
        EXPECT_EQ(record.m_strStatus, row.stateText);
        EXPECT_EQ(record.m_strText, row.text);
    }
}

// What real phones' replies led libgammu to: a received part "sent" when the reply held no
// state, a zone of +20:00 from a phone that swapped the digits of +08 quarter hours.
TEST(DecodeSMSPart, AStateOrAZoneNoMessageCanHaveIsLeftOut) {
    struct Row {
        GSM_SMSMessageType kind;
        GSM_SMS_State state;
        int timezone;
        const char* stateText;
        const char* date; // the time stamp's text
    };
    const Row rows[] = {
        {SMS_Deliver, SMS_Sent, 3600, "", "2024-01-02 12:30:15 tz3600"},
        {SMS_Status_Report, SMS_UnSent, 3600, "", "2024-01-02 12:30:15 tz3600"},
        {SMS_Status_Report, SMS_UnRead, 3600, "UnRead", "2024-01-02 12:30:15 tz3600"},
        {SMS_Deliver, SMS_Read, 72000, "Read", "2024-01-02 12:30:15"},
        {SMS_Deliver, SMS_Read, 14 * 3600, "Read", "2024-01-02 12:30:15 tz50400"},
        {SMS_Deliver, SMS_Read, -12 * 3600, "Read", "2024-01-02 12:30:15 tz-43200"},
        {SMS_Status_Report, SMS_Read, -13 * 3600, "Read", "2024-01-02 12:30:15"},
    };
    ReaderBinding phone;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + "/" + std::to_string(row.state) + "/" +
                     std::to_string(row.timezone));
        GSM_SMSMessage part = Part(row.kind, SMS_Coding_Default_No_Compression, row.state, "x");
        part.DateTime.Timezone = row.timezone;
        part.SMSCTime.Timezone = row.timezone;
        CSMS record;
        DecodeSMSPart(phone, part, true, record);
        EXPECT_EQ(record.m_strStatus, row.stateText);
        EXPECT_EQ(record.m_strSentDate, row.date);
        if (row.kind == SMS_Status_Report) {
            EXPECT_EQ(record.m_strSMSCResponse, std::string(row.date).replace(8, 2, "03"));
        }
    }
}

TEST(DecodeSMSPart, TextsAreReadOnlyAsFarAsThePartHoldsThem) {
    ReaderBinding phone;
    // A summary stored as 8-bit data: Length bytes, then whatever the buffer held before.
    GSM_SMSMessage report = StatusReport(0x00, "Delivered");
    report.Coding = SMS_Coding_8bit;
    report.Length = 18;
    std::memset(report.Text + 18, 0xbe, sizeof report.Text - 18);
    CSMS record;
    DecodeSMSPart(phone, report, true, record);
    EXPECT_EQ(record.m_strDeliveryStatus, "Delivered");

    // A text filling its whole field without a terminator.
    GSM_SMSMessage full = Part(SMS_Submit, SMS_Coding_Unicode_No_Compression, SMS_Sent, "");
    for (std::size_t i = 0; i < sizeof full.Text; i += 2) {
        full.Text[i] = 0;
        full.Text[i + 1] = 'x';
    }
    CSMS whole;
    DecodeSMSPart(phone, full, true, whole);
    EXPECT_EQ(whole.m_strText, std::string(sizeof full.Text / 2, 'x'));
}

TEST(DecodeSMSGroup, EachPartOfALongTextShowsItsOwnText) {
    ReaderBinding phone; // the library's own decoder
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        CSMS record;
        DecodeSMSGroup(phone, *Group({ConcatenatedPart(number, 2)}), record);
        EXPECT_EQ(record.m_strText, "part " + std::to_string(number));
        EXPECT_EQ(record.m_strCoding, "Default GSM alphabet");
        EXPECT_EQ(record.m_strStatus, "UnRead");
        EXPECT_EQ(record.m_strRemoteNumber, "+41790000001");
        EXPECT_EQ(record.m_strSentDate, "2024-01-02 12:30:15 tz3600");
        EXPECT_EQ(record.m_strSMSCNumber, "+41794999000");
        // Which part of how many.
        EXPECT_EQ(record.m_strDetails, number == 1 ? "1/2" : "2/2");
    }
    CSMS third;
    DecodeSMSGroup(phone, *Group({ConcatenatedPart(3, 12)}), third);
    EXPECT_EQ(third.m_strDetails, "3/12");
    CSMS plain;
    DecodeSMSGroup(
        phone, *Group({Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_Read, "plain")}),
        plain);
    EXPECT_EQ(plain.m_strText, "plain");
    EXPECT_EQ(plain.m_strDetails, "");

    CSMS eightBit;
    DecodeSMSGroup(phone, *Group({Part(SMS_Deliver, SMS_Coding_8bit, SMS_Read, "\x01\x02")}),
                   eightBit);
    EXPECT_EQ(eightBit.m_strText, "8 bit SMS, cannot be displayed here");
}

// A single part with EMS elements in its header (here text formatting): with EMS decoding the
// library would take it for its content; the decoder is asked without, so it is not taken.
GSM_SMSMessage PartWithEmsFormatting(GSM_Coding_Type coding) {
    GSM_SMSMessage part = Part(SMS_Deliver, coding, SMS_Read, "formatted");
    const unsigned char header[] = {0x05, 0x0A, 0x03, 0x00, 0x05, 0x01};
    part.UDH.Type = UDH_UserUDH;
    part.UDH.Length = sizeof header;
    std::memcpy(part.UDH.Text, header, sizeof header);
    part.UDH.ID8bit = -1;
    part.UDH.ID16bit = -1;
    return part;
}

TEST(DecodeSMSGroup, TheMultiPartDecoderIsAskedWithoutEms) {
    ReaderBinding phone;
    for (const GSM_Coding_Type coding : {SMS_Coding_Default_No_Compression, SMS_Coding_8bit}) {
        SCOPED_TRACE(coding);
        EXPECT_FALSE(phone.DecodeMultiPartSMS(Group({PartWithEmsFormatting(coding)}).get()));
    }
    CSMS text;
    DecodeSMSGroup(phone, *Group({PartWithEmsFormatting(SMS_Coding_Default_No_Compression)}), text);
    EXPECT_EQ(text.m_strText, "formatted");
    CSMS eightBit;
    DecodeSMSGroup(phone, *Group({PartWithEmsFormatting(SMS_Coding_8bit)}), eightBit);
    EXPECT_EQ(eightBit.m_strText, "8 bit SMS, cannot be displayed here");
}

TEST(DecodeSMSGroup, EveryPartWritesIntoTheRecordAndTheLastValueStays) {
    ReaderBinding phone;
    phone.multiPartVerdict = false;
    GSM_SMSMessage second = Part(SMS_Deliver, SMS_Coding_Unicode_No_Compression, SMS_Read, "two");
    SetUnicode(second.Number, "+2");
    CSMS record;
    DecodeSMSGroup(
        phone,
        *Group({Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead, "one"), second}),
        record);
    EXPECT_EQ(record.m_strText, "two");
    EXPECT_EQ(record.m_strCoding, "Unicode");
    EXPECT_EQ(record.m_strStatus, "Read");
    EXPECT_EQ(record.m_strRemoteNumber, "+2");

    // The decoder's verdict hides only the text of 8-bit parts.
    phone.multiPartVerdict = true;
    CSMS hidden;
    DecodeSMSGroup(phone, *Group({Part(SMS_Submit, SMS_Coding_8bit, SMS_Sent, "x")}), hidden);
    EXPECT_EQ(hidden.m_strText, "");
    EXPECT_EQ(hidden.m_strCoding, "8 bit");
    CSMS shown;
    DecodeSMSGroup(phone,
                   *Group({Part(SMS_Submit, SMS_Coding_8bit, SMS_Sent, "x"),
                           Part(SMS_Submit, SMS_Coding_Unicode_No_Compression, SMS_Sent, "y")}),
                   shown);
    EXPECT_EQ(shown.m_strText, "y");
}

// A phone whose message list holds the given groups, in folders "Inbox" and "Outbox".
struct SMSReadTest : ::testing::Test {
    ScriptedHarness h;
    RecordArray<CSMS> records;
    std::vector<std::unique_ptr<GSM_MultiSMSMessage>> groups;
    std::vector<bool> startFlags;
    std::vector<int> foldersOnEntry;
    GSM_Error afterLast = ERR_EMPTY;

    void SetUp() override {
        h.phone.multiPartVerdict = false;
        h.phone.getSMSFolders = [](GSM_SMSFolders* folders) {
            folders->Number = 2;
            SetUnicode(folders->Folder[0].Name, "Inbox");
            SetUnicode(folders->Folder[1].Name, "Outbox");
            return ERR_NONE;
        };
        h.phone.getNextSMS = [this](GSM_MultiSMSMessage* sms, bool start) {
            startFlags.push_back(start);
            foldersOnEntry.push_back(sms->SMS[0].Folder);
            const std::size_t index = startFlags.size() - 1;
            if (index >= groups.size())
                return afterLast;
            *sms = *groups[index];
            return ERR_NONE;
        };
    }
    void Holds(int location, int folder, GSM_SMSMessage part) {
        part.Location = location;
        part.Folder = folder;
        groups.push_back(Group({part}));
    }
};

TEST_F(SMSReadTest, EachGroupBecomesARecordWithItsLocationAndFolder) {
    Holds(10001, 1, Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_UnRead, "in"));
    Holds(20001, 2, Part(SMS_Submit, SMS_Coding_Default_No_Compression, SMS_Sent, "out"));
    Holds(30001, 3, Part(SMS_Submit, SMS_Coding_Default_No_Compression, SMS_Sent, "nowhere"));
    Holds(5, 0, Part(SMS_Submit, SMS_Coding_Default_No_Compression, SMS_Sent, "none"));
    ReadSMS(h.ctx, records);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]->m_nLocation, 10001);
    EXPECT_EQ(records[0]->m_strFolder, "Inbox");
    EXPECT_EQ(records[0]->m_strText, "in");
    EXPECT_EQ(records[1]->m_nLocation, 20001);
    EXPECT_EQ(records[1]->m_strFolder, "Outbox");
    EXPECT_EQ(records[2]->m_strFolder, "");
    EXPECT_EQ(records[3]->m_strFolder, "");
    EXPECT_THAT(startFlags, ElementsAre(true, false, false, false, false));
    EXPECT_THAT(foldersOnEntry, ElementsAre(0, 0, 0, 0, 0));
    EXPECT_EQ(h.status.events, ReadyEvents({}));
    EXPECT_THAT(h.BoxTexts(), IsEmpty());
    EXPECT_EQ(g_lastPhoneResult, ERR_NONE);
}

TEST_F(SMSReadTest, APhoneWithoutMessagesGivesAnEmptyList) {
    ReadSMS(h.ctx, records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_EQ(h.phone.CountCalls("GetNextSMS"), 1);
    EXPECT_EQ(h.status.events, ReadyEvents({}));
}

TEST_F(SMSReadTest, AGroupWithoutPartsKeepsOnlyItsLocationAndFolder) {
    auto empty = Group({});
    empty->SMS[0].Location = 10007;
    empty->SMS[0].Folder = 1;
    groups.push_back(std::move(empty));
    ReadSMS(h.ctx, records);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->m_nLocation, 10007);
    EXPECT_EQ(records[0]->m_strFolder, "Inbox");
    EXPECT_EQ(records[0]->m_strCoding + records[0]->m_strStatus + records[0]->m_strText, "");
}

TEST_F(SMSReadTest, AnErrorAfterThreeMessagesKeepsThemAndEndsWithQueryFailed) {
    for (int i = 1; i <= 3; ++i)
        Holds(10000 + i, 1, Part(SMS_Deliver, SMS_Coding_Default_No_Compression, SMS_Read, "m"));
    afterLast = ERR_TIMEOUT;
    ReadSMS(h.ctx, records);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_EQ(h.status.events, FailedEvents({}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_TIMEOUT)));
    EXPECT_EQ(g_lastPhoneResult, ERR_TIMEOUT);
}

TEST_F(SMSReadTest, ARefusedFolderListEndsBeforeAnyMessage) {
    h.phone.getSMSFolders = [](GSM_SMSFolders*) { return ERR_NOTIMPLEMENTED; };
    ReadSMS(h.ctx, records);
    EXPECT_THAT(records, IsEmpty());
    EXPECT_EQ(h.status.events, FailedEvents({}));
    EXPECT_THAT(h.BoxTexts(), ElementsAre(h.BoxFor(ERR_NOTIMPLEMENTED)));
    EXPECT_EQ(h.phone.CountCalls("GetNextSMS"), 0);
    EXPECT_EQ(h.phone.CountCalls("TerminateConnection"), 1);
}

} // namespace
