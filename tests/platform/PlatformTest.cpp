/*
 * Exercises the platform helpers against the real environment: folders, files, the command line
 * and the language setting. A TempHome gives the file tests a folder of their own, while the
 * command line and LANG are state of the whole process that the tests put in order themselves
 * before they end. File operations that fail are expected to pass quietly, so their outcome is
 * checked through the files or the current folder.
 */
#include "platform/Platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/WideText.h"
#include "support/TempHome.h"

TEST(Platform, UserDataFolderIsCreatedUnderXdgDataHome) {
    TempHome home;
    std::wstring first = getUserDataFolder();
    EXPECT_EQ(first, utf8ToWide(home.userDataFolder()));
    struct stat st;
    ASSERT_EQ(stat(home.userDataFolder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The second call finds the folder already there and must give the same answer.
    EXPECT_EQ(getUserDataFolder(), first);
}

TEST(Platform, UserDataFolderFallbacks) {
    // In this form the temporary home is also the current folder, which the relative paths below
    // depend on.
    TempHome home(true);
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(getUserDataFolder(), utf8ToWide(home.path() + "/.local/share/Quilvane/QV5demo/5.05/"));
    // With both variables gone the path becomes relative to the current folder; the absolute path
    // given to stat proves that the folder was made there.
    unsetenv("HOME");
    EXPECT_EQ(getUserDataFolder(), L"./Quilvane/QV5demo/5.05/");
    struct stat st;
    EXPECT_EQ(stat((home.path() + "/Quilvane/QV5demo/5.05").c_str(), &st), 0);
}

TEST(Platform, CopyFileCopiesWholeFilesAndEmptyOnes) {
    TempHome home(true);
    struct Case {
        size_t size;
    } cases[] = {{0}, {1}, {1024}, {2500}};
    for (const Case& c : cases) {
        std::string bytes;
        for (size_t i = 0; i < c.size; ++i) bytes.push_back(static_cast<char>(i * 7));
        writeFileBytes("from.bin", bytes);
        // These 12 bytes are longer than the two smallest sources, so a target that was not
        // emptied first would keep a tail.
        writeFileBytes("to.bin", "old contents");
        copyFile(L"from.bin", L"to.bin");
        EXPECT_EQ(readFileBytes("to.bin"), bytes) << c.size;
    }
    // The target opens (and is emptied) before the missing source is noticed.
    writeFileBytes("to.bin", "old");
    copyFile(L"missing.bin", L"to.bin");
    EXPECT_EQ(readFileBytes("to.bin"), "");
}

TEST(Platform, CommandLineLookups) {
    // With "-a" given twice, the value after the first one counts. The value of "-b" is simply the
    // next parameter, even though it looks like an option.
    commandLineParameters = {L"-a", L"1", L"-b", L"-a"};
    EXPECT_TRUE(hasCommandLineParameter(L"-b"));
    EXPECT_FALSE(hasCommandLineParameter(L"-c"));
    EXPECT_EQ(getCommandLineValue(L"-a"), L"1");
    EXPECT_EQ(getCommandLineValue(L"-b"), L"-a");
    // An option in last place has nothing after it and gives an empty value instead of reading
    // past the end.
    commandLineParameters = {L"x", L"-last"};
    EXPECT_EQ(getCommandLineValue(L"-last"), L"");
    // The list is global, so it is emptied for whatever runs next in this process.
    commandLineParameters.clear();
}

TEST(Platform, SystemLanguageAndVersion) {
    struct Case {
        const char* lang;
        const wchar_t* expected;
    } cases[] = {{"fr_FR.UTF-8", L"fr"}, {"d", L"d"}, {nullptr, L""}};
    const char* saved = getenv("LANG");
    // Copied because setenv and unsetenv may invalidate the text that getenv returned. From here
    // on the pointer only tells whether the variable was set.
    std::string keep = saved ? saved : "";
    for (const Case& c : cases) {
        if (c.lang) setenv("LANG", c.lang, 1); else unsetenv("LANG");
        EXPECT_EQ(getSystemLanguage(), c.expected);
    }
    if (saved) setenv("LANG", keep.c_str(), 1); else unsetenv("LANG");
    EXPECT_EQ(getVersionString(), L"QV5demo v5.05.zb 64bit ");
}

TEST(Platform, FileOperationsIgnoreFailures) {
    TempHome home(true);
    writeFileBytes("a.txt", "a");
    EXPECT_TRUE(fileExists(L"a.txt"));
    renameFile(L"a.txt", L"b.txt");
    EXPECT_FALSE(fileExists(L"a.txt"));
    EXPECT_TRUE(fileExists(L"b.txt"));
    deleteFile(L"b.txt");
    EXPECT_FALSE(fileExists(L"b.txt"));
    // Deleting a file that is already gone, and renaming one that never existed, must both do
    // nothing.
    deleteFile(L"b.txt");
    renameFile(L"nothing", L"else");
    setCurrentFolder(L"/no/such/folder");
    // The failed change leaves the current folder where it was.
    EXPECT_EQ(getCurrentFolder(), utf8ToWide(home.path()));
}
