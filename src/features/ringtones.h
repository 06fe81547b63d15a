// Ringtones: loading RTTTL files, sending a ringtone to the phone and saving it in other formats.
#pragma once

#include "features/FeatureContext.h"
#include "features/rtttl.h" // ParseRingtoneText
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
void SendRingtone(FeatureContext& ctx, const std::string& text, int location);
void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text);

// A ringtone file's text, or the system's reason why it could not be read.
struct RingtoneFileText {
    bool read = false;
    std::string text;
    std::string error;
};
RingtoneFileText ReadRingtoneFile(const std::string& path);

// The text of the bytes read from a ringtone file: NULs before the first CR become blanks, and
// the text ends before the first NUL left.
std::string RingtoneTextFromBytes(std::string_view bytes);
