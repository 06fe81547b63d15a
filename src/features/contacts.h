// Writing phonebook entries: an entry edited at its location, added at the first free one, or
// deleted; each write read back from the phone.
#pragma once

#include "features/FeatureContext.h"
#include "records/Records.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// What one entry of a memory may hold.
struct ContactLimits {
    std::size_t nameLength;   // characters
    std::size_t numberLength; // characters, '+' included
};

// The limits of node's memory; none for a node whose entries are not written ("Own", the call
// registers).
std::optional<ContactLimits> ContactLimitsOf(const std::string& node);

// Why name and number cannot be written to node's memory, with the limit broken; none when they
// can. A number holds digits and * # p w, and a + only in front.
std::optional<std::string> RefuseContact(const std::string& node, const std::string& name,
                                         const std::string& number);

struct ContactEdit {
    std::string node;
    int location = 0; // 0: the first free location
    std::string name;
    std::string number;
};

// Writes the entry and reads its location back: the row as the phone now holds it, or none
// when the entry was refused, the write failed, or the phone holds something else (each
// reported in a message box). Connects and disconnects.
std::unique_ptr<CPhoneBook> WriteContact(FeatureContext& ctx, const ContactEdit& edit);

// What a write on an open link left: the row as the phone holds it afterwards (none when the
// write or the read-back failed, each judged and reported as any request is), and, when the
// phone holds something else than name and number, the text that says so.
struct WrittenEntry {
    std::unique_ptr<CPhoneBook> record;
    std::string difference;
    bool accepted = false; // the phone took the write (whatever the read-back found)
};
// Writes entry (its memory and location set) and reads its location back; the connection is
// neither made nor closed here.
WrittenEntry WriteEntryAndReadBack(FeatureContext& ctx, const std::string& node,
                                   GSM_MemoryEntry& entry, const std::string& name,
                                   const std::string& number);

// Deletes the entry at location of node's memory after a question that names it, and reads the
// location back. True when the location is empty now; false when the user said no, nothing was
// there (then *foundEmpty is set, where given), or the delete failed (reported).
bool DeleteContact(FeatureContext& ctx, const std::string& node, int location,
                   bool* foundEmpty = nullptr);
