// libgammu's logo file reader and writers, run on bytes the program reads and writes itself.
#pragma once

#include <cstddef>
#include <gammu.h>
#include <string>
#include <string_view>

// The kind of logo a Nokia logo file says it holds; Any for a plain picture (BMP, WBMP).
enum class LogoFileKind { Any, Startup, Operator, CallerGroup, Picture, Unknown };

// Bytes of a logo file read at most (the largest file the library reads is far smaller).
constexpr std::size_t kLogoFileLimit = 64 * 1024;

// Why bytes are not handed to libgammu 1.42's reader, empty when they may be. Its readers take
// the sizes and offsets of a header on trust: a BMP whose data offset is beyond its 68-byte
// header buffer (or below its palette), a picture wider than 101 or higher than 65 pixels (the
// largest logo the library keeps), are refused here; so is a GIF, which is no mono logo.
std::string UnsafeLogoFileReason(std::string_view bytes);

// Whether bytes begin as an XPM picture ("/* XPM */"), which libgammu writes but cannot read.
bool IsXpmFile(std::string_view bytes);
// Reads an XPM picture of one character per pixel into the first bitmap (a picture of at most
// 101 x 65 pixels): a pixel is set where its colour is black ("#000000", "#000", "black"), clear
// otherwise. ERR_FILENOTSUPPORTED for anything else.
GSM_Error ReadXpmBytes(std::string_view bytes, GSM_MultiBitmap& bitmaps);

// What the header of a Nokia logo file (NLM, NOL, NGG, NSL) names.
LogoFileKind KindOfLogoFile(std::string_view bytes);

// Reads bytes with GSM_ReadBitmapFile. bitmaps is cleared first; the first bitmap's type is
// GSM_None, so the library takes the kind from the file where it can.
GSM_Error ReadLogoBytes(std::string_view bytes, GSM_MultiBitmap& bitmaps);

// The bytes GSM_SaveBitmapFile writes for a file whose name ends in extension (".bmp", ".nlm",
// ".nol", ".nsl", ".xpm"...), the format picked by the library from that name.
GSM_Error RenderLogoFile(const std::string& extension, GSM_MultiBitmap& bitmaps,
                         std::string& bytes);
