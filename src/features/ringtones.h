// Ringtones: loading RTTTL files, sending a ringtone to the phone and saving it in other formats.
#pragma once

#include "features/FeatureContext.h"
#include "features/rtttl.h" // ParseRingtoneText
#include "platform/ReplacingFileWriter.h"
#include "records/TelvaneViewData.h"

#include <cstddef>
#include <gammu.h>
#include <string>
#include <string_view>

// Bytes of a ringtone file read at most.
constexpr std::size_t kRingtoneFileLimit = 5000;

// "Open file..." on node (acts only on "Ringtones"): sets view.m_strRingtone and appends the text
// to the text pane. Returns true when the caller is to show "Ringtones" again.
bool OpenRingtoneFile(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);
std::string LoadRingtoneText(const std::string& path);
// Location 0 sends nothing; a location outside 1 to 255 is refused with a message.
void SendRingtone(FeatureContext& ctx, const std::string& text, int location);
// Saves the ringtone of text in the format the library picks from path's name; the file is
// replaced only by a whole new one (see ReplacingFileWriter), a failure shows "Cannot save
// <path>: <reason>".
void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text);
// The same, writing the file through output.
void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text,
                      IFileOutput& output);

// The tempo the library gets for a note of the given tempo: its writers divide by the tempo,
// and the ringtone formats know 25 to 900 beats per minute. None (0) or a negative tempo gives
// the default 63; others are held within 25 to 900.
int PlayableTempo(int tempo);

// A ringtone file's text, or the reason why it could not be read: the system's, or "Is a
// directory" and "Not a regular file" for what is not a regular file (never opened then).
struct RingtoneFileText {
    bool read = false;
    std::string text;
    std::string error;
};
RingtoneFileText ReadRingtoneFile(const std::string& path);

// The text of the bytes read from a ringtone file: NULs before the first CR become blanks, and
// the text ends before the first NUL left.
std::string RingtoneTextFromBytes(std::string_view bytes);
