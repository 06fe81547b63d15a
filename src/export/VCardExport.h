// The phonebook records as vCard 3.0 (RFC 2426) in UTF-8, as address books import them.
#pragma once

#include "platform/ReplacingFileWriter.h"
#include "records/Records.h"

#include <string>

// One vCard per record, in array order: the names, every number with its kind (and home or
// work), e-mail addresses, web address, note, company, job title, address and birthday of the
// entry as the library read it. A record without the library's entry gives its name and number.
// A record read at a location ends with X-GAMMU-LOCATION and X-GAMMU-MEMORY, as libgammu's own
// vCards do, so that a restore puts it back there.
// Lines end with CR LF and are folded at 75 bytes.
std::string VCardText(const RecordArray<CPhoneBook>& records);

// Writes VCardText(records) to path; false with the reason in error when it could not.
bool SaveVCardFile(const std::string& path, const RecordArray<CPhoneBook>& records,
                   std::string& error, IFileOutput& output = SystemFileOutput());
