// The recording list control and its text form.
#include "views/ListContent.h"

#include <algorithm>

void ListContentRecorder::InsertColumn(int index, const std::string& heading) {
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, ColumnCount()));
    headings.insert(headings.begin() + static_cast<std::ptrdiff_t>(at), heading);
    for (auto& row : rows)
        row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), std::string());
}

bool ListContentRecorder::SetItemText(int row, int column, const std::string& text) {
    if (row != 0 || column < 0 || column >= std::max(ColumnCount(), 1))
        return false;
    if (column == 0)
        rows.emplace_front(std::max<std::size_t>(headings.size(), 1));
    else if (rows.empty())
        return false;
    rows.front()[static_cast<std::size_t>(column)] = text;
    return true;
}

bool ListContentRecorder::DeleteColumn(int index) {
    if (index < 0 || index >= ColumnCount())
        return false;
    const auto at = static_cast<std::ptrdiff_t>(index);
    headings.erase(headings.begin() + at);
    for (auto& row : rows)
        if (static_cast<std::ptrdiff_t>(row.size()) > at)
            row.erase(row.begin() + at);
    return true;
}

void ListContentRecorder::DeleteAllItems() {
    rows.clear();
}

namespace {
void AppendCell(std::string& out, const std::string& cell) {
    for (const char c : cell) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
}

void AppendLine(std::string& out, const std::vector<std::string>& cells, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            out += '\t';
        if (i < cells.size())
            AppendCell(out, cells[i]);
    }
    out += '\n';
}
} // namespace

std::string FormatListContent(const ListContentRecorder& list) {
    std::string out;
    if (list.headings.empty())
        return out;
    AppendLine(out, list.headings, list.headings.size());
    for (const auto& row : list.rows)
        AppendLine(out, row, list.headings.size());
    return out;
}
