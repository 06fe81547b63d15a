// The SMS records as the library's SMS backup file ("gammu restoresms" puts it on a phone).
#pragma once

#include "platform/ReplacingFileWriter.h"
#include "records/Records.h"

#include <string>

// One [SMSBackupNNN] section per message part the library read, records in array order and
// each record's parts in the order of its group: numbers, dates (in UTC, the phone's zone
// beside), state, folder, coding, the text (or 8-bit data) and the user data header, with the
// decoded text as a comment.
std::string SmsBackupText(const RecordArray<CSMS>& records);

// Writes SmsBackupText(records) to path; false with the reason in error when it could not.
bool SaveSmsBackupFile(const std::string& path, const RecordArray<CSMS>& records,
                       std::string& error, IFileOutput& output = SystemFileOutput());
