// Report list: column widths, row insertion by the first cell, column deletion, change reports.
#include "controls/ListCtrlEx.h"
#include "controls/qt_test_main.h"

#include <QHeaderView>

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

} // namespace
