// The editor enemies' and navigation programs' classes: IDs, parents and
// the pictures the editor shows them with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/gfx/Skin.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorEnemyBossCave.h"
#include "game/level/EditorEnemyBossCoop.h"
#include "game/level/EditorEnemyBossIce.h"
#include "game/level/EditorEnemyBossJellyfish.h"
#include "game/level/EditorEnemyChaingun.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyChickScuba.h"
#include "game/level/EditorEnemyChickTumble.h"
#include "game/level/EditorEnemyDummy.h"
#include "game/level/EditorEnemyGroup.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupFirstN.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyJellyfish.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorEnemyRazizorMetal.h"
#include "game/level/EditorEnemyRazizorPilot.h"
#include "game/level/EditorEnemySphereShip5.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorEnemyUfoSaucerChick.h"
#include "game/level/EditorEnemyUfoSaucerRazizor.h"
#include "game/level/EditorNavAttack.h"
#include "game/level/EditorNavCommand.h"
#include "game/level/EditorHelperGrid.h"
#include "game/level/EditorNavDelay.h"
#include "game/level/EditorNavGlueToGrid.h"
#include "game/level/EditorNavGotoBezierGlued.h"
#include "game/level/EditorNavGotoBezierOffset.h"
#include "game/level/EditorNavGotoBezierScenery.h"
#include "game/level/EditorNavMove.h"
#include "game/level/EditorNavGlueToScenery.h"
#include "game/level/EditorNavStatic.h"
#include "game/level/EditorNavStaticJIT.h"
#include "game/level/EditorNavigator.h"
#include "support/ClassRecordRows.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"

namespace {

// The picture's name: the object's own skin, else its editor marker.
std::wstring editorPictureOf(const EditorObject& object) {
    // The object's own skin wins even when an editor marker is set as well, which is how the boss
    // cave row comes out as "bossCave:0" while a class without a skin of its own comes out as an
    // "editor_icons" picture. An object with neither yields "(none)", so a missing picture shows
    // up as a readable mismatch instead of a null passed to the name lookup. The lookup goes
    // through OQA, so an engine must exist before this is called.
    const Skin* shown = object.pSkin ? object.pSkin : object.editorSkin;
    return shown ? OQA->pResourceManager->getName(shown) : L"(none)";
}

}  // namespace

// Each row is checked twice over: first the static class record (ID, name, parent), then a fresh
// object made through that record's own factory. Going through createObject rather than a
// constructor also proves that the record builds something the editor can use.
TEST(EditorEnemyRecords, ClassesIdsParentsAndPictures) {
    // The engine comes first and the pictures second, so they are destroyed in the opposite order,
    // after the objects made inside the loop are gone. Keep both ahead of anything that creates
    // editor objects, because picture names are looked up through the engine.
    LoggedEngine logged;
    LevelPictures pictures;
    struct Row {
        RuntimeClass* record;
        uint32_t id;
        const wchar_t* name;
        // The direct parent, not just some ancestor: the metal and pilot chickens name
        // EditorEnemyRazizor here, although that class itself descends from EditorEnemy.
        RuntimeClass* parent;
        const wchar_t* picture;
    };
    // The name repeats the ID as an underscore and eight lower-case hex digits with leading zeros
    // kept, so 0x0bd6961a goes with "_0bd6961a". The two columns are compared separately, so a
    // changed ID has to be edited in both. Different classes may share a picture, as the chick and
    // the tumbling chick do with "chick:0".
    const Row rows[] = {
        {&EditorEnemy::classRecord, 0xca8772c5u, L"_ca8772c5", &A99Object::classRecord, L"editor_icons:0"},
        {&EditorEnemyBossCave::classRecord, 0xcd9e4d5bu, L"_cd9e4d5b", &EditorEnemy::classRecord, L"bossCave:0"},
        {&EditorEnemyBossCoop::classRecord, 0xcd9e880du, L"_cd9e880d", &EditorEnemy::classRecord, L"bossCoop:0"},
        {&EditorEnemyBossIce::classRecord, 0xcfed9fedu, L"_cfed9fed", &EditorEnemy::classRecord, L"bossIceCube:0"},
        {&EditorEnemyBossJellyfish::classRecord, 0x699f5726u, L"_699f5726", &EditorEnemy::classRecord,
         L"bossJellyfish:0"},
        {&EditorEnemyChaingun::classRecord, 0x746e5652u, L"_746e5652", &EditorEnemy::classRecord, L"chaingunBase:0"},
        {&EditorEnemyChick::classRecord, 0x337e32e7u, L"_337e32e7", &EditorEnemy::classRecord, L"chick:0"},
        {&EditorEnemyChickScuba::classRecord, 0xd51b5555u, L"_d51b5555", &EditorEnemy::classRecord, L"chickScuba:0"},
        {&EditorEnemyChickTumble::classRecord, 0x7c1c8070u, L"_7c1c8070", &EditorEnemy::classRecord, L"chick:0"},
        {&EditorEnemyDummy::classRecord, 0x33977eb1u, L"_33977eb1", &EditorEnemy::classRecord, L"editor_icons:23"},
        {&EditorEnemyJellyfish::classRecord, 0xc3611e4fu, L"_c3611e4f", &EditorEnemy::classRecord, L"jellyfish:0"},
        {&EditorEnemySphereShip5::classRecord, 0x96591155u, L"_96591155", &EditorEnemy::classRecord,
         L"sphereship5:0"},
        {&EditorEnemySubmarine::classRecord, 0x9ec1764bu, L"_9ec1764b", &EditorEnemy::classRecord, L"submarine:0"},
        {&EditorEnemyUfoSaucerChick::classRecord, 0xf256d754u, L"_f256d754", &EditorEnemy::classRecord,
         L"ufoPilot:2"},
        {&EditorEnemyUfoSaucerRazizor::classRecord, 0xe36a09c7u, L"_e36a09c7", &EditorEnemy::classRecord,
         L"ufoPilot:4"},
        // Chickens show the marker until their first edit.
        {&EditorEnemyRazizor::classRecord, 0x0bd6961au, L"_0bd6961a", &EditorEnemy::classRecord, L"editor_icons:0"},
        {&EditorEnemyRazizorMetal::classRecord, 0x09b531cdu, L"_09b531cd", &EditorEnemyRazizor::classRecord,
         L"editor_icons:0"},
        {&EditorEnemyRazizorPilot::classRecord, 0x09ed8ca2u, L"_09ed8ca2", &EditorEnemyRazizor::classRecord,
         L"editor_icons:0"},
        {&EditorEnemyGroup::classRecord, 0x33cc2c92u, L"_33cc2c92", &EditorEnemy::classRecord, L"editor_icons:0"},
        {&EditorEnemyGroupDelay::classRecord, 0x6fe094c1u, L"_6fe094c1", &EditorEnemyGroup::classRecord,
         L"editor_icons:11"},
        {&EditorEnemyGroupFirstN::classRecord, 0x70e976a8u, L"_70e976a8", &EditorEnemyGroup::classRecord,
         L"editor_icons:24"},
        {&EditorEnemyGroupSimple::classRecord, 0x8f39bb3cu, L"_8f39bb3c", &EditorEnemyGroup::classRecord,
         L"editor_icons:25"},
        {&EditorEnemyMixer::classRecord, 0x3433f46au, L"_3433f46a", &EditorEnemy::classRecord, L"editor_icons:10"},
        {&EditorNavCommand::classRecord, 0x6883c76bu, L"_6883c76b", &A99Object::classRecord, L"editor_icons:0"},
        {&EditorNavigator::classRecord, 0xfe205112u, L"_fe205112", &A99Object::classRecord, L"editor_icons:6"},
        {&EditorNavAttack::classRecord, 0xa1c74f44u, L"_a1c74f44", &EditorNavCommand::classRecord,
         L"editor_icons:26"},
        {&EditorNavDelay::classRecord, 0x5a6a459bu, L"_5a6a459b", &EditorNavCommand::classRecord,
         L"editor_icons:15"},
        {&EditorNavGlueToScenery::classRecord, 0xb96a1935u, L"_b96a1935", &EditorNavCommand::classRecord,
         L"editor_icons:20"},
        {&EditorNavStatic::classRecord, 0xcbba10f4u, L"_cbba10f4", &EditorNavCommand::classRecord, L"editor_icons:2"},
        {&EditorNavStaticJIT::classRecord, 0xf2c720fbu, L"_f2c720fb", &EditorNavCommand::classRecord,
         L"editor_icons:2"},
        {&EditorNavMove::classRecord, 0x21c6f9a5u, L"_21c6f9a5", &EditorNavCommand::classRecord, L"editor_icons:0"},
        {&EditorNavGotoBezier::classRecord, 0x8203b826u, L"_8203b826", &EditorNavMove::classRecord,
         L"editor_icons:7"},
        {&EditorNavGotoBezierOffset::classRecord, 0x2c385389u, L"_2c385389", &EditorNavGotoBezier::classRecord,
         L"editor_icons:13"},
        {&EditorNavGotoBezierScenery::classRecord, 0xcefcc3b7u, L"_cefcc3b7", &EditorNavGotoBezier::classRecord,
         L"editor_icons:21"},
        {&EditorNavGotoBezierGlued::classRecord, 0x4c1ed2edu, L"_4c1ed2ed", &EditorNavGotoBezier::classRecord,
         L"editor_icons:21"},
        {&EditorNavGlueToGrid::classRecord, 0x399fda42u, L"_399fda42", &EditorNavCommand::classRecord,
         L"editor_icons:12"},
        {&EditorHelperGrid::classRecord, 0x5892d74du, L"_5892d74d", &EditorEnemy::classRecord, L"editor_icons:9"},
    };
    // The array takes its size from its initialiser, so this number is what notices a row lost or
    // added by accident. Adding a class means raising it along with the table.
    EXPECT_EQ(std::size(rows), 37u);
    for (const Row& row : rows) {
        // The trace attaches the row's name to each failure in this pass, including failures
        // raised inside expectClassRecords, which would otherwise not tell which of the classes
        // was meant.
        SCOPED_TRACE(std::wstring(row.name));
        // The ID is compared here because the helper on the next line is given only the record,
        // the name and the parent.
        EXPECT_EQ(row.record->classID, row.id);
        expectClassRecords({{row.record, row.name, row.parent}});
        // The unique_ptr owns the new object and deletes it through OqaBase at the end of each
        // pass, so no object from one row is still alive when the next row is built.
        std::unique_ptr<OqaBase> made(static_cast<OqaBase*>(row.record->createObject()));
        // The dynamic_cast only borrows the object and yields null if the factory built something
        // that is not an EditorObject.
        auto* object = dynamic_cast<EditorObject*>(made.get());
        // This has to be an ASSERT because the next line dereferences the pointer. A failure
        // leaves the whole test, so the rows after it go unchecked in that run; the unique_ptr
        // still frees the object.
        ASSERT_NE(object, nullptr);
        // The object is freshly constructed, with no property set and no onEdited call, so the
        // table holds the picture of a newly created object and not the one it may show after
        // editing.
        EXPECT_EQ(editorPictureOf(*object), row.picture);
    }
}

namespace {

// "key/flags" of each published property after the first `skip`, children
// of a container as "container.key/flags".
std::vector<std::string> recordsPublishedKeys(OqaBase& object, size_t skip) {
    // The container is local and ends with this call. Only string copies leave the function, so
    // the result stays valid after the properties are gone.
    PropertyContainer properties(L"", 0);
    object.addPropertiesTo(&properties);
    std::vector<std::string> keys;
    // The wide name is narrowed one character at a time, which is right for plain ASCII keys and
    // would garble others. A property "speed" with flags 0 becomes "speed/0"; with a prefix of
    // "initialSpawnKnotRange." the child "left" becomes "initialSpawnKnotRange.left/0".
    auto text = [](const Property* p, const std::string& prefix) {
        return prefix + std::string(p->name.begin(), p->name.end()) + "/" + std::to_string(p->flags);
    };
    // The links are followed in the order the container holds them, so comparing the resulting
    // vectors checks the order of the keys as well as their names and flags.
    for (BasicLink* link = properties.firstChild; link; link = link->next) {
        const auto* p = static_cast<const Property*>(link);
        keys.push_back(text(p, ""));
        const std::string prefix = std::string(p->name.begin(), p->name.end()) + ".";
        // A container gets its own entry first and its children follow directly after it. The walk
        // goes one level down only: a child's own children would not be listed.
        for (BasicLink* child = link->firstChild; child; child = child->next)
            keys.push_back(text(static_cast<const Property*>(child), prefix));
    }
    // Clamping the skip keeps the start iterator inside the vector: with 5 keys and a skip of 7
    // the result is empty rather than undefined behaviour. The skip counts flattened entries, so a
    // container with four children uses up five of them.
    return std::vector<std::string>(keys.begin() + static_cast<std::ptrdiff_t>(std::min(skip, keys.size())), keys.end());
}

}  // namespace

// Each class is compared only on the keys it adds, by skipping those of its ancestors. This relies
// on every class publishing its parent's keys before its own; a class that put its own first would
// fail here even with the right set of keys.
TEST(EditorEnemyRecords, FormationClassesPublishTheirKeysInOrder) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditorNavCommand command;
    EditorEnemy enemy;
    // The base counts are measured on live objects instead of written as numbers, so a key added
    // to EditorNavCommand or EditorEnemy moves all the offsets below and leaves the expected lists
    // untouched.
    const size_t commandKeys = recordsPublishedKeys(command, 0).size();
    const size_t enemyKeys = recordsPublishedKeys(enemy, 0).size();
    // The length of this list is the 3 in the offsets below. Adding a key here means raising those
    // offsets too.
    const std::vector<std::string> moveKeys = {"speed/0", "bTimeBased/0", "curveEasing/0"};
    // These four follow the three move keys, which gives the offset of 7 used for classes derived
    // from the Bezier command: 3 + 4.
    const std::vector<std::string> gotoKeys = {"pBezier/256", "bUseLocalCoordinates/0", "startCurveA/0",
                                               "stopCurveA/0"};
    EditorNavMove move;
    EXPECT_EQ(recordsPublishedKeys(move, commandKeys), moveKeys);
    EditorNavGotoBezier path;
    // EditorNavGotoBezier derives from EditorNavMove, so the command's keys and the three move
    // keys are skipped before its own four are compared.
    EXPECT_EQ(recordsPublishedKeys(path, commandKeys + 3), gotoKeys);
    EditorNavGotoBezierOffset offset;
    // What remains after the command, move and Bezier keys are the six that this class adds.
    EXPECT_EQ(recordsPublishedKeys(offset, commandKeys + 7),
              (std::vector<std::string>{"offCenterStart/0", "offCenterStop/0", "offCenterInterpolation/0",
                                        "squeezeStart/0", "squeezeStop/0", "squeezeInterpolation/0"}));
    EditorNavGotoBezierScenery scenery;
    // The offset stays at 3 on purpose: the inherited Bezier keys are then the whole remainder,
    // which shows that the scenery variant adds no key of its own. An extra key would make the
    // vectors differ in length.
    EXPECT_EQ(recordsPublishedKeys(scenery, commandKeys + 3), gotoKeys);
    EditorNavGotoBezierGlued glued;
    EXPECT_EQ(recordsPublishedKeys(glued, commandKeys + 7),
              (std::vector<std::string>{"bGlueFirstPoint/0", "bGlueAllPoints/0", "bGlueLastPoint/0"}));
    EditorNavGlueToGrid glue;
    // This class derives directly from EditorNavCommand, so only the command's keys are skipped.
    // The spawn range is a container and takes five entries: itself, then left, top, right and
    // bottom.
    EXPECT_EQ(recordsPublishedKeys(glue, commandKeys),
              (std::vector<std::string>{"pGrid/256", "bUseLocalCoordinates/0", "gridSpawnSequenceDivider/0",
                                        "initialSpawnKnotRange/0", "initialSpawnKnotRange.left/0",
                                        "initialSpawnKnotRange.top/0", "initialSpawnKnotRange.right/0",
                                        "initialSpawnKnotRange.bottom/0", "initialSpawnKnotX/0",
                                        "initialSpawnKnotY/0", "initialSpawnDX/0", "initialSpawnDY/0",
                                        "bSpawnInReverse/0", "bSpawnOppositePairs/0", "spawnPattern/0"}));
    EditorHelperGrid grid;
    // The grid is an EditorEnemy and not a navigation command, hence the other base count. Each
    // two-part value appears as a container with flags 0 followed by its x and y with flags 4.
    // Since whole vectors are compared, a key inserted, moved or given other flags anywhere in
    // this list fails the test.
    EXPECT_EQ(recordsPublishedKeys(grid, enemyKeys),
              (std::vector<std::string>{"spawnSequenceDivider/0",
                                        "knotsX/0",
                                        "knotsY/0",
                                        "gridWidth/0",
                                        "gridHeight/0",
                                        "bColumnMajorHeadings/0",
                                        "bInvertHeadings/0",
                                        "bRadialGrid/0",
                                        "radialGridRadiusInner/0",
                                        "radialGridRadiusOuter/0",
                                        "postEffectWaveLocal_bEnable/0",
                                        "postEffectWaveLocal_timeFactor/4",
                                        "postEffectWaveLocal_phase/4",
                                        "postEffectWaveLocal_amplitude/4",
                                        "postEffectWaveLocal_cycles1/4",
                                        "postEffectWaveLocal_cycles2/4",
                                        "postEffectWaveLocal_intensityTL/0",
                                        "postEffectWaveLocal_intensityTL.x/4",
                                        "postEffectWaveLocal_intensityTL.y/4",
                                        "postEffectWaveLocal_intensityTR/0",
                                        "postEffectWaveLocal_intensityTR.x/4",
                                        "postEffectWaveLocal_intensityTR.y/4",
                                        "postEffectWaveLocal_intensityBL/0",
                                        "postEffectWaveLocal_intensityBL.x/4",
                                        "postEffectWaveLocal_intensityBL.y/4",
                                        "postEffectWaveLocal_intensityBR/0",
                                        "postEffectWaveLocal_intensityBR.x/4",
                                        "postEffectWaveLocal_intensityBR.y/4",
                                        "postEffectRippleLocal_bEnable/0",
                                        "postEffectRippleLocal_timeFactor/4",
                                        "postEffectRippleLocal_center/0",
                                        "postEffectRippleLocal_center.x/4",
                                        "postEffectRippleLocal_center.y/4",
                                        "postEffectRippleLocal_phase/4",
                                        "postEffectRippleLocal_amplitude/4",
                                        "postEffectRippleLocal_waveLength/4",
                                        "postEffectRippleLocal_decayDistance/4",
                                        "postEffectRippleLocal_bPositiveOnly/0",
                                        "thicknessOffCenter_bEnable/0",
                                        "thicknessOffCenter_factor/4",
                                        "thicknessBulge_bEnable/0",
                                        "thicknessBulge_leftValue/4",
                                        "thicknessBulge_rightValue/4",
                                        "thicknessBulge_sineAmplitude/4",
                                        "deformBezierAlignment/4"}));
}
