// Opening addresses in the default browser: url_open, url_open_ext,
// url_open_full, url_get_domain.
#pragma once

// Starts the default browser's open command for address (UTF-8):
// 0 when started, 1 on any failure.
double OpenURL(const char* address);

void Url_AddBuiltins();
