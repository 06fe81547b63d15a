// Ringtones: loading RTTTL files, sending a ringtone to the phone and saving it in other formats.
#pragma once

#include "features/FeatureContext.h"
#include "views/TelvaneViewData.h"

#include <gammu.h>

#include <string>

// "Open file..." on node (acts only on "Ringtones"): sets view.m_strRingtone and appends the text
// to the text pane. Returns true when the caller is to show "Ringtones" again.
bool OpenRingtoneFile(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);
std::string LoadRingtoneText(const std::string& path);
void SendRingtone(FeatureContext& ctx, const std::string& text, int location);
GSM_Error ParseRingtoneText(const std::string& text, GSM_Ringtone& ringtone);
void SaveRingtoneFile(FeatureContext& ctx, const std::string& path, const std::string& text);
