#include "VU_Raveru/Files/Function/Function_Date.h"

#include <cmath>
#include <cstdlib>

#include "VU_Raveru/Files/Code/Code_Args.h"
#include "VU_Raveru/Files/Code/Code_Error.h"
#include "VU_Raveru/Files/Code/RefString.h"
#include "VU_Raveru/Files/Function/Function_Table.h"
#include "VU_Raveru/Files/Run/Run_Clock.h"

namespace {

constexpr double kUnixEpochDay = 25569.0;
constexpr double kSecondsPerDay = 86400.0;
// The calendar routines' range, by zone setting.
constexpr int64_t kLocalFirst = 0, kLocalLast = 32535215999LL;
constexpr int64_t kUtcFirst = -43200, kUtcLast = 32536850399LL;
constexpr int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeap(int64_t year) { return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0); }

int32_t DaysInMonth(int64_t year, int32_t month0) {
  if (month0 < 0 || month0 > 11) return 0;
  return month0 == 1 && IsLeap(year) ? 29 : kMonthDays[month0];
}

bool InRange(int64_t seconds) {
  return Date_IsUtc() ? seconds >= kUtcFirst && seconds <= kUtcLast : seconds >= kLocalFirst && seconds <= kLocalLast;
}

// Date to broken-down time; false when the date lies outside the range.
bool Breakdown(double date, struct tm* out) {
  if (!std::isfinite(date) || std::fabs(date - kUnixEpochDay) > 1e9) return false;
  return Date_Breakdown(Date_ToSeconds(date), out);
}

// Fields (out of range ones normalised) to a date; false when the make-time
// fails.
bool PutTogether(struct tm fields, double* date) {
  if (fields.tm_year < 69 || fields.tm_year > 1102) return false;
  time_t seconds;
  if (Date_IsUtc()) {
    seconds = timegm(&fields);
  } else {
    fields.tm_isdst = -1;
    seconds = mktime(&fields);
  }
  if (seconds == static_cast<time_t>(-1) || !InRange(static_cast<int64_t>(seconds))) return false;
  *date = Date_FromSeconds(static_cast<int64_t>(seconds));
  return true;
}

double ArgDate(RValue* args, int i) { return BuiltinArg_GetReal(args, i); }

void Real(RValue* result, double d) { RValue_AssignReal(result, d); }

// --- creating and testing ----------------------------------------------------------

BUILTIN(F_DateCurrentDatetime) {
  Real(result, Date_FromSeconds(Date_NowSeconds()));
}

BUILTIN(F_DateCreateDatetime) {
  struct tm fields = {};
  const int32_t years = BuiltinArg_GetInt32(args, 0) - 1900;
  fields.tm_year = years < 0 ? 0 : years;
  fields.tm_mon = BuiltinArg_GetInt32(args, 1) - 1;
  fields.tm_mday = BuiltinArg_GetInt32(args, 2);
  fields.tm_hour = BuiltinArg_GetInt32(args, 3);
  fields.tm_min = BuiltinArg_GetInt32(args, 4);
  fields.tm_sec = BuiltinArg_GetInt32(args, 5);
  double date;
  if (!PutTogether(fields, &date)) {
    Error_Report("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    return;
  }
  Real(result, date);
}

BUILTIN(F_DateValidDatetime) {
  const int32_t year = BuiltinArg_GetInt32(args, 0), month = BuiltinArg_GetInt32(args, 1);
  const int32_t day = BuiltinArg_GetInt32(args, 2), hour = BuiltinArg_GetInt32(args, 3);
  const int32_t minute = BuiltinArg_GetInt32(args, 4), second = BuiltinArg_GetInt32(args, 5);
  const bool valid = year >= 1970 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month - 1) &&
                     hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
  Real(result, valid ? 1.0 : 0.0);
}

// --- shifting ---------------------------------------------------------------------------

enum Field { YEAR, MONTH, WEEK, DAY, HOUR, MINUTE, SECOND };

template <Field F>
BUILTIN(F_DateInc) {
  const double date = ArgDate(args, 0);
  const int32_t n = BuiltinArg_GetInt32(args, 1);
  Real(result, -1.0);
  struct tm fields;
  if (!Breakdown(date, &fields)) return;
  // Large steps saturate: the make-time then refuses the fields.
  auto add = [](int& field, int64_t step) {
    const int64_t sum = static_cast<int64_t>(field) + step;
    field = sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
  };
  switch (F) {
    case YEAR:
      add(fields.tm_year, n);
      break;
    case MONTH:
      add(fields.tm_mon, n);
      break;
    case WEEK:
      add(fields.tm_mday, 7 * static_cast<int64_t>(n));
      break;
    case DAY:
      add(fields.tm_mday, n);
      break;
    case HOUR:
      add(fields.tm_hour, n);
      break;
    case MINUTE:
      add(fields.tm_min, n);
      break;
    case SECOND:
      add(fields.tm_sec, n);
      break;
  }
  double shifted;
  if (PutTogether(fields, &shifted)) Real(result, shifted);
}

// --- taking apart ------------------------------------------------------------------------

// A field of the broken-down date, or the failure value.
template <typename Get>
void Part(RValue* result, RValue* args, double failure, Get get) {
  struct tm fields;
  Real(result, Breakdown(ArgDate(args, 0), &fields) ? get(fields) : failure);
}

int32_t SecondsIntoYear(const struct tm& t, int32_t day) {
  return Date_SecondsIntoYear(t.tm_year + 1900, t.tm_mon + 1, day, t.tm_hour, t.tm_min, t.tm_sec);
}
double DayOfYear(const struct tm& t) { return SecondsIntoYear(t, t.tm_mday + 1) / 86400; }

BUILTIN(F_DateGetYear) {
  Part(result, args, -1, [](const tm& t) { return t.tm_year + 1900.0; });
}
BUILTIN(F_DateGetMonth) {
  Part(result, args, -1, [](const tm& t) { return t.tm_mon + 1.0; });
}
BUILTIN(F_DateGetWeek) {
  Part(result, args, -1, [](const tm& t) { return std::floor(DayOfYear(t) / 7.0); });
}
BUILTIN(F_DateGetDay) {
  Part(result, args, -1, [](const tm& t) { return static_cast<double>(t.tm_mday); });
}
BUILTIN(F_DateGetHour) {
  Part(result, args, -1, [](const tm& t) { return static_cast<double>(t.tm_hour); });
}
BUILTIN(F_DateGetMinute) {
  Part(result, args, -1, [](const tm& t) { return static_cast<double>(t.tm_min); });
}
BUILTIN(F_DateGetSecond) {
  Part(result, args, -1, [](const tm& t) { return static_cast<double>(t.tm_sec); });
}
BUILTIN(F_DateGetWeekday) {
  Part(result, args, -1, [](const tm& t) { return static_cast<double>(t.tm_wday); });
}
BUILTIN(F_DateGetDayOfYear) { Part(result, args, 0, DayOfYear); }
BUILTIN(F_DateGetHourOfYear) {
  Part(result, args, 0, [](const tm& t) { return static_cast<double>(SecondsIntoYear(t, t.tm_mday) / 3600); });
}
BUILTIN(F_DateGetMinuteOfYear) {
  Part(result, args, 0, [](const tm& t) { return static_cast<double>(SecondsIntoYear(t, t.tm_mday) / 60); });
}
BUILTIN(F_DateGetSecondOfYear) {
  Part(result, args, 0, [](const tm& t) { return static_cast<double>(SecondsIntoYear(t, t.tm_mday)); });
}
BUILTIN(F_DateDaysInMonth) {
  Part(result, args, 0, [](const tm& t) { return static_cast<double>(DaysInMonth(t.tm_year + 1900LL, t.tm_mon)); });
}
BUILTIN(F_DateDaysInYear) {
  Part(result, args, 365, [](const tm& t) { return IsLeap(t.tm_year + 1900LL) ? 366.0 : 365.0; });
}
BUILTIN(F_DateLeapYear) {
  Part(result, args, 0, [](const tm& t) { return IsLeap(t.tm_year + 1900LL) ? 1.0 : 0.0; });
}
BUILTIN(F_DateIsToday) {
  const struct tm now = Date_CurrentTm();
  Part(result, args, 0, [&now](const tm& t) {
    return t.tm_year == now.tm_year && t.tm_mon == now.tm_mon && t.tm_yday == now.tm_yday ? 1.0 : 0.0;
  });
}

// --- spans and comparisons -------------------------------------------------------------

// Units per day of the span builtins.
constexpr double kSpanFactors[] = {1 / 365.25, 1 / 30.4375, 1 / 7.0, 1, 24, 1440, 86400};

template <Field F>
BUILTIN(F_DateSpan) {
  const double span = std::fabs(ArgDate(args, 0) - ArgDate(args, 1));
  Real(result, span * kSpanFactors[F]);
}

double Sign(double a, double b) { return a == b ? 0.0 : a > b ? 1.0 : -1.0; }

BUILTIN(F_DateCompareDatetime) {
  Real(result, Sign(ArgDate(args, 0), ArgDate(args, 1)));
}

// Whole day numbers, no zone applied.
BUILTIN(F_DateCompareDate) {
  Real(result, Sign(BuiltinArg_GetInt32(args, 0), BuiltinArg_GetInt32(args, 1)));
}

BUILTIN(F_DateCompareTime) {
  struct tm a, b;
  // A date that cannot be taken apart has no time of day: it compares equal.
  if (!Breakdown(ArgDate(args, 0), &a) || !Breakdown(ArgDate(args, 1), &b)) {
    Real(result, 0.0);
    return;
  }
  const int32_t sa = a.tm_hour * 3600 + a.tm_min * 60 + a.tm_sec;
  const int32_t sb = b.tm_hour * 3600 + b.tm_min * 60 + b.tm_sec;
  Real(result, Sign(sa, sb));
}

BUILTIN(F_DateDateOf) {
  Real(result, -1.0);
  struct tm t;
  if (!Breakdown(ArgDate(args, 0), &t)) return;
  t.tm_hour = t.tm_min = t.tm_sec = 0;
  double date;
  if (PutTogether(t, &date)) Real(result, date);
}

BUILTIN(F_DateTimeOf) {
  Real(result, -1.0);
  struct tm t;
  if (!Breakdown(ArgDate(args, 0), &t)) return;
  t.tm_year = 70;
  t.tm_mon = 0;
  t.tm_mday = 1;
  double date;
  if (PutTogether(t, &date)) Real(result, date);
}

// --- texts and the zone ----------------------------------------------------------------

template <char Conversion>
BUILTIN(F_DateString) {
  struct tm t;
  char text[1024];
  const char format[3] = {'%', Conversion, '\0'};
  if (!Breakdown(ArgDate(args, 0), &t) || strftime(text, sizeof text, format, &t) == 0) {
    RValue_SetString(result, "invalid time");
    return;
  }
  RValue_SetString(result, text);
}

BUILTIN(F_DateSetTimezone) {
  Date_SetUtc(BuiltinArg_GetInt32(args, 0) != 0);
  Real(result, 0.0);
}

BUILTIN(F_DateGetTimezone) { Real(result, Date_IsUtc() ? 1.0 : 0.0); }

}  // namespace

int64_t Date_ToSeconds(double date) {
  const double seconds = (date - kUnixEpochDay) * kSecondsPerDay;
  if (!(seconds > -9.2e18 && seconds < 9.2e18)) return seconds > 0 ? INT64_MAX : INT64_MIN;
  return static_cast<int64_t>(seconds);
}

double Date_FromSeconds(int64_t seconds) { return (static_cast<double>(seconds) + 0.5) / kSecondsPerDay + kUnixEpochDay; }

bool Date_Breakdown(int64_t seconds, struct tm* out) {
  if (!InRange(seconds)) return false;
  const time_t t = static_cast<time_t>(seconds);
  return (Date_IsUtc() ? gmtime_r(&t, out) : localtime_r(&t, out)) != nullptr;
}

int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second) {
  if (year < 0) return 0;
  int32_t days = 0;
  for (int32_t m = 0; m < month - 1 && m < 12; ++m) days += DaysInMonth(year, m);
  return (days + day - 1) * 86400 + hour * 3600 + minute * 60 + second;
}

void Date_AddBuiltins() {
  Function_Add("date_current_datetime", F_DateCurrentDatetime, 0);
  Function_Add("date_create_datetime", F_DateCreateDatetime, 6);
  Function_Add("date_valid_datetime", F_DateValidDatetime, 6);
  Function_Add("date_inc_year", F_DateInc<YEAR>, 2);
  Function_Add("date_inc_month", F_DateInc<MONTH>, 2);
  Function_Add("date_inc_week", F_DateInc<WEEK>, 2);
  Function_Add("date_inc_day", F_DateInc<DAY>, 2);
  Function_Add("date_inc_hour", F_DateInc<HOUR>, 2);
  Function_Add("date_inc_minute", F_DateInc<MINUTE>, 2);
  Function_Add("date_inc_second", F_DateInc<SECOND>, 2);
  Function_Add("date_get_year", F_DateGetYear, 1);
  Function_Add("date_get_month", F_DateGetMonth, 1);
  Function_Add("date_get_week", F_DateGetWeek, 1);
  Function_Add("date_get_day", F_DateGetDay, 1);
  Function_Add("date_get_hour", F_DateGetHour, 1);
  Function_Add("date_get_minute", F_DateGetMinute, 1);
  Function_Add("date_get_second", F_DateGetSecond, 1);
  Function_Add("date_get_weekday", F_DateGetWeekday, 1);
  Function_Add("date_get_day_of_year", F_DateGetDayOfYear, 1);
  Function_Add("date_get_hour_of_year", F_DateGetHourOfYear, 1);
  Function_Add("date_get_minute_of_year", F_DateGetMinuteOfYear, 1);
  Function_Add("date_get_second_of_year", F_DateGetSecondOfYear, 1);
  Function_Add("date_year_span", F_DateSpan<YEAR>, 2);
  Function_Add("date_month_span", F_DateSpan<MONTH>, 2);
  Function_Add("date_week_span", F_DateSpan<WEEK>, 2);
  Function_Add("date_day_span", F_DateSpan<DAY>, 2);
  Function_Add("date_hour_span", F_DateSpan<HOUR>, 2);
  Function_Add("date_minute_span", F_DateSpan<MINUTE>, 2);
  Function_Add("date_second_span", F_DateSpan<SECOND>, 2);
  Function_Add("date_compare_datetime", F_DateCompareDatetime, 2);
  Function_Add("date_compare_date", F_DateCompareDate, 2);
  Function_Add("date_compare_time", F_DateCompareTime, 2);
  Function_Add("date_date_of", F_DateDateOf, 1);
  Function_Add("date_time_of", F_DateTimeOf, 1);
  Function_Add("date_datetime_string", F_DateString<'c'>, 1);
  Function_Add("date_date_string", F_DateString<'x'>, 1);
  Function_Add("date_time_string", F_DateString<'X'>, 1);
  Function_Add("date_days_in_month", F_DateDaysInMonth, 1);
  Function_Add("date_days_in_year", F_DateDaysInYear, 1);
  Function_Add("date_leap_year", F_DateLeapYear, 1);
  Function_Add("date_is_today", F_DateIsToday, 1);
  Function_Add("date_set_timezone", F_DateSetTimezone, 1);
  Function_Add("date_get_timezone", F_DateGetTimezone, 0);
}
