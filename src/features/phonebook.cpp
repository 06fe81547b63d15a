// Reading the phonebook memories and the call registers.
#include "features/phonebook.h"

#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// How a refused memory status is taken.
enum class StatusQuery {
    Optional, // asked; a phone that gives no status gets the fixed number
    Required, // asked; a refusal ends the read
};

// A phonebook memory is walked by the driver where it offers that (AT reads ranges); a call
// register is read location by location, and "invalid location" past its last entry ends it.
enum class MemoryKind { Phonebook, CallRegister };

struct MemorySelection {
    std::string_view node;
    GSM_MemoryType memory;
    StatusQuery status;
    MemoryKind kind;
};

constexpr std::array kMemories{
    MemorySelection{"Phone Memory", MEM_ME, StatusQuery::Optional, MemoryKind::Phonebook},
    MemorySelection{"SIM", MEM_SM, StatusQuery::Required, MemoryKind::Phonebook},
    MemorySelection{"Own", MEM_ON, StatusQuery::Required, MemoryKind::Phonebook},
    MemorySelection{"Dialed", MEM_DC, StatusQuery::Optional, MemoryKind::CallRegister},
    MemorySelection{"Received", MEM_RC, StatusQuery::Optional, MemoryKind::CallRegister},
    MemorySelection{"Missing", MEM_MC, StatusQuery::Optional, MemoryKind::CallRegister},
};

constexpr int kFixedLocations = 100;

enum class SubEntryValue { Text, DateTime };

struct SubEntryField {
    GSM_EntryType kind;
    std::string CPhoneBook::*field;
    SubEntryValue value;
};

constexpr std::array kSubEntryFields{
    SubEntryField{PBK_Number_General, &CPhoneBook::m_strNumber, SubEntryValue::Text},
    SubEntryField{PBK_Text_Name, &CPhoneBook::m_strName, SubEntryValue::Text},
    SubEntryField{PBK_Date, &CPhoneBook::m_strDateTime, SubEntryValue::DateTime},
};

const MemorySelection* FindMemory(std::string_view node) {
    const auto it = std::find_if(kMemories.begin(), kMemories.end(),
                                 [node](const MemorySelection& m) { return m.node == node; });
    return it == kMemories.end() ? nullptr : &*it;
}

// The locations to read and how many entries the phone holds among them (none: unknown).
struct ReadBounds {
    int highest = kFixedLocations;
    std::optional<int> used;
};

// Asks the memory's status; false when the read has to end.
bool FindBounds(FeatureContext& ctx, const MemorySelection& selection, ReadBounds& bounds) {
    GSM_MemoryStatus status;
    // A status reply differs from an entry's, so one that comes late cannot fill a row.
    const GSM_Error result = AskUntilAnswered([&] {
                                 std::memset(&status, 0, sizeof status);
                                 status.MemoryType = selection.memory;
                                 return ctx.phone().GetMemoryStatus(&status);
                             }).result;
    if (selection.status == StatusQuery::Required) {
        if (!AcceptResult(ctx, result))
            return false;
    } else {
        g_lastPhoneResult = result;
        if (result != ERR_NONE)
            return true;
    }
    // Entries may sit after gaps, so the whole memory is the bound, not the used count.
    bounds.used = std::max(status.MemoryUsed, 0);
    bounds.highest = std::max(status.MemoryUsed + status.MemoryFree, *bounds.used);
    return true;
}

// Empties the entry for the next request of `memory` at `location`.
void ResetEntry(GSM_MemoryEntry& entry, GSM_MemoryType memory, int location) {
    GSM_FreeMemoryEntry(&entry);
    std::memset(&entry, 0, sizeof entry);
    entry.MemoryType = memory;
    entry.Location = location;
}

bool Offered(GSM_Error result) {
    return result != ERR_NOTSUPPORTED && result != ERR_NOTIMPLEMENTED;
}

enum class WalkOutcome { Ended, NotOffered };

// The driver's walk: each request gives the next entry after the last one found, the driver
// stepping over empty locations itself; ERR_EMPTY past the last. Ends the operation, unless the
// driver offers no walk.
WalkOutcome WalkMemory(FeatureContext& ctx, const MemorySelection& selection,
                       const ReadBounds& bounds, const std::string& node,
                       RecordArray<CPhoneBook>& records) {
    auto entry = std::make_unique<GSM_MemoryEntry>();
    int found = 0;
    int last = 0; // the location of the last entry found
    const auto complete = [&] { return bounds.used && found >= *bounds.used; };
    while (!complete()) {
        const LocationAnswer answer = AskUntilAnswered([&] {
            ResetEntry(*entry, selection.memory, last);
            return ctx.phone().GetNextMemory(entry.get(), last == 0);
        });
        if (last == 0 && !Offered(answer.result))
            return WalkOutcome::NotOffered;
        if (answer.result == ERR_EMPTY) {
            g_lastPhoneResult = answer.result;
            break; // past the last entry
        }
        if (!AcceptResult(ctx, answer.result))
            return WalkOutcome::Ended;
        if (entry->Location <= last) {
            // A driver that does not move on would be asked forever.
            GSM_FreeMemoryEntry(entry.get());
            AcceptResult(ctx, ERR_UNKNOWNRESPONSE);
            return WalkOutcome::Ended;
        }
        last = entry->Location;
        // An unsolicited code read with the reply (libgammu 1.42 over AT) can leave an entry
        // without fields: not one of the used ones.
        if (entry->EntriesNum > 0) {
            ++found;
            records.push_back(MakePhonebookRecord(ctx.phone(), *entry, last, node));
        }
        GSM_FreeMemoryEntry(entry.get());
        ReportProgress(ctx, std::min(last, bounds.highest), bounds.highest);
        if (answer.resent && !complete()) {
            EndListAtLateAnswer(ctx, last);
            return WalkOutcome::Ended;
        }
    }
    EndPhoneOperation(ctx);
    return WalkOutcome::Ended;
}

// Location by location from 1 to the bound; ends the operation.
void ReadLocations(FeatureContext& ctx, const MemorySelection& selection, const ReadBounds& bounds,
                   const std::string& node, RecordArray<CPhoneBook>& records) {
    auto entry = std::make_unique<GSM_MemoryEntry>();
    int found = 0;
    for (int location = 1; location <= bounds.highest; ++location) {
        if (bounds.used && found >= *bounds.used)
            break;
        const LocationAnswer answer = AskUntilAnswered([&] {
            ResetEntry(*entry, selection.memory, location);
            return ctx.phone().GetMemory(entry.get());
        });
        if (answer.result == ERR_INVALIDLOCATION && selection.kind == MemoryKind::CallRegister) {
            g_lastPhoneResult = answer.result;
            break; // past the register's last location
        }
        // An unsolicited code read with the reply (libgammu 1.42 over AT) leaves the result
        // of its own handling: an entry without fields is an empty location too.
        if (answer.result == ERR_EMPTY || (answer.result == ERR_NONE && entry->EntriesNum == 0)) {
            g_lastPhoneResult = ERR_EMPTY;
        } else {
            if (!AcceptResult(ctx, answer.result))
                return;
            ++found;
            if (entry->EntriesNum > 0)
                records.push_back(MakePhonebookRecord(ctx.phone(), *entry, location, node));
            GSM_FreeMemoryEntry(entry.get());
        }
        ReportProgress(ctx, location, bounds.highest);
        const bool more = location < bounds.highest && !(bounds.used && found >= *bounds.used);
        if (answer.resent && more) {
            EndListAtLateAnswer(ctx, location);
            return;
        }
    }
    EndPhoneOperation(ctx);
}

} // namespace

std::unique_ptr<CPhoneBook> MakePhonebookRecord(PhoneBinding& phone, const GSM_MemoryEntry& entry,
                                                int location, const std::string& node) {
    auto record = std::make_unique<CPhoneBook>();
    record->m_nLocation = location;
    record->m_strMemory = node;
    bool hasName = false;
    const int count = std::clamp(entry.EntriesNum, 0, GSM_PHONEBOOK_ENTRIES);
    for (int i = 0; i < count; ++i) {
        const GSM_SubMemoryEntry& sub = entry.Entries[i];
        // The picture's buffer is the library's and freed with the entry.
        record->m_entries.push_back(sub);
        record->m_entries.back().Picture = GSM_BinaryPicture{};
        for (const SubEntryField& f : kSubEntryFields) {
            if (f.kind != sub.EntryType)
                continue;
            (*record).*f.field = f.value == SubEntryValue::Text
                                     ? phone.DecodeUnicode(sub.Text)
                                     : phone.DateTimeText(sub.Date, false);
            hasName = hasName || f.kind == PBK_Text_Name;
        }
    }
    // An entry kept as first and last name gets the library's composed name.
    if (!hasName) {
        if (const unsigned char* composed = GSM_PhonebookGetEntryName(&entry))
            record->m_strName = phone.DecodeUnicode(composed);
    }
    return record;
}

void ReadPhonebook(FeatureContext& ctx, const std::string& node, RecordArray<CPhoneBook>& records) {
    const MemorySelection* selection = FindMemory(node);
    if (!selection) {
        ctx.prompts.MessageBox("Phonebook error: Unknown memory type.", MessageButtons::Ok,
                               MessageIcon::None);
        return;
    }
    if (!BeginLocationRead(ctx))
        return;
    ctx.status.SetMessageText("Reading...", 0);

    ReadBounds bounds;
    if (!FindBounds(ctx, *selection, bounds))
        return;

    if (selection->kind == MemoryKind::Phonebook &&
        WalkMemory(ctx, *selection, bounds, node, records) == WalkOutcome::Ended)
        return;
    ReadLocations(ctx, *selection, bounds, node, records);
}
