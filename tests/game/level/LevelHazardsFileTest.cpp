// Level files holding the hazards: what a level read for play refuses, what
// the editor may still open, the convulsion (an in-game object) refused in
// any file, and a tentacle's minimum extension clamped to its path.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Skin.h"
#include "game/scenery/EditorAnimatorVasePolyp.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorIceRock.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "game/level/EditorThunder.h"
#include "game/level/LevelFile.h"
#include "game/level/SceneryObject.h"
#include "game/scenery/VasePolypConvulsion.h"
#include "game/scenery/VasePolypConvulsionRPCs.h"
#include "support/ClassRecordRows.h"
#include "support/EditorPathKnots.h"
#include "support/ExpectLevelRead.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// A path along x of that length, with that many knots, in the level's path list.
EditorBezierPath* hazardFilePath(EditorLevel* level, float length, int knots = 2) {
    auto* path = new EditorBezierPath();
    std::vector<std::pair<Vector, Vector>> shape;
    // Spreads the knots evenly from 0 to the full length: 600 with three knots gives x = 0, 300
    // and 600. For a single knot the divisor is held at 1 to avoid dividing by zero, and the knot
    // lies at 0. Tangents are a tenth of the length, 60 in this example.
    for (int i = 0; i < knots; ++i)
        shape.push_back({Vector(length * float(i) / float(knots > 1 ? knots - 1 : 1), 0.0f, 0.0f),
                         Vector(length / 10.0f, 0.0f, 0.0f)});
    shapeEditorPath(path, shape);
    // Counting from 60 keeps the paths clear of the UIDs 50 to 52 that the tests give to their
    // hazards, since a UID used twice would be refused.
    path->editorObjectUID = 60 + static_cast<int32_t>(level->bezierList->getChildCount());
    level->bezierList->appendChild(path);
    return path;
}

// Makes an object with its default values and appends it to the misc list. The caller picks a UID
// not yet used in the level and sets any path on the returned pointer.
template <class T>
T* hazardFileObject(EditorLevel* level, int32_t uid) {
    auto* object = new T();
    object->editorObjectUID = uid;
    level->miscList->appendChild(object);
    return object;
}

}  // namespace

// An unfinished hazard, such as a thunder whose path is not yet set, stops a level from being
// played but not from being edited. The convulsion is refused in both, because its class may not
// appear in a level file at all.
TEST(LevelHazardsFile, PlayRefusesWhatCannotSpawn) {
    LoggedEngine logged;
    LevelPictures pictures;
    // The ice rock shows this picture, so it is registered before any case creates one.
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
             // The rock does have a path here, so the reason for play concerns the path itself,
             // which has one vertex and no segment. The editor still accepts it.
             hazardFileObject<EditorIceRock>(l, 51)->pSpawnBezier.set(hazardFilePath(l, 300.0f, 1));
         },
         L"path without a segment", nullptr},
        {"an ice rock on a path",
         [](EditorLevel* l) {
             // With the default of two knots the path has a segment, and both readings must
             // succeed.
             hazardFileObject<EditorIceRock>(l, 51)->pSpawnBezier.set(hazardFilePath(l, 300.0f));
         },
         nullptr, nullptr},
        {"a convulsion in the misc list", [](EditorLevel* l) { l->miscList->appendChild(new VasePolypConvulsion()); },
         L"class not allowed here", L"class not allowed here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh level, so the UIDs 50 and 51 can be used again from one case to
        // the next.
        EditorLevel* level = makeTestLevel();
        c.change(level);
        expectLevelRead(level, c.forPlay, c.forEditing);
    }
}

// The clamp belongs to reading. Neither setting the value nor an edit applies it, so 900 has to
// reach the file before 600 can come out of it.
TEST(LevelHazardsFile, TentacleMinimumExtensionOf900OnA600UnitPathReads600) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorLevel* level = makeTestLevel();
    EditorBezierPath* path = hazardFilePath(level, 600.0f);
    // Makes sure that the path really measures 600 before the test relies on it. The tolerance
    // allows for the small error of a measured curve length.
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
    // Compared with the same tolerance as the path's length, since the clamp takes that length and
    // not exactly 600.
    EXPECT_NEAR(loaded->minimumExtension, 600.0f, 0.01f);
    delete read;
}

// Checks the class records of the hazards and, through an object made from each record, the
// picture the editor shows for it.
TEST(LevelHazardsFile, ClassesCallAndEditorPictures) {
    LoggedEngine logged;
    LevelPictures pictures;
    pictures.add(L"iceRocks:0");
    pictures.add(L"crystal:0");
    struct Row {
        RuntimeClass* record;
        uint32_t id;
        // The class ID in eight lowercase hex digits after an underscore, leading zero included:
        // 0x08973297 gives _08973297.
        const wchar_t* name;
        RuntimeClass* parent;
        // Its own picture, else its marker while editing.
        const wchar_t* picture;
    };
    const Row rows[] = {
        {&EditorCavePlant::classRecord, 0xf1d85725u, L"_f1d85725", &SceneryObject::classRecord, nullptr},
        {&EditorCrystal::classRecord, 0xfafc8d09u, L"_fafc8d09", &A99Object::classRecord, L"crystal:0"},
        {&EditorTentacle::classRecord, 0x08973297u, L"_08973297", &A99Object::classRecord, nullptr},
        {&EditorAnimatorVasePolyp::classRecord, 0xff07e8a5u, L"_ff07e8a5", &A99Object::classRecord,
         L"editor_icons:22"},
        {&VasePolypConvulsion::classRecord, 0xc8a5abfeu, L"_c8a5abfe", &OqaBase::classRecord, nullptr},
        {&EditorThunder::classRecord, 0xfffb9c21u, L"_fffb9c21", &EditorEnemy::classRecord, L"editor_icons:0"},
        {&EditorIceRock::classRecord, 0xa4608087u, L"_a4608087", &EditorEnemy::classRecord, L"iceRocks:0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::wstring(row.name));
        // The ID is compared here because the record check on the next line is given just the name
        // and the parent.
        EXPECT_EQ(row.record->classID, row.id);
        expectClassRecords({{row.record, row.name, row.parent}});
        std::unique_ptr<OqaBase> made(static_cast<OqaBase*>(row.record->createObject()));
        ASSERT_NE(made, nullptr);
        // May be null without being an error: the convulsion descends directly from OqaBase. The
        // result is therefore tested only after rows without a picture have been skipped.
        auto* object = dynamic_cast<EditorObject*>(made.get());
        // A null picture means that nothing is checked for this row, not that the class has no
        // picture.
        if (!row.picture) continue;
        ASSERT_NE(object, nullptr);
        // The object's own skin comes first and the editor marker is the fallback. The crystal is
        // thus expected to show crystal:0, and the thunder its marker editor_icons:0.
        const Skin* shown = object->pSkin ? object->pSkin : object->editorSkin;
        EXPECT_EQ(OQA->pResourceManager->getName(shown), row.picture);
    }
    // The convulsion's set-up, sent with the animator's editor UID.
    expectServerCallRecords({{&VasePolypConvulsionConstructRPC::classRecord, 0x16eeab66u,
                              &VasePolypConvulsion::classRecord, 1}});
}
