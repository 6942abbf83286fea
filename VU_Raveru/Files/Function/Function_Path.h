// The path builtins: path_add and the path builtins over the table,
// draw_path.
#pragma once

void Path_AddBuiltins();
