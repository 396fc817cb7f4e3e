// A cave level loaded on both roles of the game-test session: a crystal, a
// plant on a stem, a tentacle on a curve with appear and disappear marks and
// a submarine, each spawned through its editor object inside a call that
// runs on every peer. The peers' UID maps and trees agree; a client that
// joins later takes the same world and finds each editor object by UID.
#include <gtest/gtest.h>

#include "CaveRig.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/Submarine.h"
#include "game/enemies/Tentacle.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTentacle.h"
#include "game/session/GameClient.h"

TEST(CaveSession, EveryPeerSpawnsAndALateJoinerFindsTheEditorObjects) {
    CaveRig cave;
    GameRig& rig = cave.rig;
    ASSERT_NE(CaveRig::levelOf(rig.server), nullptr);
    ASSERT_NE(CaveRig::levelOf(rig.client), nullptr);
    const CaveRig::Spawned s = cave.spawn();
    ASSERT_NE(s.plant, nullptr);
    ASSERT_NE(s.crystal, nullptr);
    ASSERT_NE(s.tentacle, nullptr);
    ASSERT_NE(s.submarine, nullptr);
    rig.step(2);
    EXPECT_TRUE(rig.inLockStep(false));

    struct Row {
        const char* name;
        GameObject* made;
        int32_t editorUID;
    };
    const Row rows[] = {{"plant", s.plant, CaveRig::PLANT_UID},
                        {"crystal", s.crystal, CaveRig::CRYSTAL_UID},
                        {"tentacle", s.tentacle, CaveRig::TENTACLE_UID},
                        {"submarine", s.submarine, CaveRig::SUBMARINE_UID}};
    auto editorOf = [](GameObject* object) -> OqaBase* {
        if (auto* p = dynamic_cast<CavePlant*>(object)) return (p->editorObject.get());
        if (auto* c = dynamic_cast<Crystal*>(object)) return (c->editorObject.get());
        if (auto* t = dynamic_cast<Tentacle*>(object)) return (t->pEditorObject.get());
        if (auto* m = dynamic_cast<Submarine*>(object)) return (m->pEditorObject.get());
        return nullptr;
    };
    rig.step(20);
    GameClient* late = rig.joinLateClient();
    ASSERT_NE(late, nullptr);
    ASSERT_NE(CaveRig::levelOf(late), nullptr);
    EXPECT_TRUE(rig.inLockStep(false));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (NetRole* role :
             {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client), static_cast<NetRole*>(late)}) {
            auto* twin = GameRig::twin<GameObject>(role, row.made->objectUID);
            ASSERT_NE(twin, nullptr);
            EXPECT_EQ(twin->getRuntimeClass(), row.made->getRuntimeClass());
            OqaBase* editor = editorOf(twin);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor, CaveRig::editorObjectOn(role, row.editorUID));
        }
    }
    // The joiner's plant has its leaves, as many as the server's fruits will be.
    auto* latePlant = GameRig::twin<CavePlant>(late, s.plant->objectUID);
    ASSERT_NE(latePlant, nullptr);
    EXPECT_EQ(latePlant->leafCount, s.plant->leafCount);
    int leaves = 0;
    for (BasicLink* l = latePlant->leaves.firstChild; l; l = l->next) ++leaves;
    EXPECT_EQ(leaves, s.plant->leafCount);
    auto* lateTentacle = GameRig::twin<Tentacle>(late, s.tentacle->objectUID);
    ASSERT_NE(lateTentacle, nullptr);
    EXPECT_EQ(lateTentacle->state, s.tentacle->state);
    EXPECT_NEAR(lateTentacle->path.totalLength, s.tentacle->path.totalLength, 0.5f);
}
