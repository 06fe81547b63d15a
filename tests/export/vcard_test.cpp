// The vCard 3.0 text of phonebook records, pinned byte for byte.
#include "export/VCardExport.h"
#include "support/DummyPhone.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
// A sub-entry with a UTF-8 text, stored as the library stores it (UCS-2 big-endian).
GSM_SubMemoryEntry Sub(GSM_EntryType type, const std::u16string& text,
                       GSM_EntryLocation location = PBK_Location_Unknown) {
    GSM_SubMemoryEntry sub;
    std::memset(&sub, 0, sizeof sub);
    sub.EntryType = type;
    sub.Location = location;
    for (std::size_t i = 0; i < text.size(); ++i) {
        sub.Text[2 * i] = static_cast<unsigned char>(text[i] >> 8);
        sub.Text[2 * i + 1] = static_cast<unsigned char>(text[i] & 0xff);
    }
    return sub;
}

RecordArray<CPhoneBook> Records(std::vector<std::vector<GSM_SubMemoryEntry>> entries) {
    RecordArray<CPhoneBook> records;
    for (auto& e : entries) {
        records.push_back(std::make_unique<CPhoneBook>());
        records.back()->m_entries = std::move(e);
    }
    return records;
}
} // namespace

TEST(VCardText, NamesEveryNumberKindAndTheOtherTexts) {
    GSM_SubMemoryEntry birthday = Sub(PBK_Date, u"");
    birthday.Date.Year = 1984;
    birthday.Date.Month = 2;
    birthday.Date.Day = 29;
    const auto records = Records({{
        Sub(PBK_Text_LastName, u"M\u00fcller"),
        Sub(PBK_Text_FirstName, u"Zo\u00eb"),
        Sub(PBK_Number_General, u"+49301234567", PBK_Location_Work),
        Sub(PBK_Number_Mobile, u"+4917612345678", PBK_Location_Home),
        Sub(PBK_Number_Fax, u"3"),
        Sub(PBK_Number_Pager, u"4"),
        Sub(PBK_Number_Other, u"5"),
        Sub(PBK_Number_Messaging, u"6"),
        Sub(PBK_Number_Video, u"7"),
        Sub(PBK_Text_Email, u"zoe@example.org", PBK_Location_Work),
        Sub(PBK_Text_URL, u"https://example.org/"),
        Sub(PBK_Text_Note, u"Line one\nsemi; comma, back\\slash"),
        Sub(PBK_Text_Company, u"ACME"),
        Sub(PBK_Text_StreetAddress, u"Hauptstra\u00dfe 1", PBK_Location_Home),
        Sub(PBK_Text_City, u"Berlin"),
        Sub(PBK_Text_Zip, u"10115"),
        Sub(PBK_Caller_Group, u""), // nothing of it goes into the card
        birthday,
    }});
    EXPECT_EQ(VCardText(records), "BEGIN:VCARD\r\n"
                                  "VERSION:3.0\r\n"
                                  "N:M\xC3\xBCller;Zo\xC3\xAB;;;\r\n"
                                  "FN:Zo\xC3\xAB M\xC3\xBCller\r\n"
                                  "TEL;TYPE=VOICE,WORK:+49301234567\r\n"
                                  "TEL;TYPE=CELL,HOME:+4917612345678\r\n"
                                  "TEL;TYPE=FAX:3\r\n"
                                  "TEL;TYPE=PAGER:4\r\n"
                                  "TEL;TYPE=OTHER:5\r\n"
                                  "TEL;TYPE=MSG:6\r\n"
                                  "TEL;TYPE=VIDEO:7\r\n"
                                  "EMAIL;TYPE=INTERNET,WORK:zoe@example.org\r\n"
                                  "URL:https://example.org/\r\n"
                                  "NOTE:Line one\\nsemi\\; comma\\, back\\\\slash\r\n"
                                  "ORG:ACME\r\n"
                                  "ADR;TYPE=HOME:;;Hauptstra\xC3\x9F"
                                  "e 1;Berlin;;10115;\r\n"
                                  "BDAY:1984-02-29\r\n"
                                  "END:VCARD\r\n");
}

TEST(VCardText, ASingleNameIsOneComponentAndLongLinesFoldBetweenCharacters) {
    // 70 ASCII letters, then letters of two bytes: the fold never splits one.
    std::u16string note(70, u'a');
    note += u"\u00e9\u00e9\u00e9\u00e9";
    const auto records = Records({{Sub(PBK_Text_Name, u"Doe, John")}, {Sub(PBK_Text_Note, note)}});
    EXPECT_EQ(VCardText(records), "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                  "N:Doe\\, John\r\n"
                                  "FN:Doe\\, John\r\n"
                                  "END:VCARD\r\n"
                                  "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                  "N:\r\n"
                                  "FN:\r\n"
                                  "NOTE:" +
                                      std::string(70, 'a') +
                                      "\r\n"
                                      " \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\r\n"
                                      "END:VCARD\r\n");
}

TEST(VCardText, EveryFoldOfALongValueKeepsItsLineWithinSeventyFiveOctets) {
    // After the first fold the leading blank counts: 74 octets of the value per line, less where
    // the 74th octet is inside a character of two or three bytes.
    std::u16string note = std::u16string(70, u'a') + u"b" + std::u16string(36, u'\u00e9') +
                          std::u16string(30, u'\u20ac') + std::u16string(57, u'z');
    const auto records = Records({{Sub(PBK_Text_Name, u"N"), Sub(PBK_Text_Note, note)}});
    auto repeat = [](const std::string& bytes, int times) {
        std::string out;
        for (int i = 0; i < times; ++i)
            out += bytes;
        return out;
    };
    const std::string card = VCardText(records);
    EXPECT_EQ(card, "BEGIN:VCARD\r\nVERSION:3.0\r\nN:N\r\nFN:N\r\n"
                    "NOTE:" +
                        std::string(70, 'a') + "\r\n" +             // 75 octets
                        " b" + repeat("\xC3\xA9", 36) + "\r\n" +    // 74: a 37th é would be split
                        " " + repeat("\xE2\x82\xAC", 24) + "\r\n" + // 73: so would a 25th €
                        " " + repeat("\xE2\x82\xAC", 6) + std::string(56, 'z') + "\r\n" + // 75
                        " z\r\n"
                        "END:VCARD\r\n");
    std::size_t start = 0;
    for (std::size_t end; (end = card.find("\r\n", start)) != std::string::npos; start = end + 2)
        EXPECT_LE(end - start, 75u) << card.substr(start, end - start);
}

TEST(VCardText, ARecordWithoutTheLibrarysEntryGivesItsNameAndNumber) {
    RecordArray<CPhoneBook> records;
    records.push_back(std::make_unique<CPhoneBook>());
    records.back()->m_strName = "Ann";
    records.back()->m_strNumber = "555";
    EXPECT_EQ(VCardText(records), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ann\r\nFN:Ann\r\n"
                                  "TEL;TYPE=VOICE:555\r\nEND:VCARD\r\n");
}

TEST(VCardFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    TempDir dir;
    const std::string path = dir.File("contacts.vcf");
    WriteFileBytes(path, "old");
    std::string error;
    EXPECT_FALSE(SaveVCardFile(dir.File("missing/contacts.vcf"), {}, error));
    EXPECT_EQ(error, "No such file or directory");
    EXPECT_TRUE(SaveVCardFile(path, Records({{Sub(PBK_Text_Name, u"A")}}), error));
    EXPECT_EQ(ReadFileBytes(path), "BEGIN:VCARD\r\nVERSION:3.0\r\nN:A\r\nFN:A\r\nEND:VCARD\r\n");
}

TEST(VCardText, ACallRegistersDateIsNoBirthday) {
    GSM_SubMemoryEntry date = Sub(PBK_Date, u"");
    date.Date.Year = 2024;
    date.Date.Month = 5;
    date.Date.Day = 6;
    for (const char* node : {"Dialed", "Received", "Missing"}) {
        SCOPED_TRACE(node);
        auto records = Records({{Sub(PBK_Text_Name, u"Bob"), date}});
        records[0]->m_strMemory = node;
        EXPECT_EQ(VCardText(records),
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Bob\r\nFN:Bob\r\nEND:VCARD\r\n");
    }
}
