// Seeded mutation loop over the level-file reader, with the checks of the
// libFuzzer target (fuzz/LevelReaderFuzz.h); the sanitizers watch every read.
#include <gtest/gtest.h>

#include <vector>

#include "fuzz/LevelReaderFuzz.h"
#include "game/level/EditorLevel.h"
#include "support/ByteMutator.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

TEST(LevelReaderFuzz, ReaderSurvivesMutantsOfTheTestLevel) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    const std::vector<ByteMutator::Bytes> seeds = {levelBytes(level)};
    delete level;
    // The seed itself is a proper level.
    ASSERT_EQ(levelfuzz::runLevelReader(seeds[0].data(), seeds[0].size()), nullptr);
    const int rounds = ByteMutator::loop(seeds, 0x5eed3601u, 3.0, 20000, [&](const ByteMutator::Bytes& bytes) {
        const char* failure = levelfuzz::runLevelReader(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    EXPECT_GT(rounds, 10);
}
