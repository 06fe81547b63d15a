// The list of a get as CSV or JSON (the TAB form is FormatListContent's).
#pragma once

#include "views/ListContent.h"

#include <string>

// The headings, then a line per row, through the window's CSV writer (quoted where needed,
// CR LF line ends). A list without columns gives the empty text.
std::string FormatListCsv(const ListContentRecorder& list, char separator);

// An array with one object per row, keyed by the column headings, in UTF-8 (the list's texts are
// the locale's), ended by a line feed.
std::string FormatListJson(const ListContentRecorder& list);
