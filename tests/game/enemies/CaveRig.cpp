/*
 * Builds a small cave level in memory, writes it to a file and has the peers load it, so that
 * tests work on editor objects that were really read back. Spawning then goes through one remote
 * call on a throwaway builder object: a bit mask names the wanted editor objects, and each peer
 * looks them up by UID in its own level. The UIDs therefore tie the steps together, from building
 * through spawning to the lookups tests make later. The level has to be loaded before anything is
 * spawned.
 */
#include "CaveRig.h"

#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/Crystal.h"
#include "game/enemies/Submarine.h"
#include "game/enemies/Tentacle.h"
#include "game/framework/GameResource.h"
#include "game/level/ActivationHelper.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "support/EditorPathKnots.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorCrystal.h"
#include "game/level/EditorEnemySubmarine.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorNavigator.h"
#include "game/level/EditorObject.h"
#include "game/level/EditorTentacle.h"
#include "game/session/GameClient.h"
#include "support/TestLevel.h"

namespace {

constexpr int PLANET_CAVE = 5;

// Spawns the chosen editor objects of the loaded level, in one order on every peer.
class CaveBuilder : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Bit i of the mask selects uids[i], so a mask of 5 spawns the plant (bit 0) and the tentacle
    // (bit 2). The array order must match the bits that CaveRig::spawn sets.
    void local_build(int32_t mask) {
        EditorLevel* level = PlayField::getCurrent()->getSceneryLevel();
        const int32_t uids[4] = {CaveRig::PLANT_UID, CaveRig::CRYSTAL_UID, CaveRig::TENTACLE_UID,
                                 CaveRig::SUBMARINE_UID};
        for (int i = 0; i < 4; ++i) {
            if (!(mask & (1 << i))) continue;
            // The plant hangs in a scenery layer and the other three in the misc list, hence two
            // lookups. The result is used unchecked, so a selected UID must exist in the loaded
            // level.
            OqaBase* found = i == 0 ? level->findSceneryByUID(uids[i])
                                    : EditorLevel::findObjectByUID(level->miscList.get(), uids[i]);
            auto* editor = static_cast<A99Object*>(found);
            int32_t index = 0;
            OqaBase* made = editor->spawnInGameObject(&index);
            // CaveRig::spawn finds the new object through this list; when nothing was made, the
            // list stays as it was and spawn reports null.
            if (made) editor->getSpawnedObjectList()->addChild(made);
        }
    }
};

OQA_IMPLEMENT_CLASS_ID(CaveBuilder, 0x5eed7521, OQA_PARENT(GameObject), OQA_LINK_FACTORY(CaveBuilder))
OQA_RPC(CaveBuilderBuildRPC, CaveBuilder, local_build, 0x5eed7522, RPC::RUNS_EVERYWHERE | RPC::ONCE, int32_t);

}  // namespace

// The quad is registered before the level is built because makeCaveLevel looks the tentacle's
// picture up by name. The level in memory can go once it is written, since the peers read their
// own copies from the file.
CaveRig::CaveRig(const CaveLevelSpec& spec) : rig(ice.rig) {
    rig.addQuad(L"caveTentacle:0", TENTACLE_WIDTH, 64.0f);
    EditorLevel* level = makeCaveLevel(spec);
    writeLevelFile("levels/cave.lev", level);
    delete level;
    loadCave();
}

CaveRig::~CaveRig() = default;

// The caller owns the returned level and deletes it.
EditorLevel* CaveRig::makeCaveLevel(const CaveLevelSpec& spec) {
    auto* level = new EditorLevel();
    level->local_buildLevelStructure();
    // A stem straight up, and the tentacle's curve: 512 units out to the right.
    auto* stem = new EditorBezierPath();
    // The knots run from y = -200 to y = 0, so the stem's length follows PLANT_STEM.
    shapeEditorPath(stem, {{Vector(0.0f, -PLANT_STEM, 0.0f), Vector(0.0f, 60.0f, 0.0f)},
                           {Vector(0.0f, 0.0f, 0.0f), Vector(0.0f, 60.0f, 0.0f)}});
    // Path UIDs share the level with the objects' 11, 12, 14 and 17 and the navigators' 900
    // onwards, so a new one must avoid all of these.
    stem->editorObjectUID = 30;
    level->bezierList->appendChild(stem);
    auto* curve = new EditorBezierPath();
    shapeEditorPath(curve, {{Vector(0.0f, 0.0f, 0.0f), Vector(150.0f, -60.0f, 0.0f)},
                            {Vector(480.0f, 0.0f, 0.0f), Vector(150.0f, 60.0f, 0.0f)}});
    curve->editorObjectUID = 31;
    level->bezierList->appendChild(curve);

    auto* plant = new EditorCavePlant();
    plant->editorObjectUID = PLANT_UID;
    plant->position = spec.plantAt;
    plant->pBezier.set(stem);
    plant->fruitColor = 0xFF3060E0u;
    plant->pRefQuad = findGameResource<Quad>(spec.stemPicture);
    level->layers[EditorLevel::LAYER_FRONT]->appendChild(plant);

    auto* crystal = new EditorCrystal();
    crystal->editorObjectUID = CRYSTAL_UID;
    crystal->position = spec.crystalAt;
    level->miscList->appendChild(crystal);

    auto* appear = new ActivationHelper();
    appear->activationLength = spec.appearAt;
    level->miscList->appendChild(appear);
    auto* disappear = new ActivationHelper();
    disappear->activationLength = spec.disappearAt;
    level->miscList->appendChild(disappear);
    auto* tentacle = new EditorTentacle();
    tentacle->editorObjectUID = TENTACLE_UID;
    tentacle->position = spec.tentacleAt;
    tentacle->pRefQuad = findGameResource<Quad>(spec.tentaclePicture);
    tentacle->pBezier.set(curve);
    tentacle->appearRail.set(appear);
    tentacle->disappearRail.set(disappear);
    tentacle->minimumExtension = spec.minimumExtension;
    tentacle->painRetraction = spec.painRetraction;
    tentacle->painPause = spec.painPause;
    level->miscList->appendChild(tentacle);

    auto* submarine = new EditorEnemySubmarine();
    submarine->editorObjectUID = SUBMARINE_UID;
    submarine->position = spec.submarineAt;
    submarine->bFlipHorizonal = spec.bSubmarineMirrored;
    level->miscList->appendChild(submarine);
    // Runs before navigators and transforms are set, so a submarine added here still gets a
    // navigator and a moved standard object gets the right transform. The four standard objects
    // must stay alive, as their pointers are used again below.
    if (spec.change) spec.change(*level);
    // Each submarine's navigator starts it at its place in the level.
    int32_t navigatorUID = FIRST_NAVIGATOR_UID;
    // The loop appends to the list it walks. It still ends, because an added navigator is not a
    // submarine and is skipped when reached. Two submarines without a navigator get 900 and 901 in
    // list order, and one that already has its own keeps it.
    for (BasicLink* link = level->miscList->firstChild; link; link = link->next) {
        auto* boat = dynamic_cast<EditorEnemySubmarine*>(static_cast<OqaBase*>(link));
        if (!boat || boat->pNavigator.get()) continue;
        auto* course = new EditorNavigator();
        course->editorObjectUID = navigatorUID++;
        boat->pNavigator.set(course);
        level->miscList->appendChild(course);
    }
    // Their transforms, as a read level has them.
    for (EditorObject* object : {static_cast<EditorObject*>(plant), static_cast<EditorObject*>(crystal),
                                 static_cast<EditorObject*>(tentacle), static_cast<EditorObject*>(submarine)})
        object->updateVisuals();
    return level;
}

void CaveRig::loadCave() { loadCave(rig); }

// Both roles choose the planet first, but only the server starts the load; the steps let it reach
// the client.
void CaveRig::loadCave(GameRig& rig) {
    for (NetRole* role : {static_cast<NetRole*>(rig.server), static_cast<NetRole*>(rig.client)})
        GameRig::controllerOf(role)->getSceneryLoader().choosePlanet(PLANET_CAVE);
    rig.onServer([&] { GameRig::controllerOf(rig.server)->loadPlanetScenery(); });
    rig.step(3);
}

// Returns the server's copies, with null for a kind that was not asked for or not made. Clients'
// copies are looked up separately, after stepping the rig. For example, spawn(true, false, true,
// false) sends the mask 1 | 4 = 5.
CaveRig::Spawned CaveRig::spawn(bool bPlant, bool bCrystal, bool bTentacle, bool bSubmarine) {
    const int32_t mask = (bPlant ? 1 : 0) | (bCrystal ? 2 : 0) | (bTentacle ? 4 : 0) | (bSubmarine ? 8 : 0);
    rig.onServer([&] {
        createInOrder<CaveBuilder>(new CaveBuilder(), ice.server(),
                                   [mask](CaveBuilder* b) { CaveBuilderBuildRPC::send(b, mask); });
    });
    Spawned made;
    auto spawnedOf = [&](int32_t uid) -> OqaBase* {
        auto* editor = static_cast<A99Object*>(editorObjectOn(rig.server, uid));
        // The list is tested for a first child before index 0 is read, so an editor object that
        // spawned nothing gives null.
        return editor && editor->spawnedObjects.firstChild ? editor->runtime_getSpawnedObject(0) : nullptr;
    };
    if (bPlant) made.plant = dynamic_cast<CavePlant*>(spawnedOf(PLANT_UID));
    if (bCrystal) made.crystal = dynamic_cast<Crystal*>(spawnedOf(CRYSTAL_UID));
    if (bTentacle) made.tentacle = dynamic_cast<Tentacle*>(spawnedOf(TENTACLE_UID));
    if (bSubmarine) made.submarine = dynamic_cast<Submarine*>(spawnedOf(SUBMARINE_UID));
    return made;
}

EditorLevel* CaveRig::levelOf(NetRole* role) { return GameRig::controllerOf(role)->getSceneryLoader().getLevel(); }

// Searches the misc list first and then the scenery, where the plant is. Null means that the role
// has no level or that neither place holds the UID.
OqaBase* CaveRig::editorObjectOn(NetRole* role, int32_t uid) {
    EditorLevel* level = levelOf(role);
    if (!level) return nullptr;
    if (OqaBase* found = EditorLevel::findObjectByUID(level->miscList.get(), uid)) return found;
    return level->findSceneryByUID(uid);
}

// Writes the distance straight into each controller, late joiners included, so the peers agree at
// once without a call or a step.
void CaveRig::setRailDistance(float d) {
    GameRig::controllerOf(rig.server)->getCameraRail().distance = d;
    GameRig::controllerOf(rig.client)->getCameraRail().distance = d;
    for (auto& late : rig.lateClients) GameRig::controllerOf(late.get())->getCameraRail().distance = d;
}
