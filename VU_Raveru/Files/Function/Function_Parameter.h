// The command line and the environment: parameter_count, parameter_string,
// environment_get_variable.
#pragma once

void Parameter_AddBuiltins();
