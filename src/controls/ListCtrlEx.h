// CListCtrlEx: the report-style list of the data read from the phone.
#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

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

    // After a fill: each column as wide as its widest cell (its width given per column) or its
    // heading plus 15 pixels, whichever is wider, but for the cell at most half the view's width;
    // the last column fills the rest.
    void FitColumnsToContents(const std::vector<int>& widestCells);

    // The selected rows top to bottom, one line each, cells separated by TAB (a backslash, TAB,
    // CR or LF inside a cell as \\, \t, \r or \n); the headings first when every row is selected.
    // Empty without a selection.
    std::string SelectedRowsText() const;
    bool HasSelectedRows() const;
    // SelectedRowsText to the clipboard, when there is a selection.
    void CopySelection();

    int GetItemCount() const;
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    std::string GetItemText(int row, int column) const;
    std::string GetColumnHeading(int column) const;

    // The tip a hover at point (in the viewport) shows: the cell's whole text where the column
    // cuts it, else none.
    QString CutCellTip(const QPoint& point) const;

signals:
    // An item's selection or focus changed; carries its first cell, cut to 1023 bytes.
    void itemStateChanged(const std::string& firstCellText);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void ReportItemChange(int row);
    void OnSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
};
