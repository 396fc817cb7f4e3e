// The generated scenery levels in a local game on server and client, one
// row per scenery planet (the first wave of its chapter): read from the
// build's levels archive on every peer, their layers in the controller's
// scenery layers, every rail trigger fired in rail order as the prefab
// waves fire them, and the level gone without a word when the next planet
// starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/language/Language.h"
#include "fx/TextLine.h"
#include "fx/TextParagraph.h"
#include "game/program/GameGlobal.h"
#include "app/ProfileData.h"
#include "game/controller/GameController.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/effects/DangerZoneStrip.h"
#include "game/effects/SafeZoneStrip.h"
#include "game/framework/PlayerInfo.h"
#include "game/player/SpeechBubble.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorRailSpawner.h"
#include "game/level/EditorSpeechBubble.h"
#include "game/level/EditorZone.h"
#include "game/player/PlayerObject.h"
#include "game/session/MyRootObject.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/ControllerState.h"
#include "platform/ProgramRandom.h"
#include "platform/WideText.h"
#include "support/CampaignPlayer.h"
#include "support/ShipGame.h"
#include "support/TriggerFirer.h"

namespace {

int sceneryCount(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

template <class T>
int sceneryChildCount(const OqaBase* layer) {
    int n = 0;
    for (BasicLink* link = layer->firstChild; link; link = link->next)
        if (dynamic_cast<T*>(static_cast<OqaBase*>(link))) ++n;
    return n;
}

std::wstring sceneryBubbleText(const SpeechBubble& bubble) {
    std::wstring out;
    if (!bubble.paragraph || bubble.displayTime <= 0) return out;
    for (int l = 0; l < bubble.paragraph->getLineCount(); ++l) {
        const TextLine* line = bubble.paragraph->getLine(l);
        for (int p = 0; p < line->getPieceCount(); ++p) out += line->getPiece(p)->text;
    }
    return out;
}

void sceneryPlanetOnEveryPeer(ShipGame& game, int planet) {
    for (GameController* controller : game.controllers()) controller->getSceneryLoader().choosePlanet(planet);
    game.serverDoes([&] { game.serverController()->loadPlanetScenery(); });
}

}  // namespace

TEST(SceneryLevelGame, EachLevelLoadsFiresItsTriggersAndGoes) {
    struct Row {
        int waveIndex;
        int planet;
        int nextPlanet;
    };
    const Row rows[] = {{30, 3, 4}, {50, 5, 6}, {70, 7, 8}, {100, 10, 11}};
    for (const Row& row : rows) {
        SCOPED_TRACE("wave index " + std::to_string(row.waveIndex));
        ShipGame game;
        game.addDataSetStubs();
        game.mountLevelsArchive();
        sceneryPlanetOnEveryPeer(game, row.planet);

        // Read once on each role.
        const std::string log = game.readLog();
        EXPECT_EQ(sceneryCount(log, "S       local_loadPlanetScenery |   Level loaded in "), 1);
        EXPECT_EQ(sceneryCount(log, "     C  local_loadPlanetScenery |   Level loaded in "), 1);
        EXPECT_EQ(sceneryCount(log, "not loaded"), 0);
        const PlayLayer layers[4] = {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3, LAYER_SCENERY4};
        const float scalings[4] = {0.5f, 1.0f, 1.0f, 2.0f};
        for (GameController* controller : game.controllers()) {
            ASSERT_NE(controller->getSceneryLoader().getLevel(), nullptr);
            for (int i = 0; i < 4; ++i) {
                const OqaBase* layer = controller->getLayer(layers[i]);
                ASSERT_EQ(sceneryChildCount<ContextParallaxLayer>(layer), 1);
                EXPECT_EQ(static_cast<ContextParallaxLayer*>(layer->firstChild)->parallaxScaling.x, scalings[i]);
            }
        }
        EXPECT_TRUE(game.inLockStep());

        // Every trigger in rail order: its zones and remarks on the client only, once.
        std::vector<EditorRailSpawner*> triggers;
        for (BasicLink* link = game.serverController()->getSceneryLoader().getLevel()->triggerList->firstChild; link;
             link = link->next)
            triggers.push_back(static_cast<EditorRailSpawner*>(link));
        ASSERT_GE(triggers.size(), 10u);
        int safeZones = 0, dangerZones = 0, remarks = 0;
        for (EditorRailSpawner* trigger : triggers) {
            int safe = 0, danger = 0;
            std::wstring remark;
            for (const ObjectRef<A99Object>& slot : trigger->pSpawned) {
                if (auto* zone = dynamic_cast<EditorZone*>(slot.get())) (zone->bIsSafeZone ? safe : danger)++;
                if (auto* bubble = dynamic_cast<EditorSpeechBubble*>(slot.get()))
                    remark = OQA->pLanguage->getTextByString(bubble->bubbleTextID, false);
            }
            const int32_t uid = trigger->editorObjectUID;
            game.serverDoes([&] { TriggerFirer::fire(game.serverController(), uid); });
            GameController* client = game.clientController();
            GameController* server = game.serverController();
            safeZones += safe;
            dangerZones += danger;
            EXPECT_EQ(sceneryChildCount<SafeZoneStrip>(client->getLayer(LAYER_EFFECTS_BACK)), safeZones);
            EXPECT_EQ(sceneryChildCount<DangerZoneStrip>(client->getLayer(LAYER_EFFECTS_BACK)), dangerZones);
            EXPECT_EQ(sceneryChildCount<SafeZoneStrip>(server->getLayer(LAYER_EFFECTS_BACK)), 0);
            EXPECT_EQ(sceneryChildCount<DangerZoneStrip>(server->getLayer(LAYER_EFFECTS_BACK)), 0);
            if (!remark.empty()) {
                ++remarks;
                EXPECT_EQ(sceneryBubbleText(game.clientShip()->speechBubble), remark);
                EXPECT_EQ(sceneryBubbleText(game.serverShip()->speechBubble), L"");
            }
        }
        EXPECT_GE(safeZones, 1);
        EXPECT_GE(dangerZones, 1);
        EXPECT_GE(remarks, 1);
        // The triggers brought enemies too: each peer animates their circles
        // and moves the level's hazards with its own camera.
        EXPECT_TRUE(game.inLockStep(false, false));

        // As the last wave's end does, the enemies and their helpers go;
        // then the next planet (open space) takes the level away without a line.
        game.serverDoes([&] {
            for (PlayLayer layer : {LAYER_ENEMIES, LAYER_WAVE_HELPERS})
                game.serverController()->getLayer(layer)->deleteChildren();
        });
        for (GameController* controller : game.controllers())
            EXPECT_EQ(controller->getLayer(LAYER_ENEMIES)->firstChild, nullptr);
        sceneryPlanetOnEveryPeer(game, row.nextPlanet);
        game.frame(2);
        for (GameController* controller : game.controllers()) {
            EXPECT_EQ(controller->getSceneryLoader().getLevel(), nullptr);
            for (PlayLayer layer : layers) EXPECT_EQ(controller->getLayer(layer)->firstChild, nullptr);
        }
        const std::string after = game.readLog();
        EXPECT_EQ(sceneryCount(after, "Level loaded in "), 2);
        EXPECT_EQ(sceneryCount(after, "not loaded"), 0);
    }
}

TEST(SceneryLevelGame, PrefabWavesEndAsTheCameraEntersTheNextSection) {
    struct Row {
        int chapter;
        int planet;
    };
    const Row rows[] = {{4, 3}, {6, 5}, {8, 7}, {11, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE("chapter " + std::to_string(row.chapter));
        seedProgramRandom(0);
        GameRig::Setup setup;
        setup.bGameFlow = true;
        setup.joinFrames = 0;
        setup.prepareProfile = [&](ProfileData& profile) { profile.startingChapter = row.chapter; };
        GameRig rig(setup);
        // The pictures the stories and the game look up, before the first frame.
        rig.addDataSetStubs();
        rig.global->config.bPlanetMusic = false;
        rig.global->config.bShowMissionProgress = false;
        rig.mountLevelsArchive();
        // Fifths of a second: the rail's sections take minutes of play.
        rig.frameLength = 0.2;
        for (int frame = 0; frame < 200 && !(rig.client->root && !rig.client->bFirstPacket); frame++) rig.step();
        ASSERT_TRUE(rig.client->root);
        GameController* gc = GameRig::controllerOf(rig.server);
        // The rail index of the camera's node at each wave's end and at the planet's.
        auto cameraRailIndex = [&]() {
            EditorLevel* level = gc->getSceneryLoader().getLevel();
            BasicLink* link = level ? level->cameraRailNodeList->firstChild : nullptr;
            for (int32_t i = 0; link && i < gc->getCameraRail().node; i++) link = link->next;
            return link ? static_cast<EditorCameraRailNode*>(link)->railIndex : -99;
        };
        std::vector<int32_t> atWaveEnds;
        int32_t state = gc->state;
        // The final chapter's waves fly formations as well: a player shoots
        // them, and the ship the boss.
        CampaignPlayer player;
        player.bShipsFightBosses = true;
        for (int frame = 0; frame < 6000 && gc->getPlanet() == row.planet; frame++) {
            rig.step();
            rig.onServer([&] { player.act(gc); });
            OqaBase* owners = rig.clientRoot()->playerInfoList.get();
            player.aim(gc, dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(owners ? owners->firstChild : nullptr)));
            if (gc->state != state && gc->state == GC_WAVEEND) atWaveEnds.push_back(cameraRailIndex());
            state = gc->state;
        }
        // The last wave ends at node 10, and the planet with it.
        EXPECT_EQ(atWaveEnds, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        EXPECT_EQ(gc->getPlanet(), row.planet + 1);
        EXPECT_EQ(cameraRailIndex(), 10);
        // The next planet's start takes the level away without a line.
        GameController* clientGc = GameRig::controllerOf(rig.client);
        for (int frame = 0;
             frame < 3000 && (gc->getSceneryLoader().getLevel() || clientGc->getSceneryLoader().getLevel()); frame++)
            rig.step();
        EXPECT_EQ(gc->getSceneryLoader().getLevel(), nullptr);
        EXPECT_EQ(clientGc->getSceneryLoader().getLevel(), nullptr);
        const std::string log = rig.readLog();
        EXPECT_EQ(sceneryCount(log, "Level loaded in "), 2);
        EXPECT_EQ(sceneryCount(log, "not loaded"), 0);
    }
}
