/*
 * Joins the literals around OQA_PRODUCT_ID at compile time; the path functions add no separator
 * between folder and name.
 */
#include "menu/CrashFileNames.h"

#include "platform/Platform.h"

std::wstring getCrashNetTrafficName() { return L"crash." OQA_PRODUCT_ID L".net"; }

std::wstring getCrashMiniDumpName() { return L"crash." OQA_PRODUCT_ID L".mdmp"; }

std::wstring getCrashNetTrafficPath() { return getUserDataFolder() + getCrashNetTrafficName(); }

std::wstring getCrashMiniDumpPath() { return getUserDataFolder() + getCrashMiniDumpName(); }
