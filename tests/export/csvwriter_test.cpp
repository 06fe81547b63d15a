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
        // A line feed becomes CR LF, once; a CR stays as it is.
        {"two\nlines", ';', "\"two\r\nlines\""},
        {"\nedges\n", ';', "\"\r\nedges\r\n\""},
        {"already\r\nCR LF\n\n", ';', "\"already\r\nCR LF\r\n\r\n\""},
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
