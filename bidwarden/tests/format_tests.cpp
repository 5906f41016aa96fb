/*
 * Checks formatDateTime and formatNumber against tables of patterns, each with its expected text
 * under the enUS and deDE locales. Dates are formatted at a fixed evening and a fixed morning.
 * Numbers start as Money given in ten-thousandths, so 12345678910 is 1234567.8910. In these tables
 * deDE changes only the separators and the day and month names: slashes become dots, hyphens stay,
 * grouping and decimal marks swap, and AM/PM stays as written.
 */
#include <gtest/gtest.h>
#include <span>
#include "core/Format.h"
#include "platform/ILocale.h"

namespace bw {
namespace {

// One pattern with the text expected under each of the two locales.
struct DateCase {
  const char* pattern;
  const char* enUS;
  const char* deDE;
};

// Every date pattern the program quotes, at 9 Dec 2003 18:16:05 (a Tuesday).
const DateCase kEvening[] = {
    {"yyyy-mm-dd hh:mm:ss", "2003-12-09 18:16:05", "2003-12-09 18:16:05"},
    {"mm/d/yy hh:mm:ss", "12/9/03 18:16:05", "12.9.03 18:16:05"},
    {"yyyy-mm-dd_hh.mm.ss", "2003-12-09_18.16.05", "2003-12-09_18.16.05"},
    {"yyyy/mm/dd hh:mm:ss", "2003/12/09 18:16:05", "2003.12.09 18:16:05"},
    {"hh:mm:ss AMPM", "06:16:05 PM", "06:16:05 PM"},
    {"h:mm:ss AMPM", "6:16:05 PM", "6:16:05 PM"},
    {"m/d h:mm:ss AM/PM", "12/9 6:16:05 PM", "12.9 6:16:05 PM"},
    {"m-d-yy h:mm:ss AMPM", "12-9-03 6:16:05 PM", "12-9-03 6:16:05 PM"},
    {"dddd, mmmm d", "Tuesday, December 9", "Dienstag, Dezember 9"},
    {"YYYYMMDD", "20031209", "20031209"},
    {"mmm d yyyy", "Dec 9 2003", "Dez 9 2003"},
};

// Leading zeros, the morning designator and a literal in quotes.
const DateCase kMorning[] = {
    {"hh:mm:ss AMPM", "06:07:08 AM", "06:07:08 AM"},
    {"m-d-yy h:mm:ss AMPM", "3-4-03 6:07:08 AM", "3-4-03 6:07:08 AM"},
    {"dd/mm/yyyy", "04/03/2003", "04.03.2003"},
    {"h \"h\" n", "6 h 7", "6 h 7"},
    {"h:mm a/p", "6:07 a", "6:07 a"},
};

TEST(FormatDateTime, QuotedPatternsUnderBothLocales) {
  const DateTime evening = DateTime::fromParts(2003, 12, 9, 18, 16, 5);
  const DateTime morning = DateTime::fromParts(2003, 3, 4, 6, 7, 8);
  // Pairs each table with the moment its expected texts were written for, so one loop runs both.
  for (const auto& [cases, when] : {std::pair{std::span<const DateCase>(kEvening), evening},
                                    std::pair{std::span<const DateCase>(kMorning), morning}}) {
    for (const DateCase& c : cases) {
      // The pattern is streamed on failure so the failing row can be found.
      EXPECT_EQ(formatDateTime(when, c.pattern, LocaleInfo::enUS()), c.enUS) << c.pattern;
      EXPECT_EQ(formatDateTime(when, c.pattern, LocaleInfo::deDE()), c.deDE) << c.pattern;
    }
  }
}

// Hour 0 shows as 12 AM and hour 12 as 12 PM in twelve-hour form, while "hh:mm" without a
// designator keeps the 24-hour 00.
TEST(FormatDateTime, TwelveHourClockAtMidnightAndNoon) {
  const LocaleInfo en = LocaleInfo::enUS();
  EXPECT_EQ(formatDateTime(DateTime::fromParts(2003, 1, 1, 0, 5, 0), "h:mm AMPM", en), "12:05 AM");
  EXPECT_EQ(formatDateTime(DateTime::fromParts(2003, 1, 1, 12, 5, 0), "hh:mm AMPM", en),
            "12:05 PM");
  EXPECT_EQ(formatDateTime(DateTime::fromParts(2003, 1, 1, 0, 5, 0), "hh:mm", en), "00:05");
}

struct NumberCase {
  const char* pattern;
  // Amount in ten-thousandths of a unit: 5000 is 0.50 and -12345000 is -1234.50.
  std::int64_t tenThousandths;
  const char* enUS;
  const char* deDE;
};

// Rounding is to the pattern's last digit. For example, 999999950 is 99999.995, which carries into
// a new group as 100,000.00, and -40 is -0.004, which rounds to 0.00 with no minus sign. A pattern
// without a leading 0 drops the zero before the mark, as in $.50, and #.## keeps the mark even
// with no decimals, giving 2. for 2.
const NumberCase kNumbers[] = {
    {"$###,###,###,##0.00", 12345678910, "$1,234,567.89", "$1.234.567,89"},
    {"$###,###,###,##0.00", 5000, "$0.50", "$0,50"},
    {"$###,###,###,##0.00", -12345000, "-$1,234.50", "-$1.234,50"},
    {"###,###,###,##0.00", 12345678910, "1,234,567.89", "1.234.567,89"},
    {" ###,###,###,##0.00", 12345000, " 1,234.50", " 1.234,50"},
    {"###,###,##0.00", 999999950, "100,000.00", "100.000,00"},
    {"$###,###,###.00", 5000, "$.50", "$,50"},
    {"$###,###,###.00", 12345678910, "$1,234,567.89", "$1.234.567,89"},
    {"USD ###,###,###.00", 250000, "USD 25.00", "USD 25,00"},
    {"$0.00", 12345678910, "$1234567.89", "$1234567,89"},
    {"0.00", 1250, "0.13", "0,13"},
    {"0.00", -1250, "-0.13", "-0,13"},
    {"0.00", -40, "0.00", "0,00"},
    {" 0.00", 150000, " 15.00", " 15,00"},
    {"$.00", 0, "$.00", "$,00"},
    {"########0", 12345678910, "1234568", "1234568"},
    {"#,##0", 12345678910, "1,234,568", "1.234.568"},
    {"#,##0", 0, "0", "0"},
    {"###,###,###,###,##0", 102400000, "10,240", "10.240"},
    {"###,###,##0", 9990000, "999", "999"},
    {"000000000000000", 12345678910, "000000001234568", "000000001234568"},
    {"0000000000.00", 12345678910, "0001234567.89", "0001234567,89"},
    {"#.##", 5000, ".5", ",5"},
    {"#.##", 20000, "2.", "2,"},
    {"#.##", 15555, "1.56", "1,56"},
};

TEST(FormatNumber, QuotedPatternsUnderBothLocales) {
  for (const NumberCase& c : kNumbers) {
    const Money m = Money::fromTenThousandths(c.tenThousandths);
    EXPECT_EQ(formatNumber(m, c.pattern, LocaleInfo::enUS()), c.enUS)
        << c.pattern << " " << c.tenThousandths;
    EXPECT_EQ(formatNumber(m, c.pattern, LocaleInfo::deDE()), c.deDE)
        << c.pattern << " " << c.tenThousandths;
  }
}

// Each double rounds as its decimal text reads, not by its binary value. The integer overload
// prints 99999 grouped and the 64-bit minimum in full.
TEST(FormatNumber, DoublesRoundAsWrittenNotAsStored) {
  const LocaleInfo en = LocaleInfo::enUS();
  EXPECT_EQ(formatNumber(2.675, "0.00", en), "2.68");  // stored as 2.67499999...
  EXPECT_EQ(formatNumber(-13.5, "#.##", en), "-13.5");
  EXPECT_EQ(formatNumber(0.0529832935560859, "0.0000", en), "0.0530");
  EXPECT_EQ(formatNumber(1e15, "#,##0", en), "1,000,000,000,000,000");
  EXPECT_EQ(formatNumber(99999LL, "#,##0", en), "99,999");
  EXPECT_EQ(formatNumber(-9223372036854775807LL - 1, "0", en), "-9223372036854775808");
}

}  // namespace
}  // namespace bw
