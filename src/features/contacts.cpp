// Writing phonebook entries, each write read back.
#include "features/contacts.h"

#include "features/LocationReads.h"
#include "features/OperationSteps.h"
#include "features/phonebook.h"
#include "phone/CancelToken.h"
#include "phone/LastPhoneResult.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

struct WritableMemory {
    std::string_view node;
    GSM_MemoryType memory;
    ContactLimits limits;
};

// A SIM's ADN record holds 20 digits; most SIMs keep 14 characters of name. The phone's own
// memory of the phones the program talks to holds 20 characters and 40 digits.
constexpr std::array kWritableMemories{
    WritableMemory{"Phone Memory", MEM_ME, {20, 40}},
    WritableMemory{"SIM", MEM_SM, {14, 20}},
};

// Where the memory reports no status, as many locations as the readers look at.
constexpr int kUnknownSize = 100;

const WritableMemory* FindWritable(std::string_view node) {
    const auto it = std::find_if(kWritableMemories.begin(), kWritableMemories.end(),
                                 [node](const WritableMemory& m) { return m.node == node; });
    return it == kWritableMemories.end() ? nullptr : &*it;
}

std::size_t Utf8Length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool IsNumberCharacter(char c, bool first) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#' || c == 'p' || c == 'w' ||
           (first && c == '+');
}

std::string Where(const std::string& node, int location) {
    return node + " location " + std::to_string(location);
}

std::string Describe(const CPhoneBook& record) {
    return "\"" + record.m_strName + "\" (" + record.m_strNumber + ")";
}

void Fail(FeatureContext& ctx, const std::string& text) {
    ctx.prompts.MessageBox(text, MessageButtons::Ok, MessageIcon::None);
    ctx.link.DisconnectPhone();
    FailPhoneOperation(ctx);
}

// Reads location into entry; the result the phone gave.
GSM_Error ReadLocation(FeatureContext& ctx, GSM_MemoryType memory, int location,
                       GSM_MemoryEntry& entry) {
    return AskUntilAnswered([&] {
               GSM_FreeMemoryEntry(&entry);
               std::memset(&entry, 0, sizeof entry);
               entry.MemoryType = memory;
               entry.Location = location;
               return ctx.phone().GetMemory(&entry);
           })
        .result;
}

// The memory's size (used + free) and how many are free; none where the phone gives no status.
struct MemorySize {
    int size = kUnknownSize;
    std::optional<int> free;
};

std::optional<MemorySize> AskSize(FeatureContext& ctx, const WritableMemory& memory) {
    GSM_MemoryStatus status;
    const GSM_Error result = AskUntilAnswered([&] {
                                 std::memset(&status, 0, sizeof status);
                                 status.MemoryType = memory.memory;
                                 return ctx.phone().GetMemoryStatus(&status);
                             }).result;
    MemorySize size;
    if (result == ERR_NOTSUPPORTED || result == ERR_NOTIMPLEMENTED)
        return size;
    if (!AcceptResult(ctx, result))
        return std::nullopt;
    size.size = std::max(status.MemoryUsed + status.MemoryFree, 0);
    size.free = std::max(status.MemoryFree, 0);
    return size;
}

// The first location that answers "empty"; 0 when the memory is full or the read failed (both
// reported).
int FindFreeLocation(FeatureContext& ctx, const WritableMemory& memory, const MemorySize& size,
                     GSM_MemoryEntry& entry) {
    const std::string full = "The " + std::string(memory.node) + " memory is full: all " +
                             std::to_string(size.size) + " locations hold an entry.";
    if (size.free && *size.free == 0) {
        Fail(ctx, full);
        return 0;
    }
    for (int location = 1; location <= size.size; ++location) {
        const GSM_Error result = ReadLocation(ctx, memory.memory, location, entry);
        if (result == ERR_EMPTY)
            return location;
        if (result == ERR_INVALIDLOCATION)
            break;
        if (!AcceptResult(ctx, result))
            return 0;
        ReportProgress(ctx, location, size.size);
    }
    Fail(ctx, full);
    return 0;
}

void FillEntry(PhoneBinding& phone, GSM_MemoryEntry& entry, const WritableMemory& memory,
               int location, const ContactEdit& edit) {
    GSM_FreeMemoryEntry(&entry);
    std::memset(&entry, 0, sizeof entry);
    entry.MemoryType = memory.memory;
    entry.Location = location;
    const auto add = [&](GSM_EntryType type, const std::string& text) {
        GSM_SubMemoryEntry& sub = entry.Entries[entry.EntriesNum++];
        sub.EntryType = type;
        phone.EncodeUnicode(sub.Text, text.c_str(), text.size());
    };
    if (!edit.name.empty())
        add(PBK_Text_Name, edit.name);
    add(PBK_Number_General, edit.number);
}

// The index of the last sub-entry of type: the one the entry's row shows; -1 without one.
int LastOfType(const GSM_MemoryEntry& entry, GSM_EntryType type) {
    for (int i = std::min(entry.EntriesNum, GSM_PHONEBOOK_ENTRIES) - 1; i >= 0; --i)
        if (entry.Entries[i].EntryType == type)
            return i;
    return -1;
}

// The name and number the entry's row shows (and the dialog offered) replaced in place, their
// kinds kept, every other sub-entry as it was; a name or number left as shown is not touched, a
// missing one added, an emptied name removed.
void ReplaceNameAndNumber(PhoneBinding& phone, GSM_MemoryEntry& entry, const ContactEdit& edit) {
    const auto shown = MakePhonebookRecord(phone, entry, entry.Location, edit.node);
    const auto set = [&](GSM_EntryType type, const std::string& text) {
        int index = LastOfType(entry, type);
        if (index < 0) {
            if (text.empty() || entry.EntriesNum >= GSM_PHONEBOOK_ENTRIES)
                return;
            index = entry.EntriesNum++;
            std::memset(&entry.Entries[index], 0, sizeof entry.Entries[index]);
            entry.Entries[index].EntryType = type;
        }
        std::memset(entry.Entries[index].Text, 0, sizeof entry.Entries[index].Text);
        phone.EncodeUnicode(entry.Entries[index].Text, text.c_str(), text.size());
    };
    if (edit.number != shown->m_strNumber)
        set(PBK_Number_General, edit.number);
    if (edit.name == shown->m_strName)
        return;
    if (const int name = LastOfType(entry, PBK_Text_Name); edit.name.empty() && name >= 0) {
        std::copy(entry.Entries + name + 1, entry.Entries + entry.EntriesNum, entry.Entries + name);
        --entry.EntriesNum;
    } else {
        set(PBK_Text_Name, edit.name);
    }
}

} // namespace

std::optional<ContactLimits> ContactLimitsOf(const std::string& node) {
    if (const WritableMemory* memory = FindWritable(node))
        return memory->limits;
    return std::nullopt;
}

std::optional<std::string> RefuseContact(const std::string& node, const std::string& name,
                                         const std::string& number) {
    const WritableMemory* memory = FindWritable(node);
    if (!memory)
        return "Entries of \"" + node +
               "\" cannot be written: only \"Phone Memory\" and \"SIM\" "
               "can.";
    const ContactLimits& limits = memory->limits;
    if (Utf8Length(name) > limits.nameLength)
        return "The name is " + std::to_string(Utf8Length(name)) + " characters long; a " + node +
               " entry holds at most " + std::to_string(limits.nameLength) + ".";
    if (number.empty())
        return "The number is empty: an entry needs a number.";
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (!IsNumberCharacter(number[i], i == 0))
            return "The number \"" + number + "\" holds \"" + number.substr(i, 1) +
                   "\": a number holds only the digits 0-9, * # p w, and + in front.";
    }
    if (number.size() > limits.numberLength)
        return "The number is " + std::to_string(number.size()) + " characters long; a " + node +
               " entry holds at most " + std::to_string(limits.numberLength) + ".";
    return std::nullopt;
}

std::unique_ptr<CPhoneBook> WriteContact(FeatureContext& ctx, const ContactEdit& edit) {
    if (const auto refusal = RefuseContact(edit.node, edit.name, edit.number)) {
        ctx.prompts.MessageBox(*refusal, MessageButtons::Ok, MessageIcon::None);
        return nullptr;
    }
    if (!BeginLocationRead(ctx))
        return nullptr;
    ctx.status.SetMessageText("Writing...", 0);
    const WritableMemory& memory = *FindWritable(edit.node);
    const auto size = AskSize(ctx, memory);
    if (!size)
        return nullptr;
    auto entry = std::make_unique<GSM_MemoryEntry>();
    std::memset(entry.get(), 0, sizeof *entry);
    int location = edit.location;
    if (location == 0) {
        location = FindFreeLocation(ctx, memory, *size, *entry);
        if (location == 0)
            return nullptr;
    } else if (location < 0 || (size->free && location > size->size)) {
        Fail(ctx, "Location " + std::to_string(location) + " is outside the " + edit.node +
                      " memory (1-" + std::to_string(size->size) + ").");
        return nullptr;
    }

    if (edit.location == 0) {
        FillEntry(ctx.phone(), *entry, memory, location, edit);
    } else {
        // An entry edited keeps what the dialog does not show: its other numbers, texts, date.
        const GSM_Error held = ReadLocation(ctx, memory.memory, location, *entry);
        if (held == ERR_EMPTY)
            FillEntry(ctx.phone(), *entry, memory, location, edit);
        else if (!AcceptResult(ctx, held))
            return nullptr;
        else
            ReplaceNameAndNumber(ctx.phone(), *entry, edit);
    }
    // The write and its read-back are one step: a cancel meanwhile waits for its end.
    const CancelToken::Deferral step(ctx.link.Token());
    if (ctx.Cancelled()) {
        CancelPhoneOperation(ctx);
        return nullptr;
    }
    WrittenEntry written = WriteEntryAndReadBack(ctx, edit.node, *entry, edit.name, edit.number);
    if (!written.record && ctx.Cancelled()) {
        // The phone stopped answering during a cancel.
        const std::string what =
            "\"" + edit.name + "\" (" + edit.number + ") to " + Where(edit.node, location);
        ctx.prompts.MessageBox(written.accepted ? "The phone took the write of " + what +
                                                      "; its read-back was cancelled."
                                                : "Cancelled during the write of " + what +
                                                      ": whether the phone took it is not known.",
                               MessageButtons::Ok, MessageIcon::None);
        CancelPhoneOperation(ctx);
        return nullptr;
    }
    if (!written.difference.empty()) {
        Fail(ctx, written.difference);
        return std::move(written.record);
    }
    if (written.record)
        EndPhoneOperation(ctx);
    return std::move(written.record);
}

WrittenEntry WriteEntryAndReadBack(FeatureContext& ctx, const std::string& node,
                                   GSM_MemoryEntry& entry, const std::string& name,
                                   const std::string& number) {
    WrittenEntry out;
    const int location = entry.Location;
    const GSM_MemoryType memory = entry.MemoryType;
    const GSM_Error written =
        AskUntilAnswered([&] { return ctx.phone().SetMemory(&entry); }).result;
    if (!AcceptResult(ctx, written))
        return out;
    out.accepted = true;
    const std::string what = " after the write of \"" + name + "\" (" + number + ").";
    auto readBack = std::make_unique<GSM_MemoryEntry>();
    std::memset(readBack.get(), 0, sizeof *readBack);
    const GSM_Error read = ReadLocation(ctx, memory, location, *readBack);
    if (read == ERR_EMPTY) {
        out.record = std::make_unique<CPhoneBook>();
        out.record->m_nLocation = location;
        out.record->m_strMemory = node;
        out.difference = Where(node, location) + " is empty" + what;
        return out;
    }
    if (!AcceptResult(ctx, read))
        return out;
    out.record = MakePhonebookRecord(ctx.phone(), *readBack, location, node);
    GSM_FreeMemoryEntry(readBack.get());
    if (out.record->m_strName != name || out.record->m_strNumber != number)
        out.difference = Where(node, location) + " holds " + Describe(*out.record) + what;
    return out;
}

bool DeleteContact(FeatureContext& ctx, const std::string& node, int location, bool* foundEmpty) {
    const WritableMemory* memory = FindWritable(node);
    if (!memory) {
        ctx.prompts.MessageBox("Entries of \"" + node +
                                   "\" cannot be deleted: only \"Phone "
                                   "Memory\" and \"SIM\" can.",
                               MessageButtons::Ok, MessageIcon::None);
        return false;
    }
    if (!BeginLocationRead(ctx))
        return false;
    ctx.status.SetMessageText("Reading...", 0);
    auto entry = std::make_unique<GSM_MemoryEntry>();
    std::memset(entry.get(), 0, sizeof *entry);
    const GSM_Error read = ReadLocation(ctx, memory->memory, location, *entry);
    if (read == ERR_EMPTY || read == ERR_INVALIDLOCATION) {
        // A phone may answer "empty" past the memory's end: that is no location at all.
        const auto size = AskSize(ctx, *memory);
        if (!size)
            return false;
        if (size->free && location > size->size) {
            Fail(ctx, "Location " + std::to_string(location) + " is outside the " + node +
                          " memory (1-" + std::to_string(size->size) + ").");
            return false;
        }
    }
    if (read == ERR_EMPTY) {
        if (foundEmpty)
            *foundEmpty = true;
        Fail(ctx, Where(node, location) + " is empty: nothing was deleted.");
        return false;
    }
    if (!AcceptResult(ctx, read))
        return false;
    const auto record = MakePhonebookRecord(ctx.phone(), *entry, location, node);
    GSM_FreeMemoryEntry(entry.get());
    const MessageAnswer answer = ctx.prompts.MessageBox(
        "Delete " + Describe(*record) + " at " + Where(node, location) + " from the phone?",
        MessageButtons::YesNo, MessageIcon::Question);
    if (answer != MessageAnswer::Yes) {
        EndPhoneOperation(ctx);
        return false;
    }
    // The delete and its read-back are one step: a cancel meanwhile waits for its end.
    const CancelToken::Deferral step(ctx.link.Token());
    if (ctx.Cancelled()) {
        CancelPhoneOperation(ctx);
        return false;
    }
    ctx.status.SetMessageText("Deleting...", 0);
    const GSM_Error deleted = AskUntilAnswered([&] {
                                  GSM_FreeMemoryEntry(entry.get());
                                  std::memset(entry.get(), 0, sizeof *entry);
                                  entry->MemoryType = memory->memory;
                                  entry->Location = location;
                                  return ctx.phone().DeleteMemory(entry.get());
                              }).result;
    if (deleted != ERR_NONE && ctx.Cancelled()) {
        // The phone stopped answering during a cancel.
        ctx.prompts.MessageBox("Cancelled during the delete of " + Describe(*record) + " at " +
                                   Where(node, location) +
                                   ": whether the phone deleted it is not known.",
                               MessageButtons::Ok, MessageIcon::None);
        CancelPhoneOperation(ctx);
        return false;
    }
    if (!AcceptResult(ctx, deleted))
        return false;
    const GSM_Error after = ReadLocation(ctx, memory->memory, location, *entry);
    if (after != ERR_EMPTY) {
        if (!AcceptResult(ctx, after))
            return false;
        const auto left = MakePhonebookRecord(ctx.phone(), *entry, location, node);
        GSM_FreeMemoryEntry(entry.get());
        Fail(ctx, Where(node, location) + " still holds " + Describe(*left) + " after the delete.");
        return false;
    }
    g_lastPhoneResult = ERR_NONE;
    EndPhoneOperation(ctx);
    return true;
}
