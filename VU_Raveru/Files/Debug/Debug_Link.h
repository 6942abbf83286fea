// The remote debugger's link as the rest of the runtime sees it.
#pragma once

// Whether the remote debugger is connected.
bool Debug_IsConnected();
// Set while the debugger asks for console output.
extern bool g_fDebugWantsConsoleOutput;
// Appends console text to the pending output sent with the next packet
// (32768-byte buffer; text that would pass 32766 bytes is dropped).
void Debug_SendConsoleText(const char* text);
// The pending console output, and forgetting it once sent.
const char* Debug_PendingConsoleText();
void Debug_ClearConsoleText();
// Pauses the game in the debugger until it is resumed or the game quits;
// an error text is shown by the debugger.
void Debug_PauseLoop(const char* errorText = nullptr);
