// load_csv: a CSV file read into a new ds_grid.
#pragma once

void Csv_AddBuiltins();
