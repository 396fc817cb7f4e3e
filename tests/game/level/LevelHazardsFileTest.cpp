// Level files holding the hazards: what a level read for play refuses, what
// the editor may still open, the convulsion (an in-game object) refused in
// any file, and a tentacle's minimum extension clamped to its path.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/level/EditorBezierPath.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/level/LevelFile.h"
#include "game/level/VasePolypConvulsion.h"
#include "support/EditorPathKnots.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// A path along x of that length, with that many knots, in the level's path list.
EditorBezierPath* hazardFilePath(EditorLevel* level, float length, int knots = 2) {
    auto* path = new EditorBezierPath();
    std::vector<std::pair<Vector, Vector>> shape;
    for (int i = 0; i < knots; ++i)
        shape.push_back({Vector(length * float(i) / float(knots > 1 ? knots - 1 : 1), 0.0f, 0.0f),
                         Vector(length / 10.0f, 0.0f, 0.0f)});
    shapeEditorPath(path, shape);
    path->editorObjectUID = 60 + static_cast<int32_t>(level->bezierList->getChildCount());
    level->bezierList->appendChild(path);
    return path;
}

template <class T>
T* hazardFileObject(EditorLevel* level, int32_t uid) {
    auto* object = new T();
    object->editorObjectUID = uid;
    level->miscList->appendChild(object);
    return object;
}

}  // namespace

TEST(LevelHazardsFile, PlayRefusesWhatCannotSpawn) {
    LoggedEngine logged;
    LevelPictures pictures;
    pictures.add(L"iceRocks:0");
    struct Case {
        const char* name;
        std::function<void(EditorLevel*)> change;
        // For play and for the editor; empty: accepted.
        const wchar_t* forPlay;
        const wchar_t* forEditing;
    };
    const Case cases[] = {
        {"a thunder without a path", [](EditorLevel* l) { hazardFileObject<EditorThunder>(l, 50); },
         L"_fffb9c21, editor UID 50: thunder without a path", nullptr},
        {"a thunder on a path",
         [](EditorLevel* l) { hazardFileObject<EditorThunder>(l, 50)->pBezier.set(hazardFilePath(l, 300.0f)); },
         nullptr, nullptr},
        {"an ice rock without a spawn path", [](EditorLevel* l) { hazardFileObject<EditorIceRock>(l, 51); },
         L"_a4608087, editor UID 51: ice rock without a spawn path", nullptr},
        {"an ice rock on a path of one knot",
         [](EditorLevel* l) {
             hazardFileObject<EditorIceRock>(l, 51)->pSpawnBezier.set(hazardFilePath(l, 300.0f, 1));
         },
         L"path without a segment", nullptr},
        {"an ice rock on a path",
         [](EditorLevel* l) {
             hazardFileObject<EditorIceRock>(l, 51)->pSpawnBezier.set(hazardFilePath(l, 300.0f));
         },
         nullptr, nullptr},
        {"a convulsion in the misc list", [](EditorLevel* l) { l->miscList->appendChild(new VasePolypConvulsion()); },
         L"class not allowed here", L"class not allowed here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLevel* level = makeTestLevel();
        c.change(level);
        const std::vector<uint8_t> bytes = LevelFile::write(level);
        delete level;
        for (LevelFile::Purpose purpose : {LevelFile::FOR_PLAY, LevelFile::FOR_EDITING}) {
            SCOPED_TRACE(purpose == LevelFile::FOR_PLAY ? "for play" : "for the editor");
            const wchar_t* expected = purpose == LevelFile::FOR_PLAY ? c.forPlay : c.forEditing;
            std::wstring reason;
            EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason, purpose);
            EXPECT_EQ(read == nullptr, expected != nullptr);
            EXPECT_EQ(reason, expected ? expected : L"");
            delete read;
        }
    }
}

TEST(LevelHazardsFile, TentacleMinimumExtensionOf900OnA600UnitPathReads600) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    EditorBezierPath* path = hazardFilePath(level, 600.0f);
    ASSERT_NEAR(path->totalLength, 600.0f, 0.01f);
    auto* tentacle = hazardFileObject<EditorTentacle>(level, 52);
    tentacle->pBezier.set(path);
    tentacle->minimumExtension = 900.0f;
    // An edit leaves it as it is.
    tentacle->onEdited();
    EXPECT_EQ(tentacle->minimumExtension, 900.0f);
    const std::vector<uint8_t> bytes = LevelFile::write(level);
    delete level;
    std::wstring reason;
    EditorLevel* read = LevelFile::read(bytes.data(), static_cast<int32_t>(bytes.size()), &reason);
    ASSERT_NE(read, nullptr);
    auto* loaded = dynamic_cast<EditorTentacle*>(EditorLevel::findObjectByUID(read->miscList.get(), 52));
    ASSERT_NE(loaded, nullptr);
    EXPECT_NEAR(loaded->minimumExtension, 600.0f, 0.01f);
    delete read;
}
