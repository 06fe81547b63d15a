// The text form of the library's SMS backup: an INI file of "name = value" lines.
#include "export/SmsBackupExport.h"

#include "export/ExportFile.h"
#include "export/UtcTime.h"
#include "platform/Utf8Text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {
constexpr std::size_t kTextChunk = 200;   // hex digits per TextNN line, as the library writes
constexpr std::size_t kCommentWidth = 76; // characters per comment line

std::string Hex(const unsigned char* data, std::size_t length) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < length; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::size_t UnitCount(const unsigned char* text, std::size_t maxUnits) {
    std::size_t n = 0;
    while (n < maxUnits && (text[2 * n] != 0 || text[2 * n + 1] != 0))
        ++n;
    return n;
}

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

// name = "text" and nameUnicode = its UCS-2 in hex, which the library reads first.
void AddText(std::string& out, const char* name, const unsigned char* text, std::size_t maxUnits) {
    const std::size_t units = UnitCount(text, maxUnits);
    out += std::string(name) + " = " + Quoted(Utf8FromUcs2(text, units)) + "\n";
    out += std::string(name) + "Unicode = " + Hex(text, units * 2) + "\n";
}

// The decoded text as comment lines, split at line ends and at kCommentWidth characters.
void AddComment(std::string& out, const std::string& utf8) {
    std::string line;
    std::size_t characters = 0;
    const auto flush = [&] {
        out += "; " + line + "\n";
        line.clear();
        characters = 0;
    };
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\n' || c == '\r') {
            flush();
            if (c == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
                ++i;
            continue;
        }
        const bool starts = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (starts && characters == kCommentWidth)
            flush();
        line += c;
        characters += starts ? 1 : 0;
    }
    flush();
}

const char* CodingName(GSM_Coding_Type coding) {
    switch (coding) {
    case SMS_Coding_Unicode_No_Compression:
        return "Unicode_No_Compression";
    case SMS_Coding_Unicode_Compression:
        return "Unicode_Compression";
    case SMS_Coding_Default_No_Compression:
        return "Default_No_Compression";
    case SMS_Coding_Default_Compression:
        return "Default_Compression";
    case SMS_Coding_8bit:
        break;
    }
    return "8bit";
}

const char* StateName(GSM_SMS_State state) {
    switch (state) {
    case SMS_Sent:
        return "Sent";
    case SMS_UnSent:
        return "UnSent";
    case SMS_Read:
        return "Read";
    case SMS_UnRead:
        break;
    }
    return "UnRead";
}

const char* PduName(GSM_SMSMessageType pdu) {
    switch (pdu) {
    case SMS_Deliver:
        return "Deliver";
    case SMS_Status_Report:
        return "Status_Report";
    case SMS_Submit:
        break;
    }
    return "Submit";
}

const char* Bool(gboolean value) {
    return value ? "True" : "False";
}

// DateTime in UTC, marked "Z": the library's reader takes the digits as UTC whatever follows
// them, so a local time would come back moved by its zone. The phone's zone follows as TimeZone
// ("+01:00"), which that reader does not take; it stays in the file so that nothing the phone
// gave is lost. A restore cannot give it back: the library encodes a message's date with zone 0
// and the digits it is given, so only the UTC digits keep the instant. A date that is not valid
// is written as the phone gave it.
void AddDateTime(std::string& out, const GSM_DateTime& phone) {
    char line[64];
    const std::optional<GSM_DateTime> utc = InUtc(phone);
    const GSM_DateTime& t = utc ? *utc : phone;
    std::snprintf(line, sizeof line, "DateTime = %04d%02d%02dT%02d%02d%02d%s\n", t.Year, t.Month,
                  t.Day, t.Hour, t.Minute, t.Second, utc || phone.Timezone == 0 ? "Z" : "");
    out += line;
    if (utc && phone.Timezone != 0) {
        const int minutes = std::abs(phone.Timezone) / 60;
        std::snprintf(line, sizeof line, "TimeZone = %c%02d:%02d\n", phone.Timezone < 0 ? '-' : '+',
                      minutes / 60, minutes % 60);
        out += line;
    }
}

void AddPart(std::string& out, const GSM_SMSMessage& sms, int index) {
    char line[64];
    std::snprintf(line, sizeof line, "[SMSBackup%03d]\n", index);
    out += line;
    const bool text = sms.Coding == SMS_Coding_Default_No_Compression ||
                      sms.Coding == SMS_Coding_Unicode_No_Compression;
    const std::size_t maxUnits = sizeof sms.Text / 2;
    const std::size_t length = std::clamp<std::size_t>(
        static_cast<std::size_t>(std::max(sms.Length, 0)), 0, text ? maxUnits : sizeof sms.Text);
    if (text)
        AddComment(out, Utf8FromUcs2(sms.Text, length));
    AddText(out, "SMSC", sms.SMSC.Number, sizeof sms.SMSC.Number / 2);
    out += std::string("PDU = ") + PduName(sms.PDU) + "\n";
    if (sms.PDU == SMS_Status_Report)
        out += "DeliveryStatus = " + std::to_string(sms.DeliveryStatus) + "\n";
    if (sms.DateTime.Year != 0)
        AddDateTime(out, sms.DateTime);
    out += std::string("State = ") + StateName(sms.State) + "\n";
    AddText(out, "Number", sms.Number, sizeof sms.Number / 2);
    AddText(out, "Name", sms.Name, sizeof sms.Name / 2);
    if (sms.UDH.Length > 0)
        out += "UDH = " +
               Hex(sms.UDH.Text, std::min<std::size_t>(static_cast<std::size_t>(sms.UDH.Length),
                                                       sizeof sms.UDH.Text)) +
               "\n";
    const std::string data = Hex(sms.Text, text ? length * 2 : length);
    for (std::size_t at = 0, n = 0; at < data.size() || n == 0; at += kTextChunk, ++n) {
        std::snprintf(line, sizeof line, "Text%02zu = ", n);
        out += line + data.substr(std::min(at, data.size()), kTextChunk) + "\n";
    }
    out += std::string("Coding = ") + CodingName(sms.Coding) + "\n";
    out += "Folder = " + std::to_string(sms.Folder) + "\n";
    out += "Length = " + std::to_string(length) + "\n";
    out += "Class = " + std::to_string(sms.Class) + "\n";
    out += std::string("ReplySMSC = ") + Bool(sms.ReplyViaSameSMSC) + "\n";
    out += std::string("RejectDuplicates = ") + Bool(sms.RejectDuplicates) + "\n";
    out += "ReplaceMessage = " + std::to_string(sms.ReplaceMessage) + "\n";
    out += "MessageReference = " + std::to_string(sms.MessageReference) + "\n\n";
}
} // namespace

std::string SmsBackupText(const RecordArray<CSMS>& records) {
    std::string out = "; SMS backup written by Telvane\n\n";
    int index = 0;
    for (const auto& record : records)
        for (const GSM_SMSMessage& part : record->m_parts)
            AddPart(out, part, index++);
    return out;
}

bool SaveSmsBackupFile(const std::string& path, const RecordArray<CSMS>& records,
                       std::string& error, IFileOutput& output) {
    return WriteExportFile(path, SmsBackupText(records), error, output);
}
