// What the list view needs of its list control, and a control that records what it was given.
#pragma once

#include <deque>
#include <string>
#include <vector>

class IListControl {
public:
    virtual ~IListControl() = default;
    // Adds a left-aligned column headed heading at index.
    virtual void InsertColumn(int index, const std::string& heading) = 0;
    // Sets a cell of row 0: column 0 inserts a new row at the top, the other columns fill it.
    // False when the row or column does not exist.
    virtual bool SetItemText(int row, int column, const std::string& text) = 0;
    // False when there is no such column.
    virtual bool DeleteColumn(int index) = 0;
    virtual void DeleteAllItems() = 0;
    virtual int ColumnCount() const = 0;
};

// A list control without a window: the headings and rows as the user would see them.
class ListContentRecorder : public IListControl {
public:
    std::vector<std::string> headings;
    // Top to bottom, one cell per column; a deque, so that a row inserted at the top costs the same
    // however many rows there are.
    std::deque<std::vector<std::string>> rows;

    void InsertColumn(int index, const std::string& heading) override;
    bool SetItemText(int row, int column, const std::string& text) override;
    bool DeleteColumn(int index) override;
    void DeleteAllItems() override;
    int ColumnCount() const override { return static_cast<int>(headings.size()); }
};

// The list as text: a line of headings, then a line per row, cells separated by TAB. A list
// without columns shows nothing and gives the empty text. Backslash, TAB, CR and LF inside a
// cell are written as \\, \t, \r and \n so that every row stays on one line.
std::string FormatListContent(const ListContentRecorder& list);
