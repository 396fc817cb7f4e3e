/*
 * Sets up a full game with the pictures the ice enemies need and makes enemies, probes and a
 * shooter on its server. The makers run inside onServer and return the server's object. The level
 * is made only when a first terrain is asked for and is shared by later ones. The server's scenery
 * loader holds a bare pointer to it, so the pointer has to be cleared before the level goes.
 */
#include "IceRig.h"

#include "game/enemies/ThunderRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/session/MyRootObject.h"
#include "support/ShipPictures.h"

IceRig::IceRig() : rig(fullGame()) {
    addFrameTexture(*rig.resources, rig.shipPictures, L"iceRocks", IceRock::SHAPES);
    rig.addQuad(L"jellyfish:0", 64.0f, 64.0f);
    rig.addQuad(L"jellyfish:1", 64.0f, 32.0f);
    rig.addDataSetStubs(16);
}

IceRig::~IceRig() {
    // Clears the loader only if it still points to this rig's level; another level set by a test
    // is left alone. The members are still alive while this body runs.
    if (server() && server()->getSceneryLoader().getLevel() == level.get())
        server()->getSceneryLoader().setLevel(nullptr);
}

void IceRig::setWaveInPlanet(int32_t wave) {
    // Set directly on both controllers, so server and client agree without a step between.
    for (GameController* gc : {rig.serverController(), rig.clientController()}) gc->setWaveInPlanet(wave);
}

Thunder* IceRig::thunder(const Vector& a, const Vector& b) {
    Thunder* made = nullptr;
    rig.onServer([&] {
        made = createInOrder<Thunder>(new Thunder(), serverLayer(LAYER_ENEMIES),
                                      [](Thunder* t) { EnemyConstructRPC::send(t); });
        // A cubic curve whose control vectors are a third of the way from end to end runs straight
        // and at an even pace: from x = -100 to 100 each is 66.7 long.
        made->setPath(a, (b - a) * (1.0f / 3.0f), b, (b - a) * (1.0f / 3.0f));
    });
    return made;
}

EditorTerrain* IceRig::addTerrain(const Vector& normal) {
    // True on the first call and again after dropLevel; otherwise the terrain joins the level
    // already loaded.
    if (!level) {
        level = std::make_unique<EditorLevel>();
        level->local_buildLevelStructure();
        server()->getSceneryLoader().setLevel(level.get());
    }
    auto* terrain = new EditorTerrain();
    terrain->local_resizeTerrain(64, 32);
    for (int32_t i = 0; i < terrain->segments; ++i) terrain->setHeights(i, 1000.0f, -1000.0f);
    // After the heights: each height recomputes its neighbours' normals.
    for (int32_t i = 0; i < terrain->segments; ++i) terrain->normals[0][i] = normal;
    terrain->updateVisuals();
    level->terrainList->appendChild(terrain);
    return terrain;
}

void IceRig::dropLevel() {
    if (server()->getSceneryLoader().getLevel() == level.get()) server()->getSceneryLoader().setLevel(nullptr);
    // Only after the loader has let go, or it would be left pointing to a freed level.
    level.reset();
}

void IceRig::clearEnemiesAndCollectibles() {
    rig.onServer([&] {
        // Deleting unlinks at once: the list first.
        std::vector<OqaBase*> doomed;
        for (PlayLayer which : {LAYER_ENEMIES, LAYER_COLLECTIBLES})
            for (BasicLink* link = serverLayer(which)->firstChild; link; link = link->next)
                doomed.push_back(static_cast<OqaBase*>(link));
        for (OqaBase* object : doomed) object->requestDelete();
    });
    rig.step(2);
}

HitProbe* IceRig::probe(float x, float y, float radius) {
    HitProbe* made = nullptr;
    rig.onServer([&] {
        made = createInOrder(new HitProbe(), serverLayer(LAYER_SHIPS),
                             [&](HitProbe* p) { HitProbeConstructRPC::send(p, radius); });
        GameObjectSetPositionRPC::send(made, Vector(x, y));
    });
    return made;
}

GameObject* IceRig::shooter() {
    GameObject* shot = nullptr;
    rig.onServer([&] {
        auto* root = dynamic_cast<MyRootObject*>(rig.server->root);
        // The player stays null if the root is of another class or the list is empty, and the shot
        // then gets no owner.
        auto* player = root ? static_cast<PlayerInfo*>(root->playerInfoList->firstChild) : nullptr;
        shot = createInOrder(new GameObject(), rig.serverController(), [](GameObject*) {});
        GameObjectSetPlayerOwnerRPC::send(shot, player);
    });
    return shot;
}
