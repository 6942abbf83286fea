// The timeline builtins of the resource family: timelines made, changed and
// asked about at run time.
#pragma once

// timeline_add, timeline_delete, timeline_exists, timeline_get_name,
// timeline_clear, timeline_moment_clear, timeline_moment_add_script,
// timeline_size, timeline_max_moment.
void Timeline_AddBuiltins();
