/*
 * Checks that ParseCsv reads back what FormatCsv writes, and that it gives no rows at all for text
 * that is not in that form.
 */
#include "sim_rows.h"

#include <gtest/gtest.h>

namespace Tovel::Sim {
namespace {

TEST(SimRowsTest, RowsReadBackWithQuotedCommasAndQuotes) {
    // Covers the largest 64-bit amount kept as text, a value with both a comma and quotes, and an
    // empty name.
    const std::vector<Row> rows = {{60.0, "held", "Soft", "18446744073709551615"},
                                   {61.25, "invariant", "Gem", "held 7, \"but\" heard 50"},
                                   {62.5, "idle", "", "1"}};
    const std::optional<std::vector<Row>> read = ParseCsv(FormatCsv(rows));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ((*read)[i].time, rows[i].time);
        EXPECT_EQ((*read)[i].kind, rows[i].kind);
        EXPECT_EQ((*read)[i].name, rows[i].name);
        EXPECT_EQ((*read)[i].value, rows[i].value);
    }
}

TEST(SimRowsTest, OtherTextIsNoRows) {
    // In turn: no text, a wrong header, a missing column, a time that is no number, and a quote
    // never closed.
    for (const char* text :
         {"", "a,b\n", "time_s,kind,name,value\n1,held,Soft\n",
          "time_s,kind,name,value\nx,held,Soft,1\n", "time_s,kind,name,value\n1,held,\"Soft,1\n"}) {
        EXPECT_FALSE(ParseCsv(text)) << text;
    }
}

} // namespace
} // namespace Tovel::Sim
