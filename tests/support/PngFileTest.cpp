/*
 * Checks testOutputPath in a plain and in a parameterised test: the exact path, the folder made
 * for it and the removal of an older file. Each test deletes its own folder as its last step.
 */
#include "support/PngFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/TempHome.h"

TEST(TestOutputPath, AFolderOfTheTestsOwnUnderTheResultsWithoutAnOlderFile) {
    const std::string path = testOutputPath("frame.png");
    EXPECT_EQ(path, std::string(OQA_TEST_RESULTS_DIR) +
                        "/output/TestOutputPath.AFolderOfTheTestsOwnUnderTheResultsWithoutAnOlderFile/frame.png");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path).parent_path()));
    EXPECT_FALSE(std::filesystem::exists(path));
    // A file left by an earlier run is gone before the test writes its own.
    writeFileBytes(path, "earlier");
    // Stops the test here if the file was not written; otherwise the last check would pass with
    // nothing to remove.
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(testOutputPath("frame.png"), path);
    EXPECT_FALSE(std::filesystem::exists(path));
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

class TestOutputPathByValue : public testing::TestWithParam<int> {};

TEST_P(TestOutputPathByValue, SlashesOfTheNameBecomeUnderscores) {
    const std::string path = testOutputPath("a.png");
    EXPECT_EQ(path, std::string(OQA_TEST_RESULTS_DIR) +
                        "/output/Sizes_TestOutputPathByValue.SlashesOfTheNameBecomeUnderscores_0/a.png");
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}

// The test's name ends in the index of the value, not the value: 1 stands at index 0, so the
// expected folder ends in _0.
INSTANTIATE_TEST_SUITE_P(Sizes, TestOutputPathByValue, testing::Values(1));
