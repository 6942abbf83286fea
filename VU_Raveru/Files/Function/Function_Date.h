// Dates: a date is a count of days (the fraction the time of day) from
// 30 December 1899 00:00; day 25569 is 1 January 1970 00:00 UTC. The date_*
// builtins create, split, shift, compare and print dates in local time or
// in UTC, as one process-wide setting chooses.
#pragma once
#include <cstdint>
#include <ctime>

// Date to seconds since 1970 (truncated toward zero), and back (the half
// second always added).
int64_t Date_ToSeconds(double date);
double Date_FromSeconds(int64_t seconds);
// Seconds broken down by the zone setting (Date_IsUtc, Run_Clock): false outside the range the
// calendar routines accept (0 .. 32535215999 local, -43200 .. 32536850399
// UTC).
bool Date_Breakdown(int64_t seconds, struct tm* out);
// Seconds from the start of the year (month 1-12) in 32-bit integers; 0
// for a negative year.
int32_t Date_SecondsIntoYear(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second);

// Registers the date_* builtins (family "Misc..").
void Date_AddBuiltins();
