// The program's own RTTTL parser: ringtone text into libgammu's note ringtone record.
#pragma once

#include <cstddef>
#include <gammu.h>
#include <memory>
#include <string>

// The parser works on at most this many bytes of a text; longer texts are cut.
constexpr std::size_t kRingtoneTextLimit = 1999;
// Characters of the name kept (the phone's name field).
constexpr std::size_t kRingtoneNameLimit = 19;

// A zeroed ringtone record of the note kind (the record is large: keep it off the stack).
std::unique_ptr<GSM_Ringtone> NewNoteRingtone();

// Fills name, note count and commands of ringtone, whose format the caller has set to note
// ringtone. Never fails: any text gives a record, possibly with no notes, and ERR_NONE.
GSM_Error ParseRingtoneText(const std::string& text, GSM_Ringtone& ringtone);
