// Group spawners and the mixer spawned on every peer: the spawn index they
// give their members and leave behind, what they record under which index,
// the kinds the mixer picks, and the groups' editor links.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "game/enemies/Chick.h"
#include "game/enemies/EnemyGroup.h"
#include "game/enemies/GroupDelay.h"
#include "game/enemies/GroupFirstN.h"
#include "game/enemies/Jellyfish.h"
#include "game/enemies/Razizor.h"
#include "game/level/EditorEnemyChick.h"
#include "game/level/EditorEnemyGroupDelay.h"
#include "game/level/EditorEnemyGroupFirstN.h"
#include "game/level/EditorEnemyGroupSimple.h"
#include "game/level/EditorEnemyJellyfish.h"
#include "game/level/EditorEnemyMixer.h"
#include "game/level/EditorEnemyRazizor.h"
#include "game/level/EditorNavigator.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"
#include "support/EditorKeys.h"
#include "support/LoggedEngine.h"
#include "support/TestLevel.h"
#include "EnemySpawnRig.h"

namespace {

// Spawns groups and mixers through their editor objects and compares three views of the result:
// the index handed back to the caller, the indices under which the editor objects hold live
// objects, and the members found in the game object. The spawning tests build a small level in a
// lambda, spawn by editor UID and look the same UIDs up on server and client. The picking and
// linking tests spawn nothing and call the editor objects directly.
enum : int32_t { GRP_GROUP = 200, GRP_INNER = 201, GRP_CHICKEN = 202, GRP_OTHER = 203, GRP_MIXER = 204, GRP_KIND0 = 205, GRP_KIND1 = 206, GRP_KIND2 = 207 };

// The indices under which the editor object holds a live spawned object.
std::vector<int32_t> groupRecordedIndices(A99Object* editor) {
    std::vector<int32_t> found;
    int32_t i = 0;
    // The place in the list is the index, so an entry without a live object still moves the count
    // on: empty, empty, live, live gives {2, 3}.
    for (BasicLink* link = editor->spawnedObjects.firstChild; link; link = link->next, ++i)
        if (static_cast<SpawnedObjectEntry*>(link)->spawned.get()) found.push_back(i);
    return found;
}

// The group's members, in play or waiting in its reserve.
int groupMembersOf(OqaBase* group) {
    // Walks the tree with an explicit stack. A chick or chicken is counted and not entered;
    // anything else is pushed, so members of an inner group are reached too. In the nested case
    // the inner delay group yields two chickens and the outer group one chick, which makes 3.
    int n = 0;
    std::vector<BasicLink*> pending(1, group);
    while (!pending.empty()) {
        BasicLink* link = pending.back();
        pending.pop_back();
        if (!link) continue;
        // Waiting members hang on pReserve, not in the child list, so without these pushes a group
        // that has not released them all would be counted short.
        if (auto* delay = dynamic_cast<GroupDelay*>(static_cast<OqaBase*>(link))) pending.push_back(delay->pReserve.get());
        if (auto* firstN = dynamic_cast<GroupFirstN*>(static_cast<OqaBase*>(link)))
            pending.push_back(firstN->pReserve.get());
        for (BasicLink* child = link->firstChild; child; child = child->next) {
            if (dynamic_cast<Chick*>(static_cast<OqaBase*>(child)) || dynamic_cast<Razizor*>(static_cast<OqaBase*>(child)))
                ++n;
            else
                pending.push_back(child);
        }
    }
    return n;
}

}  // namespace

TEST(EditorEnemyGroup, MembersTakeIndicesAndTheCallerGetsTheNextOne) {
    enum Kind { DELAY, FIRST_N, SIMPLE_3_7, NESTED };
    // A starting value of -1 lets members count on from the caller's index; 0 or more replaces it.
    // wantMembers is needed beside the recorded indices because several members can share one
    // index.
    struct Case {
        const char* name;
        Kind kind;
        int32_t instances;
        int32_t starting;
        bool bRevert;
        bool bChickenAffects;
        int32_t index;
        std::vector<int32_t> wantGroup, wantChicken, wantOther;
        int32_t wantAfter;
        int wantMembers;
    };
    // The group itself is recorded under the caller's index even where its members start
    // elsewhere: from 7 with start 0 the group stands under 7, the four chickens under 0 to 3, and
    // the caller goes on with 4. With revert, or with a member that does not count, each chicken
    // goes under 5 again.
    const Case cases[] = {
        {"delay group of 4 from 5", DELAY, 4, -1, false, true, 5, {5}, {5, 6, 7, 8}, {}, 9, 4},
        {"first-N group of 4 from 5", FIRST_N, 4, -1, false, true, 5, {5}, {5, 6, 7, 8}, {}, 9, 4},
        {"starting at 0 from 7", DELAY, 4, 0, false, true, 7, {7}, {0, 1, 2, 3}, {}, 4, 4},
        {"reverting: all at the start", DELAY, 4, -1, true, true, 5, {5}, {5}, {}, 5, 4},
        {"no instances: the start index", DELAY, 0, 3, false, true, 5, {5}, {}, {}, 3, 0},
        {"negative instances", DELAY, -2, -1, false, true, 5, {5}, {}, {}, 5, 0},
        {"a member that does not count", DELAY, 3, -1, false, false, 5, {5}, {5}, {}, 5, 3},
        {"simple group, members 3 and 7 from 2", SIMPLE_3_7, 0, 2, false, true, 0, {0}, {2}, {3}, 4, 2},
        {"an inner group goes on counting", NESTED, 2, -1, false, true, 5, {5}, {5, 6}, {7}, 8, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EnemySpawnRig rig([&](EnemyLevel& l) {
            auto* chicken = l.add<EditorEnemyRazizor>(GRP_CHICKEN);
            chicken->bAffectsSpawnSequence = c.bChickenAffects;
            auto* other = l.add<EditorEnemyChick>(GRP_OTHER);
            if (c.kind == DELAY || c.kind == NESTED) {
                auto* group = l.add<EditorEnemyGroupDelay>(c.kind == NESTED ? GRP_INNER : GRP_GROUP);
                group->pContainedEnemy.set(chicken);
                group->instancesToSpawn = c.instances;
                group->startingSpawnSequence = c.starting;
                group->bRevertSpawnSequence = c.bRevert;
                if (c.kind == NESTED) {
                    auto* outer = l.add<EditorEnemyGroupSimple>(GRP_GROUP);
                    // Slot order is counting order: the inner group's chickens take 5 and 6, then
                    // the chick takes 7 and the caller gets 8.
                    outer->pMember[0].set(group);
                    outer->pMember[1].set(other);
                }
            } else if (c.kind == FIRST_N) {
                auto* group = l.add<EditorEnemyGroupFirstN>(GRP_GROUP);
                group->pContainedEnemy.set(chicken);
                group->instancesToSpawn = c.instances;
            } else {
                auto* group = l.add<EditorEnemyGroupSimple>(GRP_GROUP);
                // Empty slots use up no index: with a start of 2 the chicken in slot 3 takes 2,
                // the chick in slot 7 takes 3, and 4 is handed back.
                group->pMember[3].set(chicken);
                group->pMember[7].set(other);
                group->startingSpawnSequence = c.starting;
            }
        });
        // An empty group leaves play at once: looked at on the server as it spawns.
        const bool bEmpty = c.wantMembers == 0;
        // No frames are run for an empty group, as it would be gone after them; the client may not
        // hold it yet, so the loop below skips that peer.
        EXPECT_EQ(rig.spawn(GRP_GROUP, c.index, bEmpty ? 0 : 2), c.wantAfter);
        for (NetRole* role : rig.roles()) {
            if (bEmpty && role != rig.game.server) continue;
            SCOPED_TRACE(role == rig.game.server ? "server" : "client");
            auto* group = rig.spawnedOn<EnemyGroup>(role);
            ASSERT_NE(group, nullptr);
            EXPECT_EQ(groupRecordedIndices(rig.editorOn<A99Object>(role, GRP_GROUP)), c.wantGroup);
            EXPECT_EQ(groupRecordedIndices(rig.editorOn<A99Object>(role, GRP_CHICKEN)), c.wantChicken);
            EXPECT_EQ(groupRecordedIndices(rig.editorOn<A99Object>(role, GRP_OTHER)), c.wantOther);
            EXPECT_EQ(groupMembersOf(group), c.wantMembers);
        }
        if (c.bRevert) {
            // The last chicken made is the one recorded.
            int32_t lastUid = -1;
            // All four chickens went under index 5, each taking the place of the one before. The
            // highest object UID stands for the last one made, which holds as long as UIDs are
            // given out in rising order.
            for (const auto& [uid, object] : rig.game.server->objectMap)
                if (dynamic_cast<Razizor*>(object)) lastUid = std::max(lastUid, uid);
            auto* editor = rig.editorOn<A99Object>(rig.game.server, GRP_CHICKEN);
            EXPECT_EQ(editor->runtime_getSpawnedObject(c.index)->objectUID, lastUid);
        }
        rig.game.frame(2);
        EXPECT_TRUE(rig.game.inLockStep(true, false));
    }
}

// Kind 1 or 2 is due where the index plus its offset divides evenly by its frequency; kind 2 wins
// over kind 1, and kind 0 is the fallback. In the first case kind 1 is due at 0, 3 and 6 and kind
// 2, offset by 1, at 3 and 7, so index 3 picks 2.
TEST(EditorEnemyMixer, PicksKindsByIndexAndRecordsThePick) {
    struct Case {
        const char* name;
        bool bKind1, bKind2;
        int32_t offset1, offset2, frequency1, frequency2;
        std::vector<int32_t> indices;
        std::vector<int> wantKinds;
    };
    const Case cases[] = {
        {"offsets 0 and 1, frequencies 3 and 4", true, true, 0, 1, 3, 4, {0, 1, 2, 3, 4, 5, 6, 7},
         {1, 0, 0, 2, 0, 0, 1, 2}},
        {"kind 2 at frequency 1 always wins", true, true, 0, 0, 1, 1, {0, 1, 2, 5}, {2, 2, 2, 2}},
        {"offset -1, frequency 2: odd indices", true, false, -1, 0, 2, 1, {-1, 0, 1, 2, 3, 4, 5},
         {1, 0, 1, 0, 1, 0, 1}},
        {"frequency 0 acts as 1", true, false, 0, 0, 0, 1, {0, 3, 7}, {1, 1, 1}},
        {"only kind 0", false, false, 0, 0, 3, 4, {0, 3, 6}, {0, 0, 0}},
    };
    LoggedEngine logged;
    LevelPictures pictures;
    EditorEnemyChick kinds[3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorEnemyMixer mixer;
        mixer.pEnemyType[0].set(&kinds[0]);
        // An unlinked slot must not be picked: in the last case index 3 would be due for both
        // kinds, yet 0 is expected.
        if (c.bKind1) mixer.pEnemyType[1].set(&kinds[1]);
        if (c.bKind2) mixer.pEnemyType[2].set(&kinds[2]);
        mixer.spawnOffset1 = c.offset1;
        mixer.spawnOffset2 = c.offset2;
        mixer.spawnFrequency1 = c.frequency1;
        mixer.spawnFrequency2 = c.frequency2;
        std::vector<int> picked;
        for (int32_t index : c.indices) picked.push_back(mixer.pickKind(index));
        EXPECT_EQ(picked, c.wantKinds);
    }
}

TEST(EditorEnemyMixer, ThePickedKindBuildsWithoutItsAutofireAndNavigator) {
    EnemySpawnRig rig([](EnemyLevel& l) {
        auto* plain = l.add<EditorEnemyChick>(GRP_KIND0);
        auto* armed = l.add<EditorEnemyJellyfish>(GRP_KIND1, Vector(50.0f, 60.0f, 0.0f));
        // Set only to be left out: a kind picked by the mixer takes neither the autofire times nor
        // the navigator of its own editor object, hence the zero separation and the empty
        // navigator expected below.
        armed->autofire_minFireSeparation = 1.0;
        armed->autofire_maxFireSeparation = 2.0;
        armed->pNavigator.set(l.add<EditorNavigator>(GRP_KIND2));
        auto* mixer = l.add<EditorEnemyMixer>(GRP_MIXER);
        mixer->pEnemyType[0].set(plain);
        mixer->pEnemyType[1].set(armed);
        // At frequency 2 the armed kind is due at index 4, while 3 falls back to the plain chick.
        // Either way the mixer hands back the index it was given.
        mixer->spawnFrequency1 = 2;
    });
    // Index 4: the second kind, a jellyfish, recorded by both under 4.
    EXPECT_EQ(rig.spawn(GRP_MIXER, 4), 4);
    for (NetRole* role : rig.roles()) {
        auto* jellyfish = rig.spawnedOn<Jellyfish>(role);
        ASSERT_NE(jellyfish, nullptr);
        EXPECT_EQ(rig.editorOn<A99Object>(role, GRP_MIXER)->runtime_getSpawnedObject(4), jellyfish);
        EXPECT_EQ(rig.editorOn<A99Object>(role, GRP_KIND1)->runtime_getSpawnedObject(4), jellyfish);
        EXPECT_EQ(jellyfish->navigator->firstChild, nullptr);
        EXPECT_EQ(jellyfish->navigator->previousCommand.get(), nullptr);
    }
    EXPECT_EQ(rig.spawnedOn<Jellyfish>(rig.game.server)->minFireSeparation, 0.0);
    // Index 3: the first kind.
    EXPECT_EQ(rig.spawn(GRP_MIXER, 3), 3);
    EXPECT_NE(rig.spawnedOn<Chick>(rig.game.client), nullptr);
    EXPECT_TRUE(rig.game.inLockStep(false));
}

TEST(EditorEnemyGroup, CtrlLLinksMembersContainedEnemiesAndKinds) {
    LoggedEngine logged;
    LevelPictures pictures;
    EditingScope editing;
    EditorKeys e;
    EditorEnemyChick chicks[11];
    EditorEnemyGroupSimple simple;
    for (int i = 0; i < 10; ++i) simple.pMember[i].set(&chicks[i]);
    // A member of the full group leaves, the later ones move down.
    EXPECT_TRUE(e.press(&simple, DIK_L, 2, &chicks[3]));
    // Linking a chick that is already a member takes it out and closes the gap: slots 0 to 2 keep
    // theirs, slot 3 now holds chicks[4] and slot 8 chicks[9].
    for (int i = 0; i < 9; ++i) EXPECT_EQ(simple.pMember[i].get(), &chicks[i < 3 ? i : i + 1]) << i;
    EXPECT_EQ(simple.pMember[9].get(), nullptr);
    // A new one fills the free slot, then replaces the last.
    EXPECT_TRUE(e.press(&simple, DIK_L, 2, &chicks[10]));
    EXPECT_EQ(simple.pMember[9].get(), &chicks[10]);
    EXPECT_TRUE(e.press(&simple, DIK_L, 2, &chicks[3]));
    EXPECT_EQ(simple.pMember[9].get(), &chicks[3]);
    EXPECT_EQ(simple.pMember[8].get(), &chicks[9]);
    // L with Shift, or over something that is no enemy, links nothing.
    EditorNavigator navigator;
    // chicks[0] is a member, so a press taken as Ctrl+L would remove it and move chicks[1] into
    // slot 0.
    e.press(&simple, DIK_L, 1, &chicks[0]);
    EXPECT_EQ(simple.pMember[0].get(), &chicks[0]);
    e.press(&simple, DIK_L, 2, &navigator);
    EXPECT_EQ(simple.pMember[9].get(), &chicks[3]);

    EditorEnemyGroupDelay delay;
    EXPECT_TRUE(e.press(&delay, DIK_L, 2, &chicks[4]));
    EXPECT_EQ(delay.pContainedEnemy.get(), &chicks[4]);
    EditorEnemyGroupFirstN firstN;
    EXPECT_TRUE(e.press(&firstN, DIK_L, 2, &delay));
    EXPECT_EQ(firstN.pContainedEnemy.get(), &delay);

    // The mixer fills its kinds in order, then replaces the third.
    EditorEnemyMixer mixer;
    // Four presses meet three slots: chicks[2] lands in the third and chicks[5] then takes its
    // place.
    for (EditorEnemyChick* chick : {&chicks[0], &chicks[1], &chicks[2], &chicks[5]})
        EXPECT_TRUE(e.press(&mixer, DIK_L, 2, chick));
    EXPECT_EQ(mixer.pEnemyType[0].get(), &chicks[0]);
    EXPECT_EQ(mixer.pEnemyType[1].get(), &chicks[1]);
    EXPECT_EQ(mixer.pEnemyType[2].get(), &chicks[5]);
}
