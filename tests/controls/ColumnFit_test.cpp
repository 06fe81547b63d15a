// The widest cell of each column among the cells given while a list is filled.
#include "controls/ColumnFit.h"
#include "controls/qt_test_main.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace {
struct Fit : ::testing::Test {
    QFontMetrics metrics{QFont()};
    ColumnFit fit;
    void SetUp() override { fit.ClearCells(metrics); }
    int Width(const std::string& text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text));
    }
};
} // namespace

TEST_F(Fit, FindsTheWidestOfManyCellsMeasuredExactly) {
    fit.InsertColumn(0);
    fit.InsertColumn(1);
    // Many cells of one length, narrow letters among them; the widest is not the longest.
    for (int i = 0; i < 10000; ++i) {
        fit.AddCell(0, "iiiiiiiiiiii" + std::to_string(i % 10));
        fit.AddCell(1, std::to_string(i));
    }
    fit.AddCell(0, "WWWWWWW");
    EXPECT_EQ(
        fit.WidestCells(metrics),
        (std::vector<int>{std::max(Width("WWWWWWW"), Width("iiiiiiiiiiii9")), Width("9999")}));
}

TEST_F(Fit, CountsCharactersBeyondAsciiAndFollowsColumnsAsTheyMove) {
    fit.InsertColumn(0);
    const std::string cyrillic = "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"; // ЖЖЖЖЖЖ
    for (int i = 0; i < 20; ++i)
        fit.AddCell(0, "Ann " + std::to_string(i));
    fit.AddCell(0, cyrillic);
    EXPECT_EQ(fit.WidestCells(metrics),
              std::vector<int>{std::max(Width(cyrillic), Width("Ann 19"))});

    fit.InsertColumn(0); // the column moves to 1
    fit.AddCell(0, "x");
    EXPECT_EQ(fit.WidestCells(metrics),
              (std::vector<int>{Width("x"), std::max(Width(cyrillic), Width("Ann 19"))}));
    fit.DeleteColumn(1);
    EXPECT_EQ(fit.WidestCells(metrics), std::vector<int>{Width("x")});
    fit.ClearCells(metrics);
    fit.AddCell(5, "no such column");
    EXPECT_EQ(fit.WidestCells(metrics), std::vector<int>{0});
}
