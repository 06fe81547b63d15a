// Report list: column widths, row insertion by the first cell, column deletion, change reports.
#include "controls/ListCtrlEx.h"
#include "controls/qt_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QTest>
#include <string>
#include <utility>
#include <vector>

namespace {

class ReportList : public ::testing::Test {
protected:
    void SetUp() override {
        list.resize(600, 300);
        list.show();
        QObject::connect(&list, &CListCtrlEx::itemStateChanged,
                         [this](const std::string& text) { reports.push_back(text); });
    }
    std::vector<std::string> reports;
    CListCtrlEx list;
};

TEST_F(ReportList, ColumnsAreAsWideAsTheirHeadingPlus15) {
    const char* headings[] = {"", "Name", "A much longer heading", "i"};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(list.InsertColumn(i, headings[i]), i);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(headings[i]);
        EXPECT_EQ(list.GetColumnWidth(i),
                  list.fontMetrics().horizontalAdvance(QString::fromLatin1(headings[i])) + 15);
        EXPECT_EQ(list.GetColumnHeading(i), headings[i]);
    }
    EXPECT_EQ(list.GetColumnWidth(0), 15);
    EXPECT_EQ(list.InsertColumn(9, "x"), -1);
}

TEST_F(ReportList, FirstCellInsertsARowAtTheTop) {
    list.InsertColumn(0, "Location");
    list.InsertColumn(1, "Name");
    // Rows go in last record first, so the first record ends on top.
    for (const char* location : {"3", "2", "1"}) {
        ASSERT_TRUE(list.SetItemText(0, 0, location));
        ASSERT_TRUE(list.SetItemText(0, 1, std::string("name ") + location));
    }
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list.GetItemText(row, 0), std::to_string(row + 1));
        EXPECT_EQ(list.GetItemText(row, 1), "name " + std::to_string(row + 1));
    }
    EXPECT_FALSE(list.SetItemText(7, 1, "no such row"));
    EXPECT_FALSE(list.SetItemText(0, 5, "no such column"));
}

TEST_F(ReportList, DeletingColumnZeroUntilItFailsEmptiesTheHeader) {
    list.InsertColumn(0, "Parameter");
    list.InsertColumn(1, "Value");
    list.SetItemText(0, 0, "Model");
    list.SetItemText(0, 1, "NHM-6");
    const int valueWidth = list.GetColumnWidth(1);
    ASSERT_TRUE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnHeading(0), "Value");
    EXPECT_EQ(list.GetItemText(0, 0), "NHM-6");
    EXPECT_EQ(list.GetColumnWidth(0), valueWidth);
    ASSERT_TRUE(list.DeleteColumn(0));
    EXPECT_FALSE(list.DeleteColumn(0));
    EXPECT_EQ(list.GetColumnCount(), 0);

    list.DeleteAllItems();
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ReportList, SelectionChangesReportTheFirstCell) {
    list.InsertColumn(0, "Location");
    list.InsertColumn(1, "Name");
    list.SetItemText(0, 0, "second");
    list.SetItemText(0, 0, std::string(1500, 'L'));
    list.SetItemText(0, 1, "ignored");
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);

    list.setCurrentItem(list.topLevelItem(1));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), "second");
    reports.clear();
    list.setCurrentItem(list.topLevelItem(0));
    ASSERT_FALSE(reports.empty());
    for (const std::string& text : reports)
        EXPECT_TRUE(text == "second" || text == std::string(1023, 'L')) << text.size();
    EXPECT_NE(std::find(reports.begin(), reports.end(), std::string(1023, 'L')), reports.end());
}

int Advance(const CListCtrlEx& list, const char* text) {
    return list.fontMetrics().horizontalAdvance(QString::fromUtf8(text));
}

TEST_F(ReportList, FittedColumnsTakeTheWidestCellOrTheHeadingAndTheLastFillsTheRest) {
    for (const char* heading : {"Number", "Name", "Phone"})
        list.InsertColumn(list.GetColumnCount(), heading);
    const int wideCell = Advance(list, "Contact number 10000");
    // The cells' widths as the caller measured them: wider than the heading, narrower.
    list.FitColumnsToContents({wideCell, 3, 1});
    QApplication::processEvents();
    EXPECT_EQ(list.GetColumnWidth(0), wideCell + 15);
    EXPECT_EQ(list.GetColumnWidth(1), Advance(list, "Name") + 15);
    EXPECT_EQ(list.GetColumnWidth(2),
              list.viewport()->width() - wideCell - 15 - list.GetColumnWidth(1));
}

TEST_F(ReportList, FittedCellsTakeAtMostHalfTheViewButHeadingsAreNeverCut) {
    const std::string wideHeading(200, 'W');
    for (const std::string& heading : {std::string("Name"), wideHeading, std::string("Value")})
        list.InsertColumn(list.GetColumnCount(), heading);
    const int half = list.viewport()->width() / 2;
    list.FitColumnsToContents({half * 3, 0, half * 4});
    QApplication::processEvents();
    EXPECT_EQ(list.GetColumnWidth(0), half);
    EXPECT_EQ(list.GetColumnWidth(1), Advance(list, wideHeading.c_str()) + 15);
    EXPECT_EQ(list.GetColumnWidth(2), half) << "no room left to fill";
}

struct CopiedList : ReportList {
    void SetUp() override {
        ReportList::SetUp();
        list.InsertColumn(0, "Number");
        list.InsertColumn(1, "Name");
        for (const char* row : {"3", "2", "1"}) {
            list.SetItemText(0, 0, row);
            list.SetItemText(0, 1, std::string("Name\t") + row);
        }
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    QString Clipboard() { return QApplication::clipboard()->text(); }
};

TEST_F(CopiedList, SelectedRowsAreTabSeparatedLinesAndTheWholeListBringsItsHeadings) {
    EXPECT_FALSE(list.HasSelectedRows());
    EXPECT_EQ(list.SelectedRowsText(), "");
    list.CopySelection();
    EXPECT_EQ(Clipboard(), QStringLiteral("before")) << "nothing selected, nothing copied";

    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(list.HasSelectedRows());
    EXPECT_EQ(list.SelectedRowsText(), "1\tName\\t1\n3\tName\\t3\n") << "top to bottom";

    list.selectAll();
    EXPECT_EQ(list.SelectedRowsText(), "Number\tName\n1\tName\\t1\n2\tName\\t2\n3\tName\\t3\n");
}

TEST_F(CopiedList, CtrlCCopiesTheSelectedRowsNotTheCurrentCell) {
    list.setFocus();
    list.setCurrentItem(list.topLevelItem(1));
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("2\tName\\t2\n"));
    QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard(), QStringLiteral("Number\tName\n1\tName\\t1\n2\tName\\t2\n3\tName\\t3\n"));
}

TEST_F(ReportList, ACellSetLaterIsAnnouncedForItsOwnRowAndColumn) {
    list.InsertColumn(0, "Location");
    list.InsertColumn(1, "Name");
    for (const char* location : {"3", "2", "1"})
        list.SetItemText(0, 0, location);
    std::vector<std::pair<std::string, int>> changes;
    QObject::connect(&list, &QTreeWidget::itemChanged, [&](QTreeWidgetItem* item, int column) {
        changes.emplace_back(item->text(0).toStdString(), column);
    });
    ASSERT_TRUE(list.SetItemText(1, 1, "Bob"));
    ASSERT_TRUE(list.SetItemText(1, 1, "Bob")); // unchanged: nothing to announce
    EXPECT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"2", 1}}));
    EXPECT_EQ(list.GetItemText(1, 1), "Bob");
    EXPECT_EQ(list.GetItemText(0, 1), "");
}

// A click on a heading sorts by it, numbers as numbers and dates as dates; a second click the
// other way round; the next fill shows the rows as given.
TEST_F(ReportList, AClickOnAHeadingSortsByItsColumnAndAgainTheOtherWay) {
    const char* headings[] = {"Number", "Name", "Date and time"};
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(list.InsertColumn(i, headings[i]), i);
    const std::vector<std::vector<std::string>> rows = {
        {"10", "bob", "Mon May  6 08:15:02 2024"},
        {"9", "Alice", "Sun May  5 19:42:30 2024"},
        {"100", "carol", "Tue Apr 30 21:17:48 2024"},
        {"2", "Dan", "Mon Jan  1 00:00:00 2024"}};
    const auto fill = [&] {
        list.DeleteAllItems();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            list.SetItemText(0, 0, (*it)[0]);
            for (int c = 1; c < 3; ++c)
                list.SetItemText(0, c, (*it)[static_cast<std::size_t>(c)]);
        }
    };
    const auto column = [&](int c) {
        std::vector<std::string> cells;
        for (int r = 0; r < list.GetItemCount(); ++r)
            cells.push_back(list.GetItemText(r, c));
        return cells;
    };
    const auto clickHeading = [&](int c) {
        QHeaderView* head = list.header();
        QTest::mouseClick(head->viewport(), Qt::LeftButton, {},
                          QPoint(head->sectionViewportPosition(c) + 4, head->height() / 2));
    };
    fill();
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "9", "10", "100"}));
    clickHeading(0);
    EXPECT_EQ(column(0), (std::vector<std::string>{"100", "10", "9", "2"}));
    clickHeading(1);
    EXPECT_EQ(column(1), (std::vector<std::string>{"Alice", "bob", "carol", "Dan"}));
    clickHeading(2);
    EXPECT_EQ(column(0), (std::vector<std::string>{"2", "100", "9", "10"})) << "by date";
    fill();
    EXPECT_EQ(column(0), (std::vector<std::string>{"10", "9", "100", "2"})) << "as given";
}

} // namespace
