// Date builtins against tables computed once with Python's datetime (UTC)
// and time.mktime/fromtimestamp under a fixed POSIX zone (local time):
// creating, taking apart, shifting, spans, comparisons, the texts and the
// ranges of the calendar routines.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "VU_Raveru/Files/Function/Function_Date.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"
#include "tests/VU_Raveru/Files/Function/BuiltinFixture.h"

namespace {

using testvalues::Real;

class DateTest : public BuiltinTest {
 protected:
  void SetUp() override {
    BuiltinTest::SetUp();
    Date_AddBuiltins();
    const char* tz = getenv("TZ");
    m_savedTz = tz ? tz : "";
    m_hadTz = tz != nullptr;
    // US Eastern rules without the zone database.
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    Date_SetUtc(true);
  }
  void TearDown() override {
    Date_SetUtc(false);
    if (m_hadTz)
      setenv("TZ", m_savedTz.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
    BuiltinTest::TearDown();
  }
  double Create(int y, int mo, int d, int h, int mi, int s) {
    return RealResult("date_create_datetime", {Real(y), Real(mo), Real(d), Real(h), Real(mi), Real(s)});
  }
  double Get(const char* name, double date) { return RealResult(name, {Real(date)}); }
  std::string m_savedTz;
  bool m_hadTz = false;
};

TEST_F(DateTest, UtcCreateAndTakeApartAgreeWithPython) {
  struct Row {
    int y, mo, d, h, mi, s;
    double date;
    int weekday, dayOfYear, hourOfYear, minuteOfYear, secondOfYear, week, daysInMonth, daysInYear;
  } rows[] = {
      {1970, 1, 1, 0, 0, 0, 25569.00000578704, 4, 1, 0, 0, 0, 0, 31, 365},
      {2000, 12, 31, 23, 59, 59, 36891.999994212965, 0, 366, 8783, 527039, 31622399, 52, 31, 366},
      {2024, 2, 29, 13, 45, 30, 45351.57326967592, 4, 60, 1429, 85785, 5147130, 8, 29, 366},
      {2038, 1, 19, 3, 14, 8, 50424.13482060185, 2, 19, 435, 26114, 1566848, 2, 31, 365},
      {2100, 3, 1, 12, 0, 0, 73110.50000578703, 1, 60, 1428, 85680, 5140800, 8, 31, 365},
      {2999, 12, 31, 23, 59, 59, 401768.99999421294, 2, 365, 8759, 525599, 31535999, 52, 31, 365},
      {2021, 1, 6, 0, 0, 0, 44202.000005787035, 3, 6, 120, 7200, 432000, 0, 31, 365},
      {2021, 1, 7, 0, 0, 0, 44203.000005787035, 4, 7, 144, 8640, 518400, 1, 31, 365},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.y) + "-" + std::to_string(r.mo) + "-" + std::to_string(r.d));
    const double date = Create(r.y, r.mo, r.d, r.h, r.mi, r.s);
    EXPECT_DOUBLE_EQ(date, r.date);
    EXPECT_EQ(Get("date_get_year", date), r.y);
    EXPECT_EQ(Get("date_get_month", date), r.mo);
    EXPECT_EQ(Get("date_get_day", date), r.d);
    EXPECT_EQ(Get("date_get_hour", date), r.h);
    EXPECT_EQ(Get("date_get_minute", date), r.mi);
    EXPECT_EQ(Get("date_get_second", date), r.s);
    EXPECT_EQ(Get("date_get_weekday", date), r.weekday);
    EXPECT_EQ(Get("date_get_day_of_year", date), r.dayOfYear);
    EXPECT_EQ(Get("date_get_hour_of_year", date), r.hourOfYear);
    EXPECT_EQ(Get("date_get_minute_of_year", date), r.minuteOfYear);
    EXPECT_EQ(Get("date_get_second_of_year", date), r.secondOfYear);
    EXPECT_EQ(Get("date_get_week", date), r.week);
    EXPECT_EQ(Get("date_days_in_month", date), r.daysInMonth);
    EXPECT_EQ(Get("date_days_in_year", date), r.daysInYear);
    EXPECT_EQ(Get("date_leap_year", date), r.daysInYear == 366 ? 1 : 0);
  }
  EXPECT_TRUE(Reports().empty()) << Reports()[0];
}

TEST_F(DateTest, ShiftsNormaliseLikeMakeTime) {
  struct Row {
    const char* builtin;
    int y, mo, d, h, mi, s;
    int n;
    double expected;
  } rows[] = {
      {"date_inc_month", 2021, 1, 31, 0, 0, 0, 1, 44258.000005787035},     // 2021-03-03
      {"date_inc_year", 2024, 2, 29, 12, 0, 0, 1, 45717.500005787035},     // 2025-03-01 12:00
      {"date_inc_second", 2023, 12, 31, 23, 59, 59, 1, 45292.000005787035},  // 2024-01-01
      {"date_inc_hour", 2024, 3, 10, 1, 30, 0, -2, 45360.979172453706},    // 2024-03-09 23:30
      {"date_inc_week", 2024, 1, 1, 0, 0, 0, 10, 45362.000005787035},      // 2024-03-11
      {"date_inc_minute", 2024, 1, 1, 0, 0, 0, 1500, 45293.041672453706},  // 2024-01-02 01:00
      {"date_inc_day", 2024, 1, 1, 0, 0, 0, -1, 45291.000005787035},       // 2023-12-31
      {"date_inc_month", 2024, 1, 15, 6, 0, 0, -13, 44910.250005787035},   // 2022-12-15 06:00
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.builtin);
    EXPECT_DOUBLE_EQ(RealResult(r.builtin, {Real(Create(r.y, r.mo, r.d, r.h, r.mi, r.s)), Real(r.n)}), r.expected);
  }
  const double leapDay = Create(2024, 2, 29, 13, 45, 30);
  EXPECT_DOUBLE_EQ(Get("date_date_of", leapDay), 45351.000005787035);
  EXPECT_DOUBLE_EQ(Get("date_time_of", leapDay), 25569.573269675926);
  // Years the make-time refuses give -1.
  EXPECT_EQ(RealResult("date_inc_year", {Real(leapDay), Real(2000)}), -1);
  EXPECT_EQ(RealResult("date_inc_year", {Real(leapDay), Real(INT32_MAX)}), -1);
}

TEST_F(DateTest, ValiditySpansAndComparisons) {
  struct Valid {
    int y, mo, d, h, mi, s;
    double expected;
  } valid[] = {
      {2000, 2, 29, 0, 0, 0, 1}, {1900, 2, 29, 0, 0, 0, 0}, {2021, 13, 1, 0, 0, 0, 0}, {2021, 2, 29, 0, 0, 0, 0},
      {1969, 12, 31, 0, 0, 0, 0}, {2021, 4, 30, 23, 59, 59, 1}, {2021, 4, 31, 0, 0, 0, 0}, {2021, 1, 1, 24, 0, 0, 0},
      {-4, 1, 1, 0, 0, 0, 0},
  };
  for (const Valid& v : valid)
    EXPECT_EQ(RealResult("date_valid_datetime",
                         {Real(v.y), Real(v.mo), Real(v.d), Real(v.h), Real(v.mi), Real(v.s)}),
              v.expected)
        << v.y << "-" << v.mo << "-" << v.d;
  EXPECT_DOUBLE_EQ(RealResult("date_month_span", {Real(100), Real(130.4375)}), 1.0);
  EXPECT_DOUBLE_EQ(RealResult("date_year_span", {Real(365.25), Real(0)}), 1.0);
  EXPECT_DOUBLE_EQ(RealResult("date_week_span", {Real(0), Real(3.5)}), 0.5);
  EXPECT_DOUBLE_EQ(RealResult("date_hour_span", {Real(1), Real(1.25)}), 6.0);
  EXPECT_DOUBLE_EQ(RealResult("date_minute_span", {Real(1), Real(1.5)}), 720.0);
  EXPECT_DOUBLE_EQ(RealResult("date_second_span", {Real(2), Real(1)}), 86400.0);
  EXPECT_EQ(RealResult("date_compare_date", {Real(10.9), Real(10.1)}), 0);
  EXPECT_EQ(RealResult("date_compare_date", {Real(11.1), Real(10.9)}), 1);
  EXPECT_EQ(RealResult("date_compare_datetime", {Real(10.9), Real(10.1)}), 1);
  EXPECT_EQ(RealResult("date_compare_datetime", {Real(10.1), Real(10.9)}), -1);
  EXPECT_EQ(RealResult("date_compare_datetime", {Real(10.5), Real(10.5)}), 0);
  const double morning = Create(2021, 5, 1, 8, 0, 0), evening = Create(1999, 1, 2, 20, 0, 0);
  EXPECT_EQ(RealResult("date_compare_time", {Real(morning), Real(evening)}), -1);
  EXPECT_EQ(RealResult("date_compare_time", {Real(evening), Real(morning)}), 1);
}

TEST_F(DateTest, LocalTimeFollowsTheZoneAndItsRange) {
  Date_SetUtc(false);
  EXPECT_EQ(RealResult("date_get_timezone", {}), 0);
  // mktime with the daylight flag left to the library (values from
  // Python's time.mktime under the same zone).
  EXPECT_DOUBLE_EQ(Create(2021, 3, 14, 2, 30, 0), 44269.312505787035);  // no 02:30 that night: 03:30 EDT
  EXPECT_DOUBLE_EQ(Create(2021, 7, 1, 12, 0, 0), 44378.666672453706);
  EXPECT_DOUBLE_EQ(Create(1970, 1, 1, 0, 0, 0), 25569.20833912037);
  const double utcNoon = 44378.500005787035;  // 2021-07-01 12:00 UTC
  EXPECT_EQ(Get("date_get_hour", utcNoon), 8);
  RealResult("date_set_timezone", {Real(1)});
  EXPECT_EQ(RealResult("date_get_timezone", {}), 1);
  EXPECT_EQ(Get("date_get_hour", utcNoon), 12);

  // 12 hours before 1970 UTC: UTC takes it apart, local time does not.
  const double beforeEpoch = 25568.50000578704;
  EXPECT_EQ(Get("date_get_year", beforeEpoch), 1969);
  EXPECT_EQ(Get("date_get_hour", beforeEpoch), 12);
  RealResult("date_set_timezone", {Real(0)});
  EXPECT_EQ(Get("date_get_year", beforeEpoch), -1);
  EXPECT_EQ(Get("date_get_day_of_year", beforeEpoch), 0);
  EXPECT_EQ(Get("date_days_in_year", beforeEpoch), 365);
  EXPECT_EQ(Get("date_date_of", beforeEpoch), -1);
  EXPECT_EQ(RealResult("date_inc_day", {Real(beforeEpoch), Real(1)}), -1);
  Value text;
  Call(text, "date_date_string", {Real(beforeEpoch)});
  EXPECT_STREQ(text->pStr->m_pText, "invalid time");
  Call(text, "date_datetime_string", {Real(utcNoon)});
  EXPECT_STRNE(text->pStr->m_pText, "invalid time");
  EXPECT_EQ(Get("date_get_year", 1e300), -1);
  EXPECT_EQ(Get("date_get_year", std::nan("")), -1);

  // Before 1970 no local date is made; the report says why.
  Call(text, "date_create_datetime", {Real(1960), Real(1), Real(1), Real(0), Real(0), Real(0)});
  EXPECT_EQ(RValue_Kind(&text.v), VALUE_UNDEFINED);
  ASSERT_EQ(Reports().size(), 1u);
  EXPECT_EQ(Reports()[0], "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
}

TEST_F(DateTest, NowAndToday) {
  const double now = RealResult("date_current_datetime", {});
  const double expected = (static_cast<double>(time(nullptr)) + 0.5) / 86400 + 25569;
  EXPECT_NEAR(now, expected, 2.0 / 86400);
  EXPECT_EQ(Get("date_is_today", now), 1);
  EXPECT_EQ(Get("date_is_today", now - 1), 0);
  EXPECT_EQ(Get("date_is_today", 1e300), 0);
  const struct tm tm = Date_CurrentTm();
  EXPECT_EQ(Get("date_get_year", now), tm.tm_year + 1900);
}

}  // namespace
