#pragma once
// The names of the crash files that the network trace and the mini dump are
// written to, in the user data folder; the crash report sends them.
#include <string>

// "crash.QV5demo.net": the game client's trace of its network traffic.
std::wstring getCrashNetTrafficName();
// "crash.QV5demo.mdmp": the process dump.
std::wstring getCrashMiniDumpName();
// The same names in the user data folder.
std::wstring getCrashNetTrafficPath();
std::wstring getCrashMiniDumpPath();
