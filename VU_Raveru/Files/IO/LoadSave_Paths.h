// The save area (per-user data folder plus the game's save-folder name),
// the game folder prefix and the program path, in POSIX form. The game
// folder itself is taken by the data file reader (ProgramDirectory_Init).
#pragma once

// The game folder (ProgramDirectory_Get) as a full path with a trailing
// '/'; empty when the data file's path had no folder part.
const char* GetGameFolderPrefix();
// The working directory the mappings use: the game folder with a trailing
// '/', or empty.
const char* WorkingDirectory_Get();

// The game's save-folder name ("dru" until the data file sets another).
void SaveFolder_SetName(const char* name);
// Gives the game its own save-folder name again (each start-up, so that a
// relaunch into the next game has its save area).
void SaveFolder_SetGameName();
const char* SaveFolder_GetName();
// The save area with a trailing '/': the per-user data folder and the
// save-folder name, computed at the first call; empty when the game has no
// save-folder name, the name would leave the per-user folder, or there is
// no per-user folder.
const char* GetSavePrePend();
// Forgets the cached save-area prefix and empties the save-folder name
// (a relaunch into another game sets both again).
void SavePrePend_Clear();

// The running program's path, read once.
const char* GetProgramPath();
