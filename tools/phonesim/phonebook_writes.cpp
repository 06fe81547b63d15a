// Phonebook writes of both personalities.
#include "phonebook_writes.h"

#include <algorithm>

namespace phonesim {

void storePhonebookEntry(RecordLog& record, const std::string& memoryName, Memory& memory,
                         int location, const std::string& name, const std::string& number,
                         const std::string& bytes) {
    auto& entries = memory.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [location](const auto& e) { return e.location == location; }),
                  entries.end());
    if (name.empty() && number.empty()) {
        record.write("memory-delete",
                     {{"memory", memoryName}, {"location", location}, {"bytes", bytes}});
        return;
    }
    PhonebookEntry entry;
    entry.location = location;
    entry.name = name;
    entry.number = number;
    entries.push_back(entry);
    record.write("memory-write", {{"memory", memoryName},
                                  {"location", location},
                                  {"name", name},
                                  {"number", number},
                                  {"bytes", bytes}});
}

} // namespace phonesim
