// The typed-answer conversion shared by the ringtone send and the netmonitor page request.
#include "features/InputNumber.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

TEST(InputToNumber, ReadsLikeAPlainDecimalConversion) {
    const struct {
        std::string text;
        int value;
    } rows[] = {
        {"4", 4},
        {" 12abc", 12},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"\t7", 7},
        {"-3", -3},
        {"+8", 8},
        {"- 3", 0},
        {"+-3", 0},
        {"007", 7},
        {"12 34", 12},
        {"2147483647", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InputToNumber(row.text), row.value) << '"' << row.text << '"';
}
