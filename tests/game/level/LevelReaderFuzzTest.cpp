// Seeded mutation loop over the level-file reader, with the checks of the
// libFuzzer target (fuzz/LevelReaderFuzz.h); the sanitizers watch every read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/io/MemoryFile.h"
#include "fuzz/LevelReaderFuzz.h"
#include "game/level/EditorLevel.h"
#include "support/ByteMutator.h"
#include "support/LoggedEngine.h"
#include "platform/WideText.h"
#include "support/TestLevel.h"

TEST(LevelReaderFuzz, ReaderSurvivesMutantsOfTheTestLevel) {
    LoggedEngine logged;
    // The pictures the reader's checks would otherwise make for the process
    // (which would outlive the engine).
    LevelPictures pictures;
    for (const std::wstring& name : levelfuzz::levelPictureNames()) pictures.add(name);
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

TEST(LevelReaderFuzz, ReaderSurvivesMutantsOfTheGeneratedLevels) {
    LoggedEngine logged;
    LevelPictures pictures;
    for (const std::wstring& name : levelfuzz::levelPictureNames()) pictures.add(name);
    // The four levels the build generated, read from its levels archive.
    FileManager files;
    logged.engine.pFileManager = &files;
    files.useWad(utf8ToWide(std::string(OQA_APP_DIR) + "/QV5demo.dat.levels"));
    files.bBypassWad = false;
    std::vector<ByteMutator::Bytes> seeds;
    for (const wchar_t* name : {L"./levels/water.lev", L"./levels/cave.lev", L"./levels/storm.lev", L"./levels/earth.lev"}) {
        MemoryFile file(name, false);
        seeds.emplace_back(file.bytes.data, file.bytes.data + file.bytes.length);
        ASSERT_EQ(levelfuzz::runLevelReader(seeds.back().data(), seeds.back().size()), nullptr) << wideToUtf8(name);
    }
    logged.engine.pFileManager = nullptr;
    // Each mutant of a whole level is read and built (a few a second here).
    const int rounds = ByteMutator::loop(seeds, 0x5eed3602u, 3.0, 2000, [&](const ByteMutator::Bytes& bytes) {
        const char* failure = levelfuzz::runLevelReader(bytes.data(), bytes.size());
        ASSERT_EQ(failure, nullptr) << failure;
    });
    EXPECT_GE(rounds, 1);
}
