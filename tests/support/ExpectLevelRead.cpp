/*
 * Serialises a level once and parses the same bytes under both purposes, checking each result and
 * its reason text.
 */
#include "support/ExpectLevelRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"

void expectLevelRead(EditorLevel* level, const wchar_t* forPlay, const wchar_t* forEditing) {
    const std::vector<uint8_t> bytes = LevelFile::write(level);
    // The bytes are all the reads need; the caller's pointer dangles from here on.
    delete level;
    for (LevelFile::Purpose purpose : {LevelFile::FOR_PLAY, LevelFile::FOR_EDITING}) {
        SCOPED_TRACE(purpose == LevelFile::FOR_PLAY ? "for play" : "for the editor");
        const wchar_t* given = purpose == LevelFile::FOR_PLAY ? forPlay : forEditing;
        const std::wstring expected = given ? given : L"";
        std::wstring reason;
        EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason, purpose);
        EXPECT_EQ(read == nullptr, !expected.empty());
        EXPECT_EQ(reason, expected);
        // Null after a refusal, which delete accepts.
        delete read;
    }
}
