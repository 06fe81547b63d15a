// Per-column candidates for the widest cell.
#include "controls/ColumnFit.h"

#include <QString>
#include <algorithm>

void ColumnFit::ClearCells(const QFontMetrics& metrics) {
    for (Column& column : m_columns)
        column = Column{};
    if (!m_metrics || *m_metrics != metrics) {
        m_metrics = metrics;
        for (int c = 0; c < 128; ++c)
            m_ascii[c] = metrics.horizontalAdvance(QChar(c));
        m_others.clear();
    }
}

void ColumnFit::InsertColumn(int index) {
    if (index >= 0 && index <= static_cast<int>(m_columns.size()))
        m_columns.insert(m_columns.begin() + index, Column{});
}

void ColumnFit::DeleteColumn(int index) {
    if (index >= 0 && index < static_cast<int>(m_columns.size()))
        m_columns.erase(m_columns.begin() + index);
}

void ColumnFit::AddCell(int column, const std::string& text) {
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || !m_metrics)
        return;
    Column& cells = m_columns[static_cast<std::size_t>(column)];
    const int estimate = Estimate(text);
    if (cells.candidates.size() < kMeasured) {
        cells.candidates.push_back({estimate, text});
    } else if (estimate > cells.floor) {
        auto smallest = std::min_element(
            cells.candidates.begin(), cells.candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.estimate < b.estimate; });
        *smallest = {estimate, text};
    } else {
        return;
    }
    if (cells.candidates.size() == kMeasured)
        cells.floor = std::min_element(cells.candidates.begin(), cells.candidates.end(),
                                       [](const Candidate& a, const Candidate& b) {
                                           return a.estimate < b.estimate;
                                       })
                          ->estimate;
}

std::vector<int> ColumnFit::WidestCells(const QFontMetrics& metrics) const {
    std::vector<int> widths;
    for (const Column& column : m_columns) {
        int widest = 0;
        for (const Candidate& candidate : column.candidates)
            widest =
                std::max(widest, metrics.horizontalAdvance(QString::fromLocal8Bit(candidate.text)));
        widths.push_back(widest);
    }
    return widths;
}

int ColumnFit::Estimate(const std::string& text) {
    int width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            width += m_ascii[lead];
            ++i;
            continue;
        }
        // A UTF-8 sequence; a broken one counts its lead byte as one character.
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        std::size_t used = 1;
        while (used < length && i + used < text.size() &&
               (static_cast<unsigned char>(text[i + used]) & 0xC0) == 0x80)
            code = (code << 6) | (static_cast<unsigned char>(text[i + used++]) & 0x3F);
        width += Advance(code);
        i += used;
    }
    return width;
}

int ColumnFit::Advance(char32_t character) {
    auto [known, added] = m_others.try_emplace(character, 0);
    if (added)
        known->second = m_metrics->horizontalAdvance(QString::fromUcs4(&character, 1));
    return known->second;
}
