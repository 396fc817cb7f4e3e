#include "game/controller/SceneryLoader.h"

#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/net/NetRole.h"
#include "game/controller/GameController.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "game/scenery/ContextBackground.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "platform/WideText.h"

void SceneryLoader::load() {
    // The level of this planet is there already.
    if (level && level->planetIndex == planet) return;
    // The old scenery goes.
    const double t0 = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
    unload();
    // Planets without a level end here.
    if (planet < 0 || planet >= PlanetData::NUM_PLANETS) return;
    const std::wstring path = controller.getPlanetData().getLevelFile(planet);
    if (path.empty()) return;
    // The level, read as outside input: a bad one leaves the planet without scenery.
    std::wstring reason;
    EditorLevel* loaded = LevelFile::load(path, &reason);
    if (!loaded) {
        NetRole::consoleLine(L"local_loadPlanetScenery",
                             formatString(L"Level %s not loaded: %s.", path.c_str(), reason.c_str()));
        return;
    }
    loaded->planetIndex = planet;
    take(loaded);
    // The time it took.
    const double t1 = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
    NetRole::consoleLine(L"local_loadPlanetScenery", formatString(L"Level loaded in %.1lf msec.", (t1 - t0) * 1000.0));
}

void SceneryLoader::take(EditorLevel* newLevel) {
    level = newLevel;
    // The layers into the play field, rear ones behind the play, front ones over it.
    static constexpr PlayLayer targets[EditorLevel::NUM_LAYERS] = {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3,
                                                                   LAYER_SCENERY4};
    for (int i = 0; i < EditorLevel::NUM_LAYERS; ++i) {
        ContextParallaxLayer* layer = level->layers[i].get();
        OqaBase* target = controller.getLayer(targets[i]);
        if (!layer) continue;
        level->unlinkChild(layer);
        if (target)
            target->appendChild(layer);
        else
            delete layer;
    }
}

void SceneryLoader::unload() {
    // A client deletes its own objects only: a replicated one that the
    // server's packets put there goes when the server deletes it.
    const RemoteCallRole* role = RemoteCallRole::getCurrent();
    const bool bClient = role && !role->isServer();
    // One whose destruction is under way is left to it.
    auto lastOwnChild = [](OqaBase* object) -> OqaBase* {
        for (BasicLink* link = object->lastChild; link; link = link->prev) {
            OqaBase* child = static_cast<OqaBase*>(link);
            if (!child->isValidUID() && !child->isDestructionUnderWay()) return child;
        }
        return nullptr;
    };
    for (PlayLayer layer : {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4, LAYER_LEVEL_HELPERS}) {
        OqaBase* object = controller.getLayer(layer);
        if (!object) continue;
        if (!bClient) {
            object->destroyChildren();
            continue;
        }
        while (OqaBase* child = lastOwnChild(object)) child->requestDelete();
    }
    release();
}

void SceneryLoader::release() {
    delete level;
    level = nullptr;
}

void SceneryLoader::setPlanet() {
    const PlanetData& planets = controller.getPlanetData();
    planet = controller.getPlanet();
    controller.loadPlanetScenery();
    if (ContextBackground* background = controller.getBackground()) {
        background->setStarfieldStyle(planets.getStarfieldStyle(planet));
        SetSceneryTypeRPC::send(background, planets.getSceneryType(planet));
    }
}
