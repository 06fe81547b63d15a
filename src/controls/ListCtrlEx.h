// CListCtrlEx: the report-style list of the data read from the phone.
#pragma once

#include <QTreeWidget>
#include <string>

class CListCtrlEx : public QTreeWidget {
    Q_OBJECT
public:
    // Extra pixels beside the heading text of every column.
    static constexpr int kColumnPadding = 15;
    // The longest first-cell text itemStateChanged carries.
    static constexpr std::size_t kMaxItemText = 1023;

    explicit CListCtrlEx(QWidget* parent = nullptr);
    ~CListCtrlEx() override;

    // Inserts a left-aligned column at index, as wide as the heading in the list's font plus 15
    // pixels. Returns the column's index, or -1 when index is out of range.
    int InsertColumn(int index, const std::string& heading);
    // Column 0 inserts a new row at row with the text; any other column sets that cell of an
    // existing row. False when there is no such row or column.
    bool SetItemText(int row, int column, const std::string& text);
    bool DeleteColumn(int index);
    void DeleteAllItems();
    // Full-row selection on or off (on from construction).
    void SetFullRowSelect(bool fullRow);

    int GetItemCount() const;
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    std::string GetItemText(int row, int column) const;
    std::string GetColumnHeading(int column) const;

signals:
    // An item's selection or focus changed; carries its first cell, cut to 1023 bytes.
    void itemStateChanged(const std::string& firstCellText);

private:
    void ReportItemChange(int row);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
};
