// The widest cell of each column of a list being filled, for sizing the columns after the fill.
#pragma once

#include <QFontMetrics>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// Measuring 10,000 rows exactly would cost more than filling them. Each cell's width is estimated
// as the sum of its characters' advances (a table lookup for ASCII; kerning and shaping left out),
// and only the few cells with the largest estimates are measured.
class ColumnFit {
public:
    static constexpr std::size_t kMeasured = 8; // cells measured exactly per column

    // Forgets every cell; estimates from now on use metrics.
    void ClearCells(const QFontMetrics& metrics);
    void InsertColumn(int index);
    void DeleteColumn(int index);
    // A cell's 8-bit text (UTF-8), as the list is given it.
    void AddCell(int column, const std::string& text);
    // The width of each column's widest cell since the cells were cleared; 0 for a column without.
    std::vector<int> WidestCells(const QFontMetrics& metrics) const;

private:
    struct Candidate {
        int estimate;
        std::string text;
    };
    struct Column {
        std::vector<Candidate> candidates; // the kMeasured largest estimates, unordered
        int floor = 0;                     // the smallest of them once there are kMeasured
    };
    int Estimate(const std::string& text);
    int Advance(char32_t character);

    std::vector<Column> m_columns;
    std::optional<QFontMetrics> m_metrics;
    int m_ascii[128] = {};
    std::unordered_map<char32_t, int> m_others;
};
