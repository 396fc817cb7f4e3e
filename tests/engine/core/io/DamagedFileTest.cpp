#include "engine/core/io/DamagedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/WideText.h"
#include "support/LoggedEngine.h"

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        for (int n : c.taken) fill(kept(n), "kept before: " + std::to_string(n));
        fill("user.cfg", "the damaged one");

        EXPECT_TRUE(DamagedFile::keepAside(utf8ToWide(path)));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(readFileBytes(folder + kept(c.keptAs)), "the damaged one");
        for (int n : c.taken) EXPECT_EQ(readFileBytes(folder + kept(n)), "kept before: " + std::to_string(n));
        EXPECT_TRUE(logged.logContains("keepAside(): Damaged file " + path + " kept as " + folder + kept(c.keptAs) +
                                       ".\n"));
    }
}

TEST_F(DamagedFileTest, EveryNameTakenKeepsTheFileWhereItIs) {
    for (int n = 0; n <= 99; ++n) fill(kept(n), "kept " + std::to_string(n));
    fill("user.cfg", "the damaged one");
    EXPECT_FALSE(DamagedFile::keepAside(utf8ToWide(path)));
    EXPECT_EQ(readFileBytes(path), "the damaged one");
    EXPECT_EQ(readFileBytes(folder + "user.cfg.damaged"), "kept 0");
    EXPECT_EQ(readFileBytes(folder + "user.cfg.damaged.99"), "kept 99");
    EXPECT_FALSE(std::filesystem::exists(folder + "user.cfg.damaged.100"));
    EXPECT_TRUE(logged.logContains("Damaged file " + path + " could not be kept: " + path + ".damaged to " + path +
                                   ".damaged.99 are taken; not saved."));
}

TEST_F(DamagedFileTest, MissingFileNeedsNoKeeping) {
    EXPECT_TRUE(DamagedFile::keepAside(utf8ToWide(path)));
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
    EXPECT_FALSE(logged.logContains("Damaged file"));
}

}  // namespace
