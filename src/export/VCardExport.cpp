// vCard 3.0 lines from the library's phonebook sub-entries.
#include "export/VCardExport.h"

#include "export/ExportFile.h"
#include "platform/Utf8Text.h"

#include <array>
#include <cstdio>
#include <optional>
#include <string_view>

namespace {
constexpr std::size_t kFoldAt = 75; // octets per line before the line end

struct Property {
    GSM_EntryType type;
    const char* name;     // with its fixed parameters
    const char* typeList; // the TYPE values a home or work location joins, or nullptr
};

// Numbers by kind; the TYPE names are those address books and libgammu read back.
constexpr std::array kNumbers = {
    Property{PBK_Number_General, "TEL", "VOICE"}, Property{PBK_Number_Mobile, "TEL", "CELL"},
    Property{PBK_Number_Fax, "TEL", "FAX"},       Property{PBK_Number_Pager, "TEL", "PAGER"},
    Property{PBK_Number_Other, "TEL", "OTHER"},   Property{PBK_Number_Messaging, "TEL", "MSG"},
    Property{PBK_Number_Video, "TEL", "VIDEO"},
};

constexpr std::array kTexts = {
    Property{PBK_Text_Email, "EMAIL", "INTERNET"},
    Property{PBK_Text_Email2, "EMAIL", "INTERNET"},
    Property{PBK_Text_URL, "URL", nullptr},
    Property{PBK_Text_Note, "NOTE", nullptr},
    Property{PBK_Text_Company, "ORG", nullptr},
    Property{PBK_Text_JobTitle, "TITLE", nullptr},
    Property{PBK_Text_NickName, "NICKNAME", nullptr},
    Property{PBK_Text_Postal, "LABEL", ""},
};

// The address parts in the order of the ADR value after its post box and extended address.
constexpr std::array kAddressParts = {PBK_Text_StreetAddress, PBK_Text_City, PBK_Text_State,
                                      PBK_Text_Zip, PBK_Text_Country};
// The N value's components in their order.
constexpr std::array kNameParts = {PBK_Text_LastName, PBK_Text_FirstName, PBK_Text_SecondName,
                                   PBK_Text_NamePrefix, PBK_Text_NameSuffix};

std::string Text(const GSM_SubMemoryEntry& entry) {
    return Utf8FromUcs2(entry.Text, sizeof entry.Text / 2);
}

// A text value with backslash, comma, semicolon and line ends escaped.
std::string Escaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else if (c == '\r') {
            out += "\\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

// Appends line with CR LF, folded before kFoldAt octets, never inside a UTF-8 character.
void AddLine(std::string& out, const std::string& line) {
    std::size_t start = 0;
    std::size_t room = kFoldAt;
    while (line.size() - start > room) {
        std::size_t cut = start + room;
        while (cut > start && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
            --cut;
        out.append(line, start, cut - start);
        out += "\r\n ";
        start = cut;
        room = kFoldAt - 1; // the continuation's leading blank counts
    }
    out.append(line, start, std::string::npos);
    out += "\r\n";
}

std::string TypeParameter(const char* types, GSM_EntryLocation location) {
    std::string list = types ? types : "";
    const char* where = location == PBK_Location_Home   ? "HOME"
                        : location == PBK_Location_Work ? "WORK"
                                                        : nullptr;
    if (where && types)
        list += list.empty() ? where : std::string(",") + where;
    return list.empty() ? std::string{} : ";TYPE=" + list;
}

const Property* Find(const auto& table, GSM_EntryType type) {
    for (const Property& p : table)
        if (p.type == type)
            return &p;
    return nullptr;
}

std::optional<std::string> First(const std::vector<GSM_SubMemoryEntry>& entries,
                                 GSM_EntryType type) {
    for (const auto& entry : entries)
        if (entry.EntryType == type)
            return Text(entry);
    return std::nullopt;
}

void AddNames(std::string& out, const std::vector<GSM_SubMemoryEntry>& entries) {
    std::array<std::optional<std::string>, kNameParts.size()> parts;
    bool structured = false;
    for (std::size_t i = 0; i < kNameParts.size(); ++i) {
        parts[i] = First(entries, kNameParts[i]);
        structured = structured || parts[i];
    }
    const auto name = First(entries, PBK_Text_Name);
    std::string n = "N:";
    if (structured) {
        for (std::size_t i = 0; i < parts.size(); ++i)
            n += (i == 0 ? "" : ";") + Escaped(parts[i].value_or(""));
    } else if (name) {
        n += Escaped(*name); // one component: the family name, as a phone keeps a single name
    }
    AddLine(out, n);

    std::string formatted;
    if (const auto formal = First(entries, PBK_Text_FormalName)) {
        formatted = *formal;
    } else if (name) {
        formatted = *name;
    } else {
        for (const std::size_t i : {3u, 1u, 2u, 0u, 4u}) // prefix, first, second, last, suffix
            if (parts[i] && !parts[i]->empty())
                formatted += (formatted.empty() ? "" : " ") + *parts[i];
    }
    AddLine(out, "FN:" + Escaped(formatted));
}

void AddAddress(std::string& out, const std::vector<GSM_SubMemoryEntry>& entries) {
    std::string value = ";"; // no post box, no extended address
    bool any = false;
    GSM_EntryLocation location = PBK_Location_Unknown;
    for (const GSM_EntryType part : kAddressParts) {
        value += ";";
        for (const auto& entry : entries) {
            if (entry.EntryType != part)
                continue;
            value += Escaped(Text(entry));
            if (!any)
                location = entry.Location;
            any = true;
            break;
        }
    }
    if (any)
        AddLine(out, "ADR" + TypeParameter("", location) + ":" + value);
}

void AddBirthday(std::string& out, const std::vector<GSM_SubMemoryEntry>& entries) {
    for (const auto& entry : entries) {
        if (entry.EntryType != PBK_Date || entry.Date.Year == 0)
            continue;
        char date[16];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", entry.Date.Year, entry.Date.Month,
                      entry.Date.Day);
        AddLine(out, std::string("BDAY:") + date);
        return;
    }
}

// The library's memory names of the nodes, for its X-GAMMU-MEMORY property.
struct NodeMemory {
    std::string_view node;
    const char* memory;
};
constexpr std::array kNodeMemories = {
    NodeMemory{"Phone Memory", "ME"}, NodeMemory{"SIM", "SM"},      NodeMemory{"Own", "ON"},
    NodeMemory{"Dialed", "DC"},       NodeMemory{"Received", "RC"}, NodeMemory{"Missing", "MC"},
};

// Where the entry was read, as libgammu's own vCards say it and its reader takes it back: a
// restore puts the entry where it was. Address books ignore X- properties.
void AddPlace(std::string& out, const CPhoneBook& record) {
    if (record.m_nLocation <= 0)
        return;
    AddLine(out, "X-GAMMU-LOCATION:" + std::to_string(record.m_nLocation));
    for (const NodeMemory& m : kNodeMemories)
        if (m.node == record.m_strMemory)
            AddLine(out, std::string("X-GAMMU-MEMORY:") + m.memory);
}

bool IsCallRegister(std::string_view memory) {
    return memory == "Dialed" || memory == "Received" || memory == "Missing";
}

void AddCard(std::string& out, const CPhoneBook& record) {
    AddLine(out, "BEGIN:VCARD");
    AddLine(out, "VERSION:3.0");
    if (record.m_entries.empty()) {
        const std::string name = LocaleTextToUtf8(record.m_strName);
        AddLine(out, "N:" + Escaped(name));
        AddLine(out, "FN:" + Escaped(name));
        if (!record.m_strNumber.empty())
            AddLine(out, "TEL;TYPE=VOICE:" + Escaped(LocaleTextToUtf8(record.m_strNumber)));
    } else {
        AddNames(out, record.m_entries);
        for (const auto& entry : record.m_entries) {
            const Property* p = Find(kNumbers, entry.EntryType);
            if (!p)
                p = Find(kTexts, entry.EntryType);
            if (p)
                AddLine(out, std::string(p->name) + TypeParameter(p->typeList, entry.Location) +
                                 ":" + Escaped(Text(entry)));
        }
        AddAddress(out, record.m_entries);
        // A call register's date is the call's, no birthday.
        if (!IsCallRegister(record.m_strMemory))
            AddBirthday(out, record.m_entries);
    }
    AddPlace(out, record);
    AddLine(out, "END:VCARD");
}
} // namespace

std::string VCardText(const RecordArray<CPhoneBook>& records) {
    std::string out;
    for (const auto& record : records)
        AddCard(out, *record);
    return out;
}

bool SaveVCardFile(const std::string& path, const RecordArray<CPhoneBook>& records,
                   std::string& error, IFileOutput& output) {
    return WriteExportFile(path, VCardText(records), error, output);
}
