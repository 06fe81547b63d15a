// CSV fields and lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A field as written: unchanged, or quoted (quotes doubled) when it holds the separator, a
// double quote, CR or LF; a line feed not already preceded by CR is written as CR LF.
std::string CsvField(std::string_view field, char separator);
// The fields joined by the separator, ended by CR LF.
std::string CsvLine(const std::vector<std::string>& fields, char separator);
