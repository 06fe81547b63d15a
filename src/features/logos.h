// The startup and operator logos: reading them, logo files in and out, and the write to the
// phone.
#pragma once

#include "features/FeatureContext.h"
#include "platform/ReplacingFileWriter.h"
#include "records/TelvaneViewData.h"

#include <gammu.h>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kStartupLogoNode = "Startup";
inline constexpr std::string_view kOperatorLogoNode = "Operator";

// Whether node is one of the two logo nodes; the record it shows.
bool IsLogoNode(std::string_view node);
CLogo& LogoOfNode(CTelvaneViewData& view, std::string_view node);
const CLogo& LogoOfNode(const CTelvaneViewData& view, std::string_view node);

// The startup logo, then the welcome note (GSM_GetBitmap). The record is replaced.
void ReadStartupLogo(FeatureContext& ctx, CLogo& logo);
// The operator logo with its network code and the network's name.
void ReadOperatorLogo(FeatureContext& ctx, CLogo& logo);

// The welcome note as the phone holds it. libgammu 1.42's Nokia 6110-family driver decodes the
// note from its length byte: the text begins with a character whose code is the note's length
// and lacks the last character. On those phones such a first character is dropped; the last
// one cannot be told.
std::string RepairedWelcomeNote(PhoneBinding& phone, const std::string& decoded);

// The logo of a bitmap the library filled, typed as the node's logo.
CLogo LogoFromBitmap(const GSM_Bitmap& bitmap, std::string_view node);
// The library's bitmap of a logo.
void BitmapFromLogo(const CLogo& logo, std::string_view node, GSM_Bitmap& bitmap);

// A logo file read for node, or why it was refused (nothing else is changed then).
struct LogoFileRead {
    bool read = false;
    CLogo logo;
    std::string error;
};
LogoFileRead ReadLogoFile(PhoneBinding& phone, const std::string& path, std::string_view node);

// "Open file..." on a logo node: asks for a file, reads it and makes it the node's logo. A
// refused file is told in a box and leaves the logo shown. True when the node is to be shown
// again.
bool OpenLogoFile(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);

// "Send to Phone" on a logo node: the logo opened from a file, after the user's word that it
// replaces the phone's; read back from the phone and compared afterwards. An operator logo
// goes with the network code of its file, else with the phone's network.
void SendLogo(FeatureContext& ctx, CTelvaneViewData& view, const std::string& node);

// The formats a logo is saved in by the file name's extension (any case): ".bmp", ".nlm",
// ".xpm", and ".nsl" for the startup logo, ".nol" for the operator logo. None: CSV.
bool IsLogoFileName(std::string_view node, const std::string& path);
// The bytes the library's writer makes of logo for a file named path (its extension decides);
// false with the reason in error.
bool LogoFileBytes(const CLogo& logo, std::string_view node, const std::string& path,
                   std::string& bytes, std::string& error);
// Writes logo through the library's writer; false with the reason in error.
bool SaveLogoFile(const CLogo& logo, std::string_view node, const std::string& path,
                  std::string& error, IFileOutput& output = SystemFileOutput());

// The rows of a logo node: the logo's type and its size in pixels, with an empty text for the
// startup logo, or the network code and name of an operator logo; then the welcome note, when
// one was read. The list and the CSV file show the same.
std::vector<std::vector<std::string>> LogoRows(const CLogo& logo);
