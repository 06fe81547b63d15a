// CSV and JSON forms of a list.
#include "cli/ListFormats.h"

#include "export/CsvWriter.h"
#include "platform/Utf8Text.h"

#include <cstdio>

namespace {
std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : LocaleTextToUtf8(text)) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Cell(const std::vector<std::string>& row, std::size_t column) {
    return column < row.size() ? row[column] : std::string{};
}
} // namespace

std::string FormatListCsv(const ListContentRecorder& list, char separator) {
    if (list.headings.empty())
        return {};
    std::string out = CsvLine(list.headings, separator);
    for (const auto& row : list.rows) {
        std::vector<std::string> cells;
        for (std::size_t i = 0; i < list.headings.size(); ++i)
            cells.push_back(Cell(row, i));
        out += CsvLine(cells, separator);
    }
    return out;
}

std::string FormatListJson(const ListContentRecorder& list) {
    std::string out = "[";
    for (std::size_t r = 0; r < list.rows.size(); ++r) {
        out += r == 0 ? "\n  {" : ",\n  {";
        for (std::size_t i = 0; i < list.headings.size(); ++i)
            out += (i == 0 ? "" : ", ") + JsonString(list.headings[i]) + ": " +
                   JsonString(Cell(list.rows[r], i));
        out += "}";
    }
    return out + (list.rows.empty() ? "]\n" : "\n]\n");
}
