/*
 * Checks temporary folders on the real file system: first that two with one label differ, then
 * that folders and the HOME built on them vanish. The removal tests copy the path out of an inner
 * scope, because the object is gone when they look.
 */
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TempHome.h"

namespace fs = std::filesystem;

TEST(TempFolder, EachIsANewEmptyFolderOfItsOwnNamedAfterItsLabel) {
    const TempFolder first("probe");
    const TempFolder second("probe");
    EXPECT_NE(first.path(), second.path());
    for (const TempFolder* folder : {&first, &second}) {
        const fs::path path(folder->path());
        // equivalent() compares the folders themselves, so a closing slash or a symbolic link in
        // the path makes no difference.
        EXPECT_TRUE(fs::equivalent(path.parent_path(), fs::temp_directory_path())) << path;
        const std::string name = path.filename().string();
        // mkdtemp replaces the six X characters one for one, so the length stays that of the
        // pattern.
        EXPECT_EQ(name.size(), std::string("oqa-probe-XXXXXX").size()) << name;
        EXPECT_EQ(name.rfind("oqa-probe-", 0), 0u) << name;
        EXPECT_TRUE(fs::is_directory(path));
        EXPECT_TRUE(fs::is_empty(path));
    }
}

TEST(TempFolder, GoesWithEverythingInIt) {
    std::string kept;
    {
        const TempFolder folder("probe");
        kept = folder.path();
        fs::create_directories(kept + "/inner/deeper");
        writeFileBytes(kept + "/inner/deeper/file.bin", "bytes");
        ASSERT_EQ(readFileBytes(kept + "/inner/deeper/file.bin"), "bytes");
    }
    EXPECT_FALSE(fs::exists(kept));
}

TEST(TempHome, HomeIsATempFolderOfItsOwnThatGoesAtTheEnd) {
    std::string kept;
    {
        const TempHome home;
        kept = home.path();
        // TempHome gives its folder no label, so the default "test" shows in the name.
        EXPECT_EQ(fs::path(kept).filename().string().rfind("oqa-test-", 0), 0u) << kept;
        EXPECT_EQ(std::string(getenv("HOME")), kept);
        EXPECT_EQ(home.userDataFolder(), kept + "/.local/share/Quilvane/QV5demo/5.05/");
    }
    EXPECT_FALSE(fs::exists(kept));
}
