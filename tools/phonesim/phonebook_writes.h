// Phonebook writes of both personalities: the description's memory changed and the change recorded.
#pragma once

#include "phone_description.h"
#include "record_log.h"

#include <string>

namespace phonesim {

// Replaces the entry at location, or empties it when name and number are both empty; recorded
// as memory-write or memory-delete with the request's bytes (hex for a bus message, the command
// line over AT).
void storePhonebookEntry(RecordLog& record, const std::string& memoryName, Memory& memory,
                         int location, const std::string& name, const std::string& number,
                         const std::string& bytes);

} // namespace phonesim
