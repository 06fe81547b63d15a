// CSV field quoting and line formatting.
#include "export/CsvWriter.h"

#include <gtest/gtest.h>

namespace {

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    const struct {
        std::string field;
        char separator;
        std::string written;
    } rows[] = {
        {"plain", ';', "plain"},
        {"", ';', ""},
        {"a,b", ';', "a,b"},
        {"Smith; John", ';', "\"Smith; John\""},
        {"Smith, John", ',', "\"Smith, John\""},
        {"say \"hi\"", ';', "\"say \"\"hi\"\"\""},
        {"two\nlines", ';', "\"two\nlines\""},
        {"cr\rhere", ';', "\"cr\rhere\""},
        {"tab\tsep", '\t', "\"tab\tsep\""},
        {"\xe9t\xe9", ';', "\xe9t\xe9"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CsvField(row.field, row.separator), row.written) << row.field;
}

TEST(CsvLine, JoinsWithTheSeparatorAndEndsWithCrLf) {
    EXPECT_EQ(CsvLine({"1", "Name", "123"}, ';'), "1;Name;123\r\n");
    EXPECT_EQ(CsvLine({"7", "", "555"}, ','), "7,,555\r\n");
    EXPECT_EQ(CsvLine({"2", "a;b", "x"}, ';'), "2;\"a;b\";x\r\n");
}

} // namespace
