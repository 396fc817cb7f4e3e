#include "game/controller/GameController.h"

#include <algorithm>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/audio/OqaAudio.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Skin.h"
#include "engine/language/Language.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/overlays/OverlayStack.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelFile.h"
#include "game/effects/ArtifactReveal.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/hud/ContextHud.h"
#include "game/player/PlayerInfo.h"
#include "game/player/PlayerInfoRPCs.h"
#include "game/player/PlayerObject.h"
#include "game/player/PlayerObjectRPCs.h"
#include "game/scenery/ContextBackground.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/Tally.h"
#include "game/waves/CampaignTable.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
#include "game/weapons/Weapon.h"
#include "menu/ContextManager.h"
#include "menu/RingTransition.h"
#include "platform/WideText.h"

#undef THEROLE
#define THEROLE (NetRole::getCurrent())

OQA_IMPLEMENT_HASHED_CLASS(GameController, 0xFF6C9F1Eu, OQA_PARENT(Context), OQA_LINK_FACTORY(GameController))
// One game, one controller.
OQA_LIMIT_PEER_INSTANCES(GameController, 1);
// The records register after the controller's own class.
#include "game/controller/GameControllerRPCs.h"

namespace {

using ConstructRPC = GameControllerConstructRPC;
using OnStateChangeRPC = GameControllerOnStateChangeRPC;
using SetWaveRPC = GameControllerSetWaveRPC;
using PlayMusicRPC = GameControllerPlayMusicRPC;
using LoadPlanetSceneryRPC = GameControllerLoadPlanetSceneryRPC;


int screenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int screenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

GameController* GameController::getCurrent() { return dynamic_cast<GameController*>(PlayField::getCurrent()); }

GameController::GameController() { scrollDirection.setValue(HALF_PI); }

GameController::~GameController() {
    // The registered objects outside the tree go with the controller, each
    // once: an object deleted through one field clears the others that name
    // it (a packet may have named one object twice).
    deleteOwned(heldObject, OWNED_OUTSIDE_TREE);
    deleteOwned(currentWave, OWNED_OUTSIDE_TREE);
    deleteOwned(deferredEnemies, OWNED_OUTSIDE_TREE);
    delete sceneryLevel;
    sceneryLevel = nullptr;
    if (OQA && OQA->pAudio) OQA->pAudio->stopAll();
}

OqaBase* GameController::getLayer(PlayLayer layer) const {
    return layer >= 0 && layer < NUM_LAYERS ? layers[layer].get() : nullptr;
}

// --- PlayField ---

Context* GameController::getPlayfieldContext() const { return contextPlayfield.get(); }

ContextBackground* GameController::getBackground() const { return contextBackground.get(); }

bool GameController::isInPlay() const { return state == GC_PLAY; }

bool GameController::isBossWave() const { return currentWave && currentWave->bBossWave; }

NetRandom* GameController::getSharedRandom() const {
    NetRole* role = NetRole::getCurrent();
    return role ? &role->netRandom : nullptr;
}

void GameController::addTally(int32_t index) { awards.tallies[index] += 1; }

void GameController::showMessage(int32_t messenger, int32_t textId, const std::wstring& text, float seconds) {
    messages.setMessage(messenger, textId, text, seconds);
}

void GameController::showTip(int32_t textId, const std::wstring& text, double seconds) {
    messages.showTip(textId, text, seconds);
}

void GameController::showMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textId,
                                          const std::wstring& text, float seconds) {
    messages.setMessageForPlayer(connectionID, messenger, textId, text, seconds);
}

void GameController::showBonusPopup(const std::wstring& title, const std::wstring& subtitle, uint32_t colour) {
    if (ContextHud* hud = contextHud.get()) hud->addBonusPopup(title, subtitle, colour);
}

Vector GameController::screenToHud(const Vector& screen) const {
    const ContextHud* hud = contextHud.get();
    return hud ? hud->screenToHud(screen) : screen;
}

void GameController::shakeCamera(float strength, float seconds) {
    GameControllerShakeCameraRPC::send(this, strength, seconds);
}

void GameController::setScrollDirection(float angle, float speed) {
    GameControllerSetScrollDirectionRPC::send(this, angle, speed);
}

void GameController::addEnemyDeferred(GameObject* object) { GameControllerAddEnemyDeferredRPC::send(this, object); }

bool GameController::hasDeferredEnemies() const {
    const OqaBase* holder = deferredEnemies.get();
    return holder && holder->firstChild;
}

void GameController::spoilCleanSweep() {
    if (Wave* wave = currentWave.get()) wave->bCleanSweepLost = true;
}

void GameController::stopMusic(float seconds) { GameControllerStopMusicRPC::send(this, seconds); }

void GameController::construct() { ConstructRPC::send(this); }

void GameController::onStateChange() { OnStateChangeRPC::send(this); }

void GameController::setWave(int32_t index) { SetWaveRPC::send(this, index); }

void GameController::playMusic(int32_t music) {
    if (music < 0 || music > 8) OQA_FATAL(L"Should not be here.");
    PlayMusicRPC::send(this, music);
}

void GameController::loadPlanetScenery() { LoadPlanetSceneryRPC::send(this); }

void GameController::local_construct() {
    // The profile's difficulty and unlockables.
    const ProfileData* profile = Global::currentProfile();
    difficulty = profile ? std::clamp(profile->difficulty, 0, 2) : 0;
    for (int i = 0; i < NUM_UNLOCKABLES; i++)
        unlockables[i] = missionUnlockables[i] = profile && profile->unlockableOn[i] != 0;
    bReserved = false;

    // The starting chapter; open space opens zoomed out.
    const int chapter = profile ? profile->startingChapter : 1;
    setWave(chapter * 10 - 10);
    if (planetData.getSceneryType(std::min<int32_t>(planet, PlanetData::NUM_PLANETS - 1)) ==
        PlanetData::SCENERY_OPENSPACE)
        zoom = 3.0f;

    // The contexts, in drawing order.
    auto attach = [this](auto& ref, auto* object) {
        auto* made = registerInOrder(object, this);
        if (!made) return false;
        ref.set(made);
        return true;
    };
    if (!attach(contextBackground, new ContextBackground()) || !attach(contextPlayfield, new ContextBlender()) ||
        !attach(contextForeground, new Context()) || !attach(contextHud, new ContextHud()))
        return;

    // The holder of deferred enemies, outside the tree.
    auto* holder = registerInOrder(new OqaBase());
    if (!holder) return;
    deferredEnemies.set(holder);

    // The layers, in drawing order.
    for (ObjectRef<OqaBase>& layer : layers) {
        auto* object = registerInOrder(new OqaBase(), contextPlayfield.get());
        if (!object) return;
        layer.set(object);
    }

    // The game flow starts.
    gotoState(GC_START, 0);
}


// --- Scenery loading ---

void GameController::local_loadPlanetScenery() {
    // The level of this planet is there already.
    if (sceneryLevel && sceneryLevel->planetIndex == sceneryPlanet) return;
    // The old scenery goes.
    const double t0 = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
    unloadScenery();
    // Planets without a level end here.
    if (sceneryPlanet < 0 || sceneryPlanet >= PlanetData::NUM_PLANETS) return;
    const std::wstring path = planetData.getLevelFile(sceneryPlanet);
    if (path.empty()) return;
    // The level, read as outside input: a bad one leaves the planet without scenery.
    std::wstring reason;
    EditorLevel* level = LevelFile::load(path, &reason);
    if (!level) {
        NetRole::consoleLine(L"local_loadPlanetScenery",
                             formatString(L"Level %s not loaded: %s.", path.c_str(), reason.c_str()));
        return;
    }
    level->planetIndex = sceneryPlanet;
    takeSceneryLevel(level);
    // The time it took.
    const double t1 = OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : OQA->getFrameTime();
    NetRole::consoleLine(L"local_loadPlanetScenery", formatString(L"Level loaded in %.1lf msec.", (t1 - t0) * 1000.0));
}

void GameController::takeSceneryLevel(EditorLevel* level) {
    sceneryLevel = level;
    // The layers into the play field, rear ones behind the play, front ones over it.
    static constexpr PlayLayer targets[EditorLevel::NUM_LAYERS] = {LAYER_SCENERY1, LAYER_SCENERY2, LAYER_SCENERY3,
                                                                   LAYER_SCENERY4};
    for (int i = 0; i < EditorLevel::NUM_LAYERS; ++i) {
        ContextParallaxLayer* layer = level->layers[i].get();
        OqaBase* target = layers[targets[i]].get();
        if (!layer) continue;
        level->unlinkChild(layer);
        if (target)
            target->appendChild(layer);
        else
            delete layer;
    }
}

void GameController::unloadScenery() {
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
        OqaBase* object = layers[layer].get();
        if (!object) continue;
        if (!bClient) {
            object->destroyChildren();
            continue;
        }
        while (OqaBase* child = lastOwnChild(object)) child->requestDelete();
    }
    delete sceneryLevel;
    sceneryLevel = nullptr;
}


void GameController::onStateTimeout() {
    setState(state);
    onStateChange();
}

void GameController::gotoState(int32_t newState, double delay) { OqaBase::gotoState(newState, delay); }

void GameController::local_setWave(int32_t index) {
    waveIndex = std::clamp(index, 0, MAX_WAVE_INDEX);
    int32_t p = 0;
    int32_t r = waveIndex;
    while (r >= planetData.getNumWaves()) {
        r -= planetData.getNumWaves();
        ++p;
    }
    planet = p;
    OQA_ASSERT(planet<=PlanetData::NUM_PLANETS);
    waveInPlanet = r;
    waveProgress = std::clamp(static_cast<float>(waveIndex) / static_cast<float>(NUM_CAMPAIGN_WAVES - 1), 0.0f, 1.0f);
    planetProgress = std::clamp(static_cast<float>(planet) / static_cast<float>(NUMPLANETS - 1), 0.0f, 1.0f);

    // Games on this computer open the chapter they reach.
    ProfileData* profile = Global::currentProfile();
    if (profile && isOneMachineGame(currentGameType()) &&
        planet <= PlanetData::NUM_PLANETS - 1 && planet > profile->highestPlanet)
        profile->highestPlanet = planet;
}

void GameController::local_playMusic(int32_t music) {
    // A host's number outside the table is dropped, not fatal.
    if (music < 0 || music > 8) {
        OQA_LOG(L"GameController: unknown music %d dropped.", music);
        return;
    }
    musicNumber = music;
    clientOnly([&] {
        const NetRole* role = NetRole::getCurrent();
        if (!GLOBAL || !GLOBAL->config.bPlanetMusic || (role && role->bSecondaryClient)) return;
        if (!OQA->pAudio) return;
        if (music < 0 || music > 8) return;
        OQA->pAudio->playMusic(planetData.musicEnum2SoundStream(music));
    });
}

void GameController::setSceneryPlanet() {
    sceneryPlanet = planet;
    loadPlanetScenery();
    if (ContextBackground* background = contextBackground.get()) {
        background->setStarfieldStyle(planetData.getStarfieldStyle(sceneryPlanet));
        SetSceneryTypeRPC::send(background, planetData.getSceneryType(sceneryPlanet));
    }
}

void GameController::resumeSavedGame() {
    bResumed = true;
    zoom = 1.0f;
    sceneryPlanet = planet;
    gotoState(GC_RESET, 0);
    gotoState(GC_CHAPTERBANNER, 0.25);
}

void GameController::getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const {
    const float w = static_cast<float>(screenWidth() / 2);
    const float h = static_cast<float>(screenHeight() / 2);
    *left = -w * zoom;
    *top = h * zoom;
    *right = w * zoom;
    *bottom = -h * zoom;
}

float GameController::getWorldScale() const {
    const ContextBlender* playfield = contextPlayfield.get();
    const float z = playfield && playfield->pCamera ? playfield->pCamera->eye.z : 0.0f;
    const int half = screenWidth() / 2;
    if (half == 0) return 0.0f;
    return z / -static_cast<float>(half) / viewFactor;
}

float GameController::getGroundLevel() const { return visibleRect[3] + (getWorldScale() + 1.0f) * 25.0f * 0.5f; }

float GameController::getScrollSpeedFactor() const {
    const ContextBackground* background = contextBackground.get();
    return background && background->sceneryKind == PlanetData::SCENERY_WATER ? 0.5f : 1.0f;
}

void GameController::clampToShipRect(Vector* point) const {
    point->x = std::min(std::max(point->x, shipRect[0]), shipRect[2]);
    point->y = std::min(std::max(point->y, shipRect[3]), shipRect[1]);
}

bool GameController::isProgressIndicatorShown() const {
    const Wave* wave = currentWave.get();
    return state == GC_PLAY && awards.waveStats.enemyHitPointsSpawned.get() > 0 &&
           ((wave && wave->bBossWave) || unlockables[UNLOCKABLEPROGRESSINDICATOR]);
}

void GameController::placeCameras() {
    const float w = static_cast<float>(screenWidth());
    if (ContextBackground* background = contextBackground.get()) {
        const int kind = background->sceneryKind;
        const float factor = kind == 0 || kind == 1 ? (zoom - 1.0f) * 0.5f + 1.0f : 1.0f;
        if (Camera* camera = background->pCamera) camera->eye = Vector(0.0f, 0.0f, w * factor * -0.5f);
    }
    if (ContextBlender* playfield = contextPlayfield.get())
        if (Camera* camera = playfield->pCamera) camera->eye = Vector(0.0f, 0.0f, w * zoom * -0.5f);
}

void GameController::netPostReplicate() {
    placeCameras();
    clientOnly([&] {
        local_playMusic(musicNumber);
        if (ContextBackground* background = contextBackground.get()) {
            background->local_setStarfieldStyle(planetData.getStarfieldStyle(sceneryPlanet));
            background->local_setSceneryType(planetData.getSceneryType(sceneryPlanet));
        }
        local_loadPlanetScenery();
    });
}

void GameController::netSerializeState(Packet& packet) {
    // Children and state.
    OqaBase::netSerializeState(packet);
    serializeState(packet);

    // The references; the layers in drawing order, except that the enemy
    // bullets, the collectibles and the back effects go reversed.
    doObjectRef(packet, contextBackground);
    doObjectRef(packet, contextForeground);
    doObjectRef(packet, contextPlayfield);
    doObjectRef(packet, contextHud);
    doObjectRef(packet, deferredEnemies);
    static constexpr PlayLayer wireOrder[NUM_LAYERS] = {
        LAYER_SCENERY1,     LAYER_SCENERY2,   LAYER_LEVEL_HELPERS,  LAYER_ENEMY_BULLETS,
        LAYER_COLLECTIBLES, LAYER_EFFECTS_BACK, LAYER_WAVE_HELPERS, LAYER_ENEMIES,
        LAYER_PLAYER_BULLETS, LAYER_EFFECTS_MIDDLE, LAYER_SPARE,  LAYER_SATELLITES,
        LAYER_SHIPS,        LAYER_EFFECTS_FRONT, LAYER_SCENERY3,    LAYER_SCENERY4,
    };
    for (PlayLayer layer : wireOrder) doObjectRef(packet, layers[layer]);
    doObjectRef(packet, heldObject);
    doObjectRef(packet, currentWave);

    // The values.
    packet.doFloat(&zoom);
    scrollDirection.serialize(packet);
    for (int i = 0; i < NUM_UNLOCKABLES; i++) {
        packet.doBool(&unlockables[i]);
        packet.doBool(&missionUnlockables[i]);
    }
    packet.doBool(&bReserved);
    packet.doBool(&bResumed);
    packet.doInt(&waveIndex);
    packet.doInt(&planet);
    packet.doInt(&waveInPlanet);
    packet.doInt(&difficulty);
    packet.doFloat(&waveProgress);
    packet.doFloat(&planetProgress);
    packet.doInt(&musicNumber);
    packet.doInt(&uncountedGame);
    int32_t hitPointsSpawned = awards.waveStats.enemyHitPointsSpawned.get();
    int32_t damageDealt = awards.waveStats.enemyDamageDealt.get();
    packet.doInt(&hitPointsSpawned);
    packet.doInt(&damageDealt);
    packet.doInt(&sceneryPlanet);
    cameraRail.serialize(packet);
    if (packet.bWriting) return;
    awards.waveStats.enemyHitPointsSpawned.set(hitPointsSpawned);
    awards.waveStats.enemyDamageDealt.set(damageDealt);

    // A host's values index tables: out of range is malformed. The zoom and
    // the rail speeds are full floats, which the packet refuses when not
    // finite.
    const bool bValid = inRange(difficulty, 0, 2) && inRange(waveIndex, 0, MAX_WAVE_INDEX) &&
                        inRange(planet, 0, PlanetData::NUM_PLANETS) && inRange(waveInPlanet, 0, 9) &&
                        inRange(sceneryPlanet, 0, PlanetData::NUM_PLANETS - 1) && inRange(musicNumber, 0, 8) &&
                        cameraRail.hasFiniteDistances();
    if (!bValid && !packet.hasError()) {
        packet.setError(L"game controller state out of range");
        difficulty = std::clamp(difficulty, 0, 2);
        waveIndex = std::clamp(waveIndex, 0, MAX_WAVE_INDEX);
        planet = std::clamp(planet, 0, static_cast<int32_t>(PlanetData::NUM_PLANETS));
        waveInPlanet = std::clamp(waveInPlanet, 0, 9);
        sceneryPlanet = std::clamp(sceneryPlanet, 0, PlanetData::NUM_PLANETS - 1);
        musicNumber = std::clamp(musicNumber, 0, 8);
    }
}

void GameController::serializeSavegame(int kind, Packet& packet) {
    packet.doInt(&waveIndex);
    packet.doInt(&planet);
    packet.doInt(&waveInPlanet);
    packet.doInt(&difficulty);
    packet.doFloat(&waveProgress);
    packet.doFloat(&planetProgress);
    packet.doInt(&uncountedGame);
    for (bool& flag : missionUnlockables) packet.doBool(&flag);
    awards.serializeSavegame(kind, packet);
}

std::wstring GameController::checkSavegame(int kind, LocalPacket& packet) {
    // The controller's half, then the player's with a ship of its own. A
    //    check leaves the role's UID counter as it was.
    NetRole* role = NetRole::getCurrent();
    const int32_t nextUID = role ? role->nextObjectUID : 0;
    GameController scratch;
    scratch.serializeSavegame(kind, packet);
    PlayerInfo player;
    auto* ship = new PlayerObject();
    player.pPlayerObject.set(ship);
    player.appendChild(ship);
    player.serializeSavegame(kind, packet);
    if (role) role->nextObjectUID = nextUID;
    // Every byte read, and a campaign position the game can start from.
    if (packet.hasError()) return packet.getErrorReason() ? packet.getErrorReason() : L"malformed";
    if (packet.remaining() != 0) return formatString(L"%d bytes past the end", packet.remaining());
    const bool bInRange = scratch.difficulty >= 0 && scratch.difficulty <= 2 && scratch.waveIndex >= 0 &&
                          scratch.waveIndex <= 120 && scratch.planet >= 0 && scratch.planet <= 11 &&
                          scratch.waveInPlanet >= 0 && scratch.waveInPlanet <= 9;
    if (!bInRange) return L"campaign position or difficulty out of range";
    return std::wstring();
}

namespace {
// Saved games are checked whole before one is resumed.
[[maybe_unused]] const bool savegameCheckInstalled = [] {
    ProfileData::checkSavegamePayload = &GameController::checkSavegame;
    return true;
}();
}  // namespace

// --- Enemy counters ----------------------------------------------------------------

void GameController::updateEnemyCounters(double delta) {
    if (blockingEnemies == 0)
        timeWithoutBlockers += delta;
    else
        timeWithoutBlockers = 0.0;
    blockingEnemies = 0;
    leavingEnemies = 0;
}

void GameController::tickContents(double time_, double delta_) {
    // Rectangles and the enemy counters of the last frame.
    updateRectangles();
    updateEnemyCounters(delta_);
    // The wave ticks only in play.
    if (state == GC_PLAY)
        if (Wave* wave = currentWave.get()) wave->tick(time_, delta_);
    // The far-view key; on the server the waiting enemies come in, no player
    // left ends the game, and the play time runs.
    tickFarViewKey();
    serverOnly([&] {
        admitDeferredEnemies();
        if ((state == GC_PLAY || state == GC_WAVEEND || state == GC_PLANETVICTORY) && isEveryPlayerOut())
            gotoState(GC_GAMEOVER, 0);
        awards.waveStats.playTime += delta_;
    });
    // The scroll direction, the state timer and the children.
    scrollDirection.tick(time_, delta_);
    Context::tickContents(time_, delta_);
    // The camera rail; circles of deleted objects leave the lists.
    if (sceneryLevel) cameraRail.tick(delta_);
    purgeCircleEntries(&enemyCircles);
    purgeCircleEntries(&playerCircles);
    // The server ends the wave; the scenery level ticks.
    serverOnly([&] {
        if (state == GC_PLAY) testWaveEnd();
    });
    if (sceneryLevel) sceneryLevel->tick(time_, delta_);
}

// --- Drawing ---

namespace {

// Debug-draws the circles of the live entries whose circle still exists.
void renderCircles(const OqaBase& entries) {
    for (BasicLink* link = entries.firstChild; link; link = link->next) {
        if (!isLive(link)) continue;
        CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
        if (CollisionCircle* circle = entry ? entry->circle.get() : nullptr) circle->renderDebug();
    }
}

// The statistics table: the wave's labelled values at x = 0, the planet's
// at -50 and the game's at -100, one row per 10 units downwards.
void renderStatistics(FontQuad* font, const Stats& wave, const Stats& planet, const Stats& game) {
    struct Row {
        const wchar_t* format;
        const Counter Stats::* counter;
    };
    static const Row rows[] = {
        {L"score: %d", &Stats::score},
        {L"shotsFired: %d", &Stats::shotsFired},
        {L"shotsImpacted: %d", &Stats::shotsImpacted},
        {L"missilesUsed: %d", &Stats::missilesUsed},
        {L"livesLost: %d", &Stats::livesLost},
        {L"powerupsSpawned: %d", &Stats::powerupsSpawned},
        {L"powerupsCollected: %d", &Stats::powerupsCollected},
        {L"foodSpawned: %d", &Stats::foodSpawned},
        {L"foodCollected: %d", &Stats::foodCollected},
        {L"coinsSpawned: %d", &Stats::coinsSpawned},
        {L"coinsCollected: %d", &Stats::coinsCollected},
        {L"keysAvailable: %d", &Stats::keysAvailable},
        {L"keysSpawned: %d", &Stats::keysSpawned},
        {L"keysCollected: %d", &Stats::keysCollected},
        {L"enemiesSpawned: %d", &Stats::enemiesSpawned},
        {L"enemiesKilled: %d", &Stats::enemiesKilled},
        {L"largestMultikill: %d", &Stats::largestMultikill},
        {L"wavesFlown: %d", &Stats::wavesFlown},
        {L"satelliteShotsFired: %d", &Stats::satelliteShotsFired},
    };
    float y = 0.0f;
    for (const Row& row : rows) {
        font->drawText(0xFFFFFFFFu, 0, formatString(row.format, (wave.*row.counter).get()), Vector(0.0f, y, 0.0f));
        font->drawText(0xFFFFFFFFu, 0, formatString(L"%d", (planet.*row.counter).get()), Vector(-50.0f, y, 0.0f));
        font->drawText(0xFFFFFFFFu, 0, formatString(L"%d", (game.*row.counter).get()), Vector(-100.0f, y, 0.0f));
        y -= 10.0f;
    }
}

}  // namespace

void GameController::renderContents() {
    // The second local player's window shows only its HUD.
    const NetRole* role = THEROLE;
    if (role && role->gameType == GAME_LOCAL_TWO_PLAYERS && role->bSecondaryClient) {
        if (ContextHud* hud = contextHud.get()) hud->renderContext();
        return;
    }

    // The children; the rest only under the debug flag.
    Context::renderContents();
    if (!(OQA->debugLevel & DEBUG_GAME_HELPERS)) return;

    // The level's editor objects, the screen centre and the rail values.
    if (sceneryLevel) {
        sceneryLevel->renderContext();
        if (ResourceManager* resources = OQA->pResourceManager) {
            Renderable crosshair;
            crosshair.pSkin = static_cast<Skin*>(resources->find(L"crosshair:0", true));
            crosshair.updateVisuals();
            crosshair.render();
            crosshair.pSkin = nullptr;
        }
        if (GLOBAL && GLOBAL->fontSmall)
            GLOBAL->fontSmall->drawText(0xFFFFFFFFu, 0,
                                        formatString(L"camera speed: %.1f, accel: %.1f",
                                                     static_cast<double>(cameraRail.speed),
                                                     static_cast<double>(cameraRail.acceleration)),
                                        Vector(0.0f, 0.0f, 0.0f));
    }

    // The collision circles in the play field's view.
    Camera* playfieldCamera = contextPlayfield ? contextPlayfield->pCamera : nullptr;
    if (playfieldCamera) playfieldCamera->render();
    renderCircles(enemyCircles);
    renderCircles(playerCircles);

    // The statistics, on the server only.
    serverOnly([&] {
        if (GLOBAL && GLOBAL->fontTiny)
            renderStatistics(GLOBAL->fontTiny, awards.waveStats, awards.planetStats, awards.gameStats);
    });

    // The screen at the current zoom and the four rectangles.
    if (playfieldCamera) playfieldCamera->render();
    const float hw = static_cast<float>(screenWidth() / 2);
    const float hh = static_cast<float>(screenHeight() / 2);
    Rect(-hw * zoom, hh * zoom, hw * zoom, -hh * zoom).drawOutline(0xFF00FF00u);
    Rect(visibleRect[0], visibleRect[1], visibleRect[2], visibleRect[3]).drawOutline(0xFFFF00FFu);
    Rect(shipRect[0], shipRect[1], shipRect[2], shipRect[3]).drawOutline(0x80FF00FFu);
    Rect(shipRectOuter[0], shipRectOuter[1], shipRectOuter[2], shipRectOuter[3]).drawOutline(0x40FF00FFu);
    Rect(visibleRectWide[0], visibleRectWide[1], visibleRectWide[2], visibleRectWide[3]).drawOutline(0x80FF00FFu);

    // The ground band.
    Rect(visibleRect[0], getGroundLevel(), visibleRect[2], visibleRect[3]).drawFilled(0x400000FFu);
}

// --- Remote operations ------------------------------------------------------------

void GameController::damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                      const Vector& position) {
    GameControllerDamageAllEnemiesRPC::send(this, attacker, amount, typeMask, Vector(position.x, position.y));
}

void GameController::local_damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                            Vector position) {
    serverOnly([&] {
        OQA_ASSERT(THEROLE->isServer());
        // Adjacent circles of one owner take one hit between them.
        GameObject* previousOwner = nullptr;
        for (BasicLink* link = enemyCircles.firstChild; link;) {
            BasicLink* following = link->next;
            CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
            link = following;
            if (!entry || !isLive(entry)) continue;
            CollisionCircle* circle = entry->circle.get();
            if (!circle || !circle->bEnabled || !circle->bOnScreen) continue;
            GameObject* owner = circle->pOwner.get();
            if (!owner || owner->bIntangible) continue;
            if (owner != previousOwner && !circle->bPassive)
                CircleBroadcastDamageRPC::send(circle, attacker, amount, static_cast<int32_t>(typeMask), true,
                                               position);
            previousOwner = owner;
        }
    });
}

void GameController::local_stopMusic(float seconds) {
    clientOnly([&] {
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, seconds);
    });
    musicNumber = 0;
}

void GameController::local_discardHeldObject() {
    deleteOwned(heldObject, OWNED_OUTSIDE_TREE);
}

void GameController::local_resetLevelTriggers() {
    if (sceneryLevel) sceneryLevel->resetTriggers();
}

void GameController::local_shakeCamera(float strength, float seconds) {
    clientOnly([&] {
        for (Context* context : {static_cast<Context*>(contextBackground.get()),
                                 static_cast<Context*>(contextPlayfield.get())})
            if (auto* camera = context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr)
                camera->shake(strength, seconds);
    });
}

void GameController::local_setZoom(float newZoom, float speed) {
    zoom = newZoom;
    const float w = static_cast<float>(screenWidth());
    const ContextBackground* background = contextBackground.get();
    const float factor = background ? background->getZoomDepthFactor(newZoom) : 1.0f;
    auto queueMove = [speed](Context* context, float depth) {
        auto* camera = context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr;
        if (!camera) return;
        auto* move = new CameraMove(0.0f, 0.0f, depth);
        move->duration = 1.0 / static_cast<double>(speed);
        camera->addChild(move);
    };
    queueMove(contextBackground.get(), -0.5f * w * factor);
    queueMove(contextPlayfield.get(), -0.5f * w * newZoom);
}

void GameController::local_setScrollDirection(float angle, float speed) {
    scrollDirection.speed = speed;
    scrollDirection.setTarget(angle);
    if (ContextBackground* background = contextBackground.get()) SetScrollDirectionRPC::send(background, angle);
}

void GameController::local_addEnemyDeferred(GameObject* object) {
    OqaBase* holder = deferredEnemies.get();
    if (!object || !holder) return;
    holder->addChild(object);
    GameObjectSetIntangibleRPC::send(object, true);
}

// --- Game flow ---------------------------------------------------------------------

bool GameController::isWaveInCampaign() const {
    // The table has 120 cells; a negative index is outside too.
    if (CampaignTable::cellAt(waveIndex)) return true;
    if (RemoteCallRole::refuseFromPeer(L"Unknown wave.")) return false;
    OQA_FATAL(L"Unknown wave.");
}

Wave* GameController::createWaveObject() {
    if (!isWaveInCampaign()) return nullptr;
    const CampaignTable::Cell* cell = CampaignTable::cellAt(waveIndex);
    // The cell's class, constructed with no arguments.
    RuntimeClass* cls = CampaignTable::classOf(*cell);
    OQA_ASSERT(cls->isDerivedFrom(&Wave::classRecord));
    Wave* wave = static_cast<Wave*>(static_cast<BasicLink*>(cls->createObject()));
    // Registered, its variant set, then the post-replication calls.
    const int32_t cellVariant = cell->variant;
    return createInOrder(wave, nullptr, [&](Wave* w) { WaveSetVariantRPC::send(w, cellVariant); });
}

namespace {

std::wstring languageText(int32_t id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

std::wstring keyName(int32_t code) {
    return OQA->pInput ? OQA->pInput->getKeyName(code) : std::wstring();
}

int inputMode() { return OQA->pInput ? OQA->pInput->inputMode : 0; }

// Clients only: a sound or a stream of the program's data (a missing one is fatal).
void playDataSound(const wchar_t* name) {
    clientOnly([&] {
        if (OQA->pResourceManager) playSound(static_cast<Sound*>(OQA->pResourceManager->find(name, true)), 1.0f);
    });
}

void playDataStream(const wchar_t* name) {
    clientOnly([&] {
        if (OQA->pResourceManager) playStream(static_cast<SoundStream*>(OQA->pResourceManager->find(name, true)));
    });
}

}  // namespace

PlayerInfo* GameController::soloPlayerInfo() {
    GameRoot* root = GameRoot::getCurrent();
    if (!root || currentGameType() != GAME_LOCAL || root->countPlayers() != 1) return nullptr;
    return root->findSoloPlayerInfo();
}

double GameController::sceneryDelay(double withLevel, double without) const {
    return sceneryLevel ? withLevel : without;
}

std::vector<PlayerInfo*> GameController::livePlayers() const {
    std::vector<PlayerInfo*> players;
    const GameRoot* root = GameRoot::getCurrent();
    OqaBase* list = root ? root->getPlayerList() : nullptr;
    if (!list) return players;
    for (BasicLink* link = list->firstChild; link; link = link->next) {
        auto* info = dynamic_cast<PlayerInfo*>(static_cast<OqaBase*>(link));
        if (info && isLive(info)) players.push_back(info);
    }
    return players;
}

void GameController::local_onStateChange() {
    switch (state) {
        case GC_START:
            gotoState(GC_PLANETSTART, 0.001);
            break;
        case GC_PLANETSTART:
            enterPlanetStart();
            break;
        case GC_FIRSTPLANETTIPS:
            enterFirstPlanetTips();
            break;
        case GC_CHAPTERBANNER:
            enterChapterBanner();
            break;
        case GC_WAVESETUP:
            enterWaveSetup();
            break;
        case GC_WAVECREATE:
            enterWaveCreation();
            break;
        case GC_WAVEEND:
            enterWaveEnd();
            break;
        case GC_SAVEPROGRESS:
            enterSaveProgress();
            break;
        case GC_PLANETVICTORY:
            enterPlanetVictory();
            break;
        case GC_PLANETEND:
            enterPlanetEnd();
            break;
        case GC_PLANETTRANSITION:
            fadeInMenuStarfield();
            gotoState(GC_PLANETSTART, 2.0);
            break;
        case GC_GAMEOVER:
            enterGameOver();
            break;
        case GC_GAMEOVERBANNER:
            enterGameOverBanner();
            break;
        case GC_FINALVICTORY:
            enterFinalVictory();
            break;
        case GC_ENDINGSTORY:
            showStory(13);
            gotoState(GC_END, 0.001);
            break;
        case GC_GAMEOVERTRANSITION:
            fadeInMenuStarfield();
            gotoState(GC_END, 2.0);
            break;
        case GC_END:
            if (NetRole* role = NetRole::getCurrent()) role->exitReason = NetRole::EXIT_GAMEOVER;
            break;
        default:
            // GC_RESET and GC_PLAY have no entry actions.
            break;
    }
}

void GameController::showStory(int32_t story) {
    auto* stack = createInOrder(new OverlayStack(), nullptr, [&](OverlayStack* s) { s->setStory(story); });
    if (!stack) return;
    if (GameRoot* root = GameRoot::getCurrent()) root->showOverlay(stack);
}

void GameController::fadeInMenuStarfield() {
    clientOnly([] {
        if (GLOBAL && GLOBAL->pContextManager)
            if (RingTransition* transition = GLOBAL->pContextManager->pTransition) transition->targetCoverage = 1.0f;
    });
}

void GameController::enterPlanetStart() {
    // The planet's story; the controller stands still while it plays.
    showStory(planet < PlanetData::NUM_PLANETS ? planet + 1 : 0);
    // A clean start: no held object, no player bullets, the default zoom and direction.
    GameControllerDiscardHeldObjectRPC::send(this);
    if (OqaBase* bullets = layers[LAYER_PLAYER_BULLETS].get()) bullets->deleteChildren();
    GameControllerSetZoomRPC::send(this, 1.0f, 0.25f);
    GameControllerSetScrollDirectionRPC::send(this, HALF_PI, 0.25f);
    // The rail restarts; bRailStopping keeps its value.
    cameraRail.restart();
    // The planet's scenery; on a rail the camera rewinds and the ships are safe a while.
    setSceneryPlanet();
    if (sceneryLevel) {
        cameraRail.rewind(waveInPlanet, 8.0);
        if (sceneryLevel)
            for (PlayerInfo* player : livePlayers())
                if (PlayerObject* ship = player->pPlayerObject.get())
                    PlayerObjectGiveInvulnerabilityRPC::send(ship, 3.0);
    }
    gotoState(GC_FIRSTPLANETTIPS, 1.0);
}

void GameController::enterFirstPlanetTips() {
    if (ContextBackground* background = contextBackground.get()) SetScrollSpeedRPC::send(background, 25.0f, false);
    if (planet == 0) {
        const int type = currentGameType();
        const GameConfiguration* config = GLOBAL ? &GLOBAL->config : nullptr;
        if ((type == GAME_LAN || type == GAME_INTERNET) && config) {
            const std::wstring tip = formatString(languageText(TEXT_TIPCHAT).c_str(), keyName(config->chatKey).c_str());
            messages.setMessage(9, 0, tip, 4.0f);
        }
        if (type == GAME_LOCAL && config && config->bTutorialHints) {
            if (inputMode() == 1) {
                const auto key = [&](int action) { return keyName(config->keyBindings[action][0]); };
                const std::wstring tip = formatString(
                    languageText(TEXT_TIPFLYAROUND).c_str(), key(GameConfiguration::KEY_UP).c_str(),
                    key(GameConfiguration::KEY_DOWN).c_str(), key(GameConfiguration::KEY_LEFT).c_str(),
                    key(GameConfiguration::KEY_RIGHT).c_str());
                messages.showTip(0, tip, 3.0f);
            } else if (inputMode() == 2) {
                messages.showTip(TEXT_ENUMFIRINGMETHOD0DESC + std::clamp(config->touchFiringMethod, 0, 3),
                                 std::wstring(), 5.0f);
            }
        }
    }
    // The ship arrived through hyperspace.
    if (planet > 0 && planet <= PlanetData::NUM_PLANETS && planetData.enterHyperspace(planet - 1))
        playDataSound(L"hyperspaceEngineStop");
    gotoState(GC_CHAPTERBANNER, 3.0);
}

void GameController::enterChapterBanner() {
    setSceneryPlanet();
    if (sceneryLevel) cameraRail.rewind(waveInPlanet, 4.0);
    messages.setMessage(1, 0, formatString(languageText(TEXT_CHAPTERX).c_str(), planet + 1), 3.0f);
    messages.setMessage(2, 0, languageText(TEXT_PLANETNAME0 + planet), 3.0f);
    if (planet == 3 || planet == 5 || planet == 7) messages.setMessage(3, TEXT_ARTIFACTMISSION, std::wstring(), 3.0f);
    if (planet == 3) messages.showTip(TEXT_TIPAVOIDTERRAIN, std::wstring(), 10.0f);
    int32_t music = planetData.getPlanetMusic(planet);
    if (planet == 7 && waveInPlanet == 0) music = 8;
    playMusic(music);
    const GameConfiguration* config = GLOBAL ? &GLOBAL->config : nullptr;
    if (planet == 0 && currentGameType() == GAME_LOCAL && config && config->bTutorialHints && !bResumed &&
        inputMode() == 1) {
        const int32_t button = config->mouseButtons[0];
        const std::wstring tip =
            formatString(languageText(TEXT_TIPFIRE).c_str(), languageText(TEXT_ENUMCONTROLSMOUSEBUTTON0 + button).c_str(),
                         keyName(config->keyBindings[GameConfiguration::KEY_FIRE][0]).c_str());
        messages.showTip(0, tip, 3.0f);
    }
    gotoState(GC_WAVESETUP, 4.0);
}

void GameController::enterWaveSetup() {
    // A host's wave outside the campaign ends this client's game.
    if (!isWaveInCampaign()) return;
    // The planet's scenery, and a new crash recording on clients.
    setSceneryPlanet();
    clientOnly([&] { bRestartTrafficRecording = true; });
    // The new wave and its intro.
    deleteOwned(currentWave, OWNED_OUTSIDE_TREE);
    Wave* wave = createWaveObject();
    currentWave.set(wave);
    if (!wave) return;
    WaveShowIntroRPC::send(wave);
    // The wave's view, speed and music.
    if (!sceneryLevel) {
        GameControllerSetScrollDirectionRPC::send(this, wave->scrollAngle, 1.0f / 3.0f);
        GameControllerSetZoomRPC::send(this, wave->zoom, 1.0f / 3.0f);
    }
    if (ContextBackground* background = contextBackground.get())
        SetScrollSpeedRPC::send(background, wave->starfieldSpeed, false);
    if (wave->music != 0) playMusic(wave->music);
    // Weapon top-up: (planet + 1) / 2, three more for a boss.
    const int32_t need = (planet + 1) / 2 + (wave->bBossWave ? 3 : 0);
    for (PlayerInfo* player : livePlayers()) {
        const PlayerObject* ship = player->pPlayerObject.get();
        const Weapon* weapon = ship ? ship->primaryWeapon.get() : nullptr;
        const int32_t level = weapon ? weapon->powerLevel : 0;
        if (level >= need) continue;
        for (int32_t i = level; i < need; i++) drops.dropPowerup(player);
        PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_CHARITY, 0);
    }
    // The wave is created at once on a rail, else after the intro.
    if (sceneryLevel) {
        cameraRail.rewind(waveInPlanet, 0.0);
        gotoState(GC_WAVECREATE, 0.001);
    } else {
        gotoState(GC_WAVECREATE, 3.0);
    }
}

void GameController::enterWaveCreation() {
    timeWithoutBlockers = 0;
    Wave* wave = currentWave.get();
    if (wave) {
        WaveCreateWaveRPC::send(wave);
        if (wave->bBossWave) messages.soloPlayerSay(TEXT_BUBBLEBOSSQUIPA0 + planet, std::wstring(), 5.0);
    }
    gotoState(GC_PLAY, 0.1);
}

void GameController::enterWaveEnd() {
    // The layers empty; a clean sweep pays.
    Wave* wave = currentWave.get();
    if (wave) {
        WaveEndWaveRPC::send(wave);
        if (wave->bCleanSweep && !wave->bCleanSweepLost &&
            awards.waveStats.enemiesSpawned.get() == awards.waveStats.enemiesKilled.get())
            for (PlayerInfo* player : livePlayers())
                PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_CLEANSWEEP,
                                             awards.waveStats.enemiesKilled.get());
    }
    // The wave counts as flown; the next one is set.
    awards.waveStats.wavesFlown.add(1);
    setWave(waveIndex + 1);
    NetRole::consoleLine(L"local_onStateChange", formatString(L"Wave is now %d", waveIndex));
    // What follows: past the last planet the lives and missiles pay; a
    // finished planet is celebrated first; otherwise the progress is saved.
    if (planet == PlanetData::NUM_PLANETS) {
        for (PlayerInfo* player : livePlayers()) {
            PlayerInfoAddScoreRPC::send(player, player->lives * 25000);
            PlayerInfoAddScoreRPC::send(player, player->missiles * 10000);
        }
        GameControllerStopMusicRPC::send(this, 2.0f);
        gotoState(GC_SAVEPROGRESS, 3.0);
    } else if (waveInPlanet == 9) {
        GameControllerStopMusicRPC::send(this, 2.0f);
        gotoState(GC_SAVEPROGRESS, sceneryDelay(0.001, 3.0));
    } else if (waveInPlanet == 0) {
        GameControllerStopMusicRPC::send(this, 2.0f);
        gotoState(GC_PLANETVICTORY, 3.0);
    } else {
        gotoState(GC_SAVEPROGRESS, sceneryDelay(0.001, 1.5));
    }
}

void GameController::saveProgress(int kind) {
    ProfileData* profile = Global::currentProfile();
    if (kind == ProfileData::SAVEGAME_WAVE)
        NetRole::consoleLine(L"local_onStateChange", formatString(L"Saving progress: WAVE (%d)", waveIndex));
    else
        NetRole::consoleLine(L"local_onStateChange", formatString(L"Saving progress: PLANET (%d)", planet));
    LocalPacket packet;
    serializeSavegame(kind, packet);
    if (PlayerInfo* solo = soloPlayerInfo()) solo->serializeSavegame(kind, packet);
    if (profile) profile->saveGame(kind, packet);
}

void GameController::enterSaveProgress() {
    const bool bPlanetDone = waveInPlanet == 0;
    const bool bCampaignDone = planet == PlanetData::NUM_PLANETS;
    // The statistics move up, the medals, the tallies to the clients.
    awards.closeWave(bPlanetDone);
    // The end of the campaign saves nothing; else the progress.
    if (bCampaignDone) {
        finalizeGame(true);
    } else {
        serverOnly([&] {
            // A save holds the solo player: once a second one has joined
            // there is none to write, and a save without it would not load.
            if (!soloPlayerInfo()) return;
            saveProgress(ProfileData::SAVEGAME_WAVE);
            if (bPlanetDone) saveProgress(ProfileData::SAVEGAME_PLANET);
        });
    }
    serverOnly([] {
        if (GLOBAL) GLOBAL->saveUserData();
    });
    // The final victory, the next wave, or the planet's end.
    if (bCampaignDone)
        gotoState(GC_FINALVICTORY, 1.0);
    else if (!bPlanetDone)
        gotoState(GC_WAVESETUP, sceneryDelay(0.001, 1.0));
    else
        gotoState(GC_PLANETEND, 1.0);
}

void GameController::enterPlanetVictory() {
    const int32_t p = std::max(planet - 1, 0);
    playDataStream(L"soundMinorWin");
    messages.soloPlayerSay(TEXT_BUBBLEBOSSQUIPB0 + p, std::wstring(), 5.0);
    int32_t reveal = -1;
    switch (p) {
        case 3:
        case 5:
        case 7:
            reveal = (p - 3) / 2;
            messages.setMessage(2, TEXT_ARTIFACTACQUIRED, std::wstring(), 3.0f);
            messages.setMessage(3, TEXT_ARTIFACT0 + reveal, std::wstring(), 3.0f);
            break;
        case 10:
            reveal = 3;
            messages.setMessage(2, TEXT_DEVICEASSEMBLED, std::wstring(), 3.0f);
            break;
        default:
            messages.setMessage(2, TEXT_WAVESYSTEMCLEAR, std::wstring(), 3.0f);
            if (planetData.enterHyperspace(p)) messages.setMessage(3, TEXT_WAVESYSTEMCLEARB, std::wstring(), 3.0f);
            break;
    }
    if (reveal >= 0)
        clientOnly([&] {
            if (Context* foreground = contextForeground.get()) foreground->appendChild(new ArtifactReveal(reveal));
        });
    gotoState(GC_SAVEPROGRESS, 3.0);
}

void GameController::enterPlanetEnd() {
    const int32_t p = std::max(planet - 1, 0);
    const std::wstring tip = planetData.getTipText(p);
    if (!tip.empty()) messages.showTip(0, tip, 5.0f);
    if (!planetData.enterHyperspace(p)) {
        GameControllerSetScrollDirectionRPC::send(this, HALF_PI, 0.25f);
        gotoState(GC_PLANETTRANSITION, 5.0);
        return;
    }
    GameControllerSetZoomRPC::send(this, 1.0f, 0.25f);
    GameControllerSetScrollDirectionRPC::send(this, HALF_PI, 0.25f);
    if (ContextBackground* background = contextBackground.get()) SetScrollSpeedRPC::send(background, 3000.0f, true);
    playDataSound(L"hyperspaceEngine");
    gotoState(GC_PLANETTRANSITION, 7.0);
}

void GameController::enterGameOver() {
    finalizeGame(false);
    GameControllerStopMusicRPC::send(this, 2.0f);
    gotoState(GC_GAMEOVERBANNER, 3.0);
}

void GameController::enterGameOverBanner() {
    messages.setMessage(2, TEXT_GAMEOVER, std::wstring(), 7.0f);
    playDataStream(L"soundGameOver");
    const std::wstring tip = planetData.getGameOverHint(std::min(planet, PlanetData::NUM_PLANETS - 1), waveInPlanet);
    if (!tip.empty()) messages.showTip(0, tip, 5.0f);
    gotoState(GC_GAMEOVERTRANSITION, 10.0);
}

void GameController::enterFinalVictory() {
    playDataStream(L"soundMinorWin");
    messages.soloPlayerSay(TEXT_BUBBLEBOSSQUIPB11, std::wstring(), 5.0);
    messages.setMessage(2, TEXT_WAVEEXCELLENT, std::wstring(), 8.0f);
    gotoState(GC_ENDINGSTORY, 12.0);
}

// --- Tick and end of game ----------------------------------------------------------

namespace {

std::wstring utf8CStringToWide(const char* bytes, size_t capacity) {
    size_t length = 0;
    while (length < capacity && bytes[length] != 0) ++length;
    return utf8ToWide(bytes, length);
}

}  // namespace

void GameController::updateRectangles() {
    const int hw = screenWidth() / 2;
    const int hh = screenHeight() / 2;
    const float s = getWorldScale();
    visibleRect[0] = -static_cast<float>(hw) * s;
    visibleRect[1] = static_cast<float>(hh) * s;
    visibleRect[2] = static_cast<float>(hw) * s;
    visibleRect[3] = -static_cast<float>(hh) * s;
    shipRect[0] = visibleRect[0] + 20.0f * s;
    shipRect[1] = visibleRect[1] - 15.0f * (s + 1.0f);
    shipRect[2] = visibleRect[2] - 20.0f * s;
    shipRect[3] = visibleRect[3] + 25.0f * (s + 1.0f);
    shipRectOuter[0] = shipRect[0] - 5.0f;
    shipRectOuter[1] = shipRect[1] + 5.0f;
    shipRectOuter[2] = shipRect[2] + 5.0f;
    shipRectOuter[3] = shipRect[3] - 5.0f;
    for (int i = 0; i < 4; i++) visibleRectWide[i] = visibleRect[i] * 1.1f;
}

void GameController::finalizeGame(bool bCompleted) {
    // For the console.
    NetRole::consoleLine(L"finalizeGame", L"Finalizing game.");
    // A local game's server.
    serverOnly([&] {
        if (currentGameType() != GAME_LOCAL) return;
        ProfileData* profile = Global::currentProfile();
        awards.closeGame(bCompleted, profile);
        if (!profile) return;
        const std::wstring name = utf8CStringToWide(profile->name, sizeof profile->name);
        const PlayerInfo* solo = soloPlayerInfo();
        const int rank = GLOBAL->config.addHighScore(name, solo ? solo->score : 0, waveIndex + 1, difficulty,
                                                     uncountedGame == 0, profile->productChecksum);
        GLOBAL->highlightedHighScore = rank;
        profile->bSavedGame[ProfileData::SAVEGAME_WAVE] = false;
        if (bCompleted) profile->bSavedGame[ProfileData::SAVEGAME_PLANET] = false;
    });
}

void GameController::tickFarViewKey() {
    const OqaInput* input = OQA->pInput;
    if (OQA->bReleaseMode || !input) return;
    const bool bNow = input->keyState[DIK_F1] != 0;
    const bool bBefore = input->previousKeyState[DIK_F1] != 0;
    if (bNow == bBefore) return;
    viewFactor = bNow ? 2.0f : 1.0f;
    ContextBlender* playfield = contextPlayfield.get();
    if (!playfield || !playfield->pCamera) return;
    auto* move = new CameraMove(0.0f, 0.0f, -0.5f * static_cast<float>(screenWidth()) * viewFactor * zoom);
    move->duration = 0.0;
    playfield->pCamera->appendChild(move);
}

void GameController::admitDeferredEnemies() {
    OqaBase* holder = deferredEnemies.get();
    OqaBase* layer = layers[LAYER_ENEMIES].get();
    if (!holder || !layer) return;
    std::vector<OqaBase*> waiting;
    for (BasicLink* link = holder->firstChild; link; link = link->next) {
        auto* child = static_cast<OqaBase*>(link);
        if (isLive(child)) waiting.push_back(child);
    }
    for (OqaBase* child : waiting) {
        holder->removeChild(child);
        layer->addChild(child);
        if (auto* object = dynamic_cast<GameObject*>(child)) GameObjectSetIntangibleRPC::send(object, false);
    }
}

bool GameController::isEveryPlayerOut() const {
    const GameRoot* root = GameRoot::getCurrent();
    if (!root || root->countPlayers() <= 0) return false;
    for (const PlayerInfo* player : livePlayers())
        if (!player->bGameOver) return false;
    return true;
}

void GameController::purgeCircleEntries(OqaBase* list) {
    BasicLink* link = list->firstChild;
    while (link) {
        auto* entry = static_cast<OqaBase*>(link);
        link = link->next;
        if (isLive(entry))
            if (CollisionCircleEntry* circleEntry = CollisionCircleEntry::from(entry); circleEntry && !circleEntry->circle)
                entry->bDestroyRequested = true;
        if (entry->bDestroyRequested) entry->requestDelete();
    }
}

void GameController::testWaveEnd() {
    Wave* currentWave = this->currentWave.get();
    OQA_ASSERT(currentWave!=NULL);
    const bool bRailHold = sceneryLevel && cameraRail.waveNumber(cameraRail.node) <= waveInPlanet;
    if (currentWave->isFinished() && !bRailHold && !hasDeferredEnemies()) gotoState(GC_WAVEEND, 0);
}
