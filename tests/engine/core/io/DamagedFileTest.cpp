#include "engine/core/io/DamagedFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/WideText.h"
#include "support/KeptNames.h"
#include "support/LoggedEngine.h"
#include "support/NoReplaceRefusal.h"

namespace {

class DamagedFileTest : public testing::Test {
protected:
    LoggedEngine logged;
    // Beside the user data folder, which holds the log.
    std::string folder = logged.home.path() + "/files/";
    std::string path = folder + "user.cfg";

    void SetUp() override { std::filesystem::create_directories(folder); }
    void fill(const std::string& name, const std::string& bytes) { writeFileBytes(folder + name, bytes); }
    // The kept name with the number, as the test expects it.
    static std::string kept(int number) {
        return number == 0 ? "user.cfg.damaged" : "user.cfg.damaged." + std::to_string(number);
    }
};

TEST_F(DamagedFileTest, KeptUnderTheFirstFreeName) {
    std::vector<int> allButLast;
    for (int n = 0; n < 99; ++n) allButLast.push_back(n);
    struct Case {
        const char* label;
        std::vector<int> taken;  // kept names already there
        int keptAs;
    };
    const Case cases[] = {
        {"none yet", {}, 0},
        {"plain taken", {0}, 1},
        {"two taken", {0, 1}, 2},
        {"a gap", {0, 2}, 1},
        {"numbered only", {1}, 0},
        {"last free", allButLast, 99},
    };
    // Each case also where the file system cannot refuse a replacement.
    for (const bool bNoReplaceRefused : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (bNoReplaceRefused ? ", no-replace refused" : ""));
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            for (int n : c.taken) fill(kept(n), "kept before: " + std::to_string(n));
            fill("user.cfg", "the damaged one");

            std::optional<NoReplaceRefusal> refusal;
            if (bNoReplaceRefused) refusal.emplace();
            EXPECT_TRUE(DamagedFile::keepAside(utf8ToWide(path)));
            if (refusal) {
                EXPECT_GT(refusal->refused(), 0);
            }
            refusal.reset();
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(readFileBytes(folder + kept(c.keptAs)), "the damaged one");
            for (int n : c.taken) EXPECT_EQ(readFileBytes(folder + kept(n)), "kept before: " + std::to_string(n));
            EXPECT_TRUE(logged.logContains("keepAside(): Damaged file " + path + " kept as " + folder + kept(c.keptAs) +
                                           ".\n"));
        }
    }
}

// With every numbered name taken the file is kept under its date and time,
// every earlier kept file stays as it was, and a second one that second gets
// a count of its own.
TEST_F(DamagedFileTest, EveryNumberedNameTakenKeepsTheFileUnderItsDateAndTime) {
    for (int n = 0; n <= 99; ++n) fill(kept(n), "kept " + std::to_string(n));
    const time_t before = time(nullptr);
    for (const char* damaged : {"the damaged one", "the next damaged one"}) {
        fill("user.cfg", damaged);
        EXPECT_TRUE(DamagedFile::keepAside(utf8ToWide(path)));
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    const time_t after = time(nullptr);
    for (int n = 0; n <= 99; ++n) EXPECT_EQ(readFileBytes(folder + kept(n)), "kept " + std::to_string(n));
    EXPECT_FALSE(std::filesystem::exists(folder + "user.cfg.damaged.100"));

    // The two new names: "user.cfg.damaged.YYYYMMDD-HHMMSS", the second one
    // with "-1" when both fell in one second.
    std::vector<std::string> dated;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() >= 32 && name.compare(0, 17, "user.cfg.damaged.") == 0) dated.push_back(name);
    }
    ASSERT_EQ(dated.size(), 2u);
    std::sort(dated.begin(), dated.end());
    std::vector<std::string> contents;
    for (const std::string& name : dated) contents.push_back(readFileBytes(folder + name));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"the damaged one", "the next damaged one"}));
    bool bStampInRange = false;
    for (time_t t = before; t <= after; ++t)
        bStampInRange |= utf8ToWide(folder) + utf8ToWide(dated[0]) == DamagedFile::datedPath(utf8ToWide(path), t, 0);
    EXPECT_TRUE(bStampInRange) << dated[0];
    EXPECT_TRUE(logged.logContains("keepAside(): Damaged file " + path + " kept as " + folder + dated[0] + " (" + path +
                                   ".damaged to " + path + ".damaged.99 are taken).\n"));
}

// A file that cannot be renamed aside stays where it was, whole, and the
// caller is told: it must not save over it.
TEST_F(DamagedFileTest, AFileThatCannotBeKeptStaysWhereItWas) {
    // 250 bytes is a name the folder holds, with room for ".tmp" but not
    // for ".damaged".
    const std::string longPath = folder + std::string(250, 'u');
    struct Case {
        const char* label;
        std::string path;
        bool bEveryNameTaken;
        std::string logged;
    };
    const Case cases[] = {
        {"a kept name too long for the file system", longPath, false,
         "keepAside(): Damaged file " + longPath + " could not be kept as " + longPath +
             ".damaged (File name too long); not saved.\n"},
        {"every numbered and dated name taken", path, true,
         "keepAside(): Damaged file " + path + " could not be kept: " + path + ".damaged to " + path +
             ".damaged.99 and the dated names are taken; not saved.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        fill(c.path.substr(folder.size()), "the damaged one");
        if (c.bEveryNameTaken) takeEveryKeptName(c.path, 60);

        EXPECT_FALSE(DamagedFile::keepAside(utf8ToWide(c.path)));
        EXPECT_EQ(readFileBytes(c.path), "the damaged one");
        EXPECT_TRUE(logged.logContains(c.logged)) << logged.logText();
    }
}

TEST(DamagedFile, DatedNamesAreUtcWithACount) {
    struct Case {
        time_t when;
        int count;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0, 0, L"a.cfg.damaged.19700101-000000"},
        {1700000000, 0, L"a.cfg.damaged.20231114-221320"},
        {1700000000, 7, L"a.cfg.damaged.20231114-221320-7"},
    };
    for (const Case& c : cases) EXPECT_EQ(DamagedFile::datedPath(L"a.cfg", c.when, c.count), c.name);
}

TEST_F(DamagedFileTest, MissingFileNeedsNoKeeping) {
    EXPECT_TRUE(DamagedFile::keepAside(utf8ToWide(path)));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    EXPECT_FALSE(logged.logContains("Damaged file"));
}

}  // namespace
