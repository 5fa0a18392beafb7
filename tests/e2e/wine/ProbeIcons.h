// The probe's icons command (see ZerpoProbe.cpp for its usage).
#pragma once
#include <windows.h>

// Prints the images of FILE's icon MAINICON as the system loads them and which it picks for each
// view size; with holdMs, shows them all that long. Returns the process's status.
int Icons(const wchar_t* file, DWORD holdMs);
