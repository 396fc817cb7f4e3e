// What the end-to-end harness keeps of a failed test: each game of the test
// (a LAN game's host and guest) in a folder of its own, so that the second
// game's pictures, log and output do not replace the first's. No program
// runs: each game's user folder gets a log and a picture of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/EndToEnd.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"

TEST(KeptRunEndToEnd, EachGameOfATestKeepsItsOwnRun) {
    std::string firstFolder;
    {
        EndToEnd host;
        EndToEnd guest;
        writeFileBytes(host.userFolder() + "QV5demo.log", "the host's log\n");
        writeFileBytes(host.userFolder() + "QV5demo 0001.jpg", "the host's picture");
        writeFileBytes(guest.userFolder() + "QV5demo.log", "the guest's log\n");
        writeFileBytes(guest.userFolder() + "QV5demo 0001.jpg", "the guest's picture");
        host.keepFailedRun();
        guest.keepFailedRun();

        firstFolder = host.keptFolder();
        EXPECT_EQ(std::filesystem::path(host.keptFolder()).parent_path().filename().string(), "failed-run");
        EXPECT_EQ(std::filesystem::path(guest.keptFolder()).parent_path().filename().string(), "failed-run-2");
        EXPECT_EQ(readFileBytes(host.keptFolder() + "QV5demo.log"), "the host's log\n");
        EXPECT_EQ(readFileBytes(host.keptFolder() + "QV5demo 0001.jpg"), "the host's picture");
        EXPECT_EQ(readFileBytes(guest.keptFolder() + "QV5demo.log"), "the guest's log\n");
        EXPECT_EQ(readFileBytes(guest.keptFolder() + "QV5demo 0001.jpg"), "the guest's picture");
    }
    // Once they are gone, the next test's first game is the first again.
    EndToEnd later;
    EXPECT_EQ(later.keptFolder(), firstFolder);
}

// A kept run names its game's random seed and the value of OQA_RANDOM_SEED
// that, set for the test binary, gives the test's games the same seeds: the
// first game that value, the second the next number.
TEST(KeptRunEndToEnd, AKeptRunNamesTheSeedThatRepeatsIt) {
    ScopedEnv given("OQA_RANDOM_SEED", "4000000000");
    EndToEnd host;
    EndToEnd guest;
    testing::internal::CaptureStdout();
    host.keepFailedRun();
    guest.keepFailedRun();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("[ E2E SEED ] this game's random seed was 4000000000: OQA_RANDOM_SEED=4000000000 repeats it"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("[ E2E SEED ] this game's random seed was 4000000001: OQA_RANDOM_SEED=4000000000 repeats it"),
              std::string::npos)
        << printed;
}
