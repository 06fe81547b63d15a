// The report-style list: columns sized to their headings, rows inserted by their first cell.
#include "controls/ListCtrlEx.h"

#include "views/ListContent.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>

namespace {
// A cell's value as it sorts: a whole number, a date and time, or a text.
using DateKey = std::tuple<int, int, int, int, int, int>;

std::optional<long long> NumberIn(const QString& text) {
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

// "Mon May  6 08:15:02 2024" (as the library writes a date) or "2024-05-06 09:41[:00]".
std::optional<DateKey> DateIn(const QString& text) {
    static const QRegularExpression written(QStringLiteral(
        "^\\s*[A-Za-z]{3} ([A-Za-z]{3}) +(\\d{1,2}) (\\d\\d):(\\d\\d):(\\d\\d) (\\d{4})\\s*$"));
    static const QRegularExpression iso(QStringLiteral(
        "^\\s*(\\d{4})-(\\d\\d)-(\\d\\d)(?:[ T](\\d\\d):(\\d\\d)(?::(\\d\\d))?)?\\s*$"));
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    if (const auto m = written.match(text); m.hasMatch()) {
        for (int month = 0; month < 12; ++month)
            if (m.captured(1) == QLatin1String(kMonths[static_cast<std::size_t>(month)]))
                return DateKey{m.captured(6).toInt(), month + 1,
                               m.captured(2).toInt(), m.captured(3).toInt(),
                               m.captured(4).toInt(), m.captured(5).toInt()};
        return std::nullopt;
    }
    if (const auto m = iso.match(text); m.hasMatch())
        return DateKey{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                       m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt()};
    return std::nullopt;
}

// Numbers as numbers, dates as dates, other texts without regard to case.
class ListItem : public QTreeWidgetItem {
public:
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QString a = text(column), b = other.text(column);
        const auto numberA = NumberIn(a), numberB = NumberIn(b);
        if (numberA && numberB)
            return *numberA < *numberB;
        const auto dateA = DateIn(a), dateB = DateIn(b);
        if (dateA && dateB)
            return *dateA < *dateB;
        return a.compare(b, Qt::CaseInsensitive) < 0;
    }
};
} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(0);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetFullRowSelect(true);
    header()->setStretchLastSection(false);
    // A click on a heading sorts by its column, the next click the other way round; the rows
    // come in the order read again with the next fill.
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                if (column >= 0)
                    sortItems(column, order);
            });
    header()->setMinimumSectionSize(0);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CListCtrlEx::OnSelectionChanged);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CListCtrlEx::OnCurrentChanged);
}

CListCtrlEx::~CListCtrlEx() {
    // The base class removes the rows after this part of the object is gone.
    disconnect(selectionModel(), nullptr, this, nullptr);
}

int CListCtrlEx::InsertColumn(int index, const std::string& heading) {
    const int count = columnCount();
    if (index < 0 || index > count)
        return -1;
    std::vector<int> widths;
    for (int c = 0; c < count; ++c)
        widths.push_back(header()->sectionSize(c));
    setColumnCount(count + 1);
    // Move the cells and headings right of index one column on.
    QTreeWidgetItem* head = headerItem();
    for (int c = count; c > index; --c)
        head->setText(c, head->text(c - 1));
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        for (int c = count; c > index; --c)
            item->setText(c, item->text(c - 1));
        item->setText(index, QString());
    }
    const QString text = QString::fromLocal8Bit(heading);
    head->setText(index, text);
    head->setTextAlignment(index, Qt::AlignLeft | Qt::AlignVCenter);
    widths.insert(widths.begin() + index, fontMetrics().horizontalAdvance(text) + kColumnPadding);
    for (int c = 0; c <= count; ++c)
        header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    return index;
}

bool CListCtrlEx::DeleteColumn(int index) {
    const int count = columnCount();
    if (index < 0 || index >= count)
        return false;
    std::vector<int> widths;
    for (int c = 0; c < count; ++c) {
        if (c != index)
            widths.push_back(header()->sectionSize(c));
    }
    QTreeWidgetItem* head = headerItem();
    for (int c = index; c + 1 < count; ++c)
        head->setText(c, head->text(c + 1));
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = topLevelItem(row);
        for (int c = index; c + 1 < count; ++c)
            item->setText(c, item->text(c + 1));
    }
    setColumnCount(count - 1);
    for (int c = 0; c + 1 < count; ++c)
        header()->resizeSection(c, widths[static_cast<std::size_t>(c)]);
    return true;
}

bool CListCtrlEx::SetItemText(int row, int column, const std::string& text) {
    if (column < 0 || row < 0)
        return false;
    const QString value = QString::fromLocal8Bit(text);
    if (column == 0) {
        auto* item = new ListItem;
        item->setText(0, value);
        insertTopLevelItem(std::min(row, topLevelItemCount()), item);
        return true;
    }
    if (row >= topLevelItemCount() || column >= columnCount())
        return false;
    QTreeWidgetItem* item = topLevelItem(row);
    if (item->text(column) == value)
        return true;
    {
        // The item would announce its change by its own index, which the model finds by searching
        // the rows from the bottom: a list filled from the top would cost the square of its rows.
        // The same change is announced by the row's index instead.
        const QSignalBlocker quiet(model());
        item->setText(column, value);
    }
    const QModelIndex cell = model()->index(row, column);
    emit model()->dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void CListCtrlEx::DeleteAllItems() {
    clear();
    header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void CListCtrlEx::SetFullRowSelect(bool fullRow) {
    setSelectionBehavior(fullRow ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(fullRow);
}

void CListCtrlEx::FitColumnsToContents(const std::vector<int>& widestCells) {
    const QFontMetrics metrics = fontMetrics();
    const int cellLimit = viewport()->width() / 2;
    const int columns = std::min(columnCount(), static_cast<int>(widestCells.size()));
    for (int c = 0; c < columns; ++c) {
        const int heading = metrics.horizontalAdvance(headerItem()->text(c)) + kColumnPadding;
        const int cells = widestCells[static_cast<std::size_t>(c)] + kColumnPadding;
        header()->resizeSection(c, std::max(heading, std::min(cells, cellLimit)));
    }
    header()->setStretchLastSection(true);
}

std::string CListCtrlEx::SelectedRowsText() const {
    ListContentRecorder content;
    for (int c = 0; c < columnCount(); ++c)
        content.headings.push_back(GetColumnHeading(c));
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (!topLevelItem(row)->isSelected())
            continue;
        content.rows.emplace_back();
        for (int c = 0; c < columnCount(); ++c)
            content.rows.back().push_back(GetItemText(row, c));
    }
    if (content.rows.empty())
        return {};
    std::string text = FormatListContent(content);
    if (static_cast<int>(content.rows.size()) < topLevelItemCount())
        text.erase(0, text.find('\n') + 1);
    return text;
}

bool CListCtrlEx::HasSelectedRows() const {
    return columnCount() > 0 && !selectedItems().isEmpty();
}

void CListCtrlEx::CopySelection() {
    const std::string text = SelectedRowsText();
    if (!text.empty())
        QGuiApplication::clipboard()->setText(QString::fromLocal8Bit(text));
}

void CListCtrlEx::keyPressEvent(QKeyEvent* event) {
    // The item view would copy the current cell alone.
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

QString CListCtrlEx::CutCellTip(const QPoint& point) const {
    const QModelIndex cell = indexAt(point);
    if (!cell.isValid())
        return {};
    const QString text = cell.data(Qt::DisplayRole).toString();
    // The delegate's margins beside the text.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    if (text.isEmpty() ||
        fontMetrics().horizontalAdvance(text) + margins <= visualRect(cell).width())
        return {};
    return text;
}

bool CListCtrlEx::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = CutCellTip(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, viewport(),
                               visualRect(indexAt(help->pos())));
        }
        return true;
    }
    return QTreeWidget::viewportEvent(event);
}

int CListCtrlEx::GetItemCount() const {
    return topLevelItemCount();
}

int CListCtrlEx::GetColumnCount() const {
    return columnCount();
}

int CListCtrlEx::GetColumnWidth(int column) const {
    if (column < 0 || column >= columnCount())
        return 0;
    return header()->sectionSize(column);
}

std::string CListCtrlEx::GetItemText(int row, int column) const {
    if (row < 0 || row >= topLevelItemCount() || column < 0 || column >= columnCount())
        return {};
    return topLevelItem(row)->text(column).toLocal8Bit().toStdString();
}

std::string CListCtrlEx::GetColumnHeading(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    return headerItem()->text(column).toLocal8Bit().toStdString();
}

void CListCtrlEx::ReportItemChange(int row) {
    if (row < 0 || row >= topLevelItemCount())
        return;
    std::string text = topLevelItem(row)->text(0).toLocal8Bit().toStdString();
    if (text.size() > kMaxItemText)
        text.resize(kMaxItemText);
    emit itemStateChanged(text);
}

void CListCtrlEx::OnSelectionChanged(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    // One report per changed row, however many columns of it the ranges span.
    std::vector<int> rows;
    for (const QItemSelection* selection : {&selected, &deselected}) {
        for (const QModelIndex& index : selection->indexes()) {
            if (!index.parent().isValid() &&
                std::find(rows.begin(), rows.end(), index.row()) == rows.end())
                rows.push_back(index.row());
        }
    }
    for (int row : rows)
        ReportItemChange(row);
}

void CListCtrlEx::OnCurrentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (previous.isValid() && previous.row() != current.row())
        ReportItemChange(previous.row());
    if (current.isValid() && previous.row() != current.row())
        ReportItemChange(current.row());
}
