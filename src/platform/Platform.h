#pragma once
// The whole interface between the engine and the operating system for folders,
// files, the clock, the fatal message and the program's identity. Nothing here
// reports errors: each operation answers a fallback or ignores the failure.
#include <cstdint>
#include <string>
#include <vector>

extern std::wstring programName;
extern std::vector<std::wstring> commandLineParameters;

#define OQA_MAKER_NAME L"Quilvane"
#define OQA_PRODUCT_ID L"QV5demo"
#define OQA_VERSION L"5.05"
#define OQA_PATCH_TAG L"zb"
#define OQA_BUILD_TAG L"64bit"

std::wstring getLibraryFolder();
std::wstring getUserDataFolder();
void makeFolder(const std::wstring& path);
const std::wstring& getBasePath();
std::wstring getApplicationFolder();
bool fileExists(const std::wstring& path);
void deleteFile(const std::wstring& path);
void renameFile(const std::wstring& from, const std::wstring& to);
void copyFile(const std::wstring& from, const std::wstring& to);
void setCurrentFolder(const std::wstring& path);
std::wstring getCurrentFolder();
std::wstring getPlatformName();
std::wstring getVersionString();
std::wstring getSystemLanguage();
double getTimeSeconds();
void sleepMilliseconds(int ms);
void showFatalError(const std::wstring& text);
[[noreturn]] void forceExit();
bool hasCommandLineParameter(const std::wstring& text);
std::wstring getCommandLineValue(const std::wstring& name);
