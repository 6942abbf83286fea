// OS query builtins: display_get_dpi_x, display_get_dpi_y, os_get_language,
// os_get_region, os_get_info.
#pragma once

void OS_AddBuiltins();
