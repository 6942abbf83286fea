// The time_source_* builtins, call_later and call_cancel.
#pragma once

void TimeSource_AddBuiltins();
