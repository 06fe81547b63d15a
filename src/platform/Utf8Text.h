// UTF-8 texts: the C locale taken as UTF-8, locale texts and the library's UCS-2 texts in UTF-8.
#pragma once

#include <string>
#include <string_view>

// After setlocale(LC_ALL, ""): where the character type is the C or POSIX locale, use C.UTF-8
// for it, so that texts of the phone are not turned into "?" by a plain environment.
void UseUtf8UnderCLocale();

// text in the locale's character set, as UTF-8; bytes that do not convert become U+FFFD.
std::string LocaleTextToUtf8(std::string_view text);
// The same for a text known to be in charset (an iconv name such as "UTF-8" or "ISO-8859-1").
std::string TextToUtf8(std::string_view text, const std::string& charset);

// The library's text (UCS-2/UTF-16 big-endian code units, ended by a zero unit) as UTF-8; at
// most maxUnits units are read. Lone surrogates become U+FFFD.
std::string Utf8FromUcs2(const unsigned char* text, std::size_t maxUnits);
