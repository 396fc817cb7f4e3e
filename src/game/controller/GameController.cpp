#include "game/controller/GameController.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/RecordBytes.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Vector.h"
#include "engine/net/NetRole.h"
#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/framework/PacketPointers.h"
#include "game/hud/ContextHud.h"
#include "game/scenery/ContextBackground.h"
#include "game/session/MyRootObject.h"
#include "game/waves/Wave.h"
#include "platform/ProgramRandom.h"

#undef THEROLE
#define THEROLE (NetRole::getCurrent())

OQA_IMPLEMENT_HASHED_CLASS(GameController, 0xFF6C9F1Eu, OQA_PARENT(Context), OQA_LINK_FACTORY(GameController))
// The records register after the controller's own class.
#include "game/controller/GameControllerRPCs.h"

namespace {

using ConstructRPC = GameControllerConstructRPC;
using OnStateChangeRPC = GameControllerOnStateChangeRPC;
using SetWaveRPC = GameControllerSetWaveRPC;
using PlayMusicRPC = GameControllerPlayMusicRPC;
using LoadPlanetSceneryRPC = GameControllerLoadPlanetSceneryRPC;

constexpr float HALF_PI = 1.5707964f;
constexpr int GAME_LOCAL = 0;
constexpr int GAME_LOCAL_TWO_PLAYERS = 1;
constexpr int STATE_PLAY = 7;

// The creation check of every registration.
#define ASSERT_MAY_REGISTER()                                 \
    do {                                                      \
        OQA_ASSERT(THEROLE!=NULL);                            \
        OQA_ASSERT(THEROLE->bAllowNewObjectRegistations);     \
    } while (0)

ProfileData* currentProfile() {
    return GLOBAL ? &GLOBAL->profiles.profiles[GLOBAL->profiles.currentProfile] : nullptr;
}

int screenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }
int screenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

// A registered object for the controller; on a client whose UID is already
// taken the object is not kept (the role has marked the packet malformed).
template <class T>
T* registered(T* object) {
    if (THEROLE->registerObject(object, 0)) return object;
    delete object;
    return nullptr;
}

bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

GameController* GameController::getCurrent() {
    NetRole* role = NetRole::getCurrent();
    auto* root = role ? dynamic_cast<MyRootObject*>(role->root) : nullptr;
    return root ? root->gameController.get() : nullptr;
}

GameController::GameController() { scrollDirection.setValue(HALF_PI); }

GameController::~GameController() {
    // The registered objects outside the tree go with the controller.
    OqaBase* outside[3] = {heldObject.get(), currentWave.get(), deferredEnemies.get()};
    heldObject.set(nullptr);
    currentWave.set(nullptr);
    deferredEnemies.set(nullptr);
    for (OqaBase* object : outside)
        if (object) object->requestDelete();
    sceneryLevel = nullptr;
    if (OQA && OQA->pAudio) OQA->pAudio->stopAll();
}

OqaBase* GameController::getLayer(int order) const {
    const ObjectRef<OqaBase>* layers[NUM_LAYERS] = {
        &layerScenery1,      &layerScenery2, &layerLevelHelpers, &layerEffectsBack, &layerCollectibles,
        &layerEnemyBullets,  &layerWaveHelpers, &layerEnemies,   &layerPlayerBullets, &layerEffectsMiddle,
        &layerSpare,         &layerSatellites, &layerShips,      &layerEffectsFront, &layerScenery3,
        &layerScenery4,
    };
    return order >= 1 && order <= NUM_LAYERS ? layers[order - 1]->get() : nullptr;
}

void GameController::construct() {
    ConstructRPC call(this);
    call.call();
}

void GameController::onStateChange() {
    OnStateChangeRPC call(this);
    call.call();
}

void GameController::setWave(int32_t index) {
    SetWaveRPC call(this, index);
    call.call();
}

void GameController::playMusic(int32_t music) {
    PlayMusicRPC call(this, music);
    call.call();
}

void GameController::loadPlanetScenery() {
    LoadPlanetSceneryRPC call(this);
    call.call();
}

void GameController::local_construct() {
    // 1. to 3. The profile's difficulty and unlockables.
    const ProfileData* profile = currentProfile();
    difficulty = profile ? std::clamp(profile->difficulty, 0, 2) : 0;
    for (int i = 0; i < NUM_UNLOCKABLES; i++)
        unlockables[i] = missionUnlockables[i] = profile && profile->unlockableOn[i] != 0;
    bReserved = false;

    // 4. and 5. The starting chapter; open space opens zoomed out.
    const int chapter = profile ? profile->startingChapter : 1;
    setWave(chapter * 10 - 10);
    if (planetData.getSceneryType(std::min<int32_t>(planet, PlanetData::NUM_PLANETS - 1)) ==
        PlanetData::SCENERY_OPENSPACE)
        zoom = 3.0f;

    // 6. The contexts, in drawing order.
    auto attach = [this](auto& ref, auto* object) {
        ASSERT_MAY_REGISTER();
        if (!registered(object)) return false;
        ref.set(object);
        addChild(object);
        return true;
    };
    if (!attach(contextBackground, new ContextBackground()) || !attach(contextPlayfield, new ContextBlender()) ||
        !attach(contextForeground, new Context()) || !attach(contextHud, new ContextHud()))
        return;

    // 7. The holder of deferred enemies, outside the tree.
    ASSERT_MAY_REGISTER();
    auto* holder = registered(new OqaBase());
    if (!holder) return;
    deferredEnemies.set(holder);

    // 8. The layers, in drawing order.
    ObjectRef<OqaBase>* layers[NUM_LAYERS] = {
        &layerScenery1,     &layerScenery2,    &layerLevelHelpers, &layerEffectsBack,   &layerCollectibles,
        &layerEnemyBullets, &layerWaveHelpers, &layerEnemies,      &layerPlayerBullets, &layerEffectsMiddle,
        &layerSpare,        &layerSatellites,  &layerShips,        &layerEffectsFront,  &layerScenery3,
        &layerScenery4,
    };
    for (ObjectRef<OqaBase>* layer : layers) {
        ASSERT_MAY_REGISTER();
        auto* object = registered(new OqaBase());
        if (!object) return;
        layer->set(object);
        contextPlayfield->addChild(object);
    }

    // 9. The game flow starts.
    gotoState(1, 0);
}

void GameController::local_onStateChange() {}

void GameController::local_loadPlanetScenery() {}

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
    waveProgress = std::clamp(static_cast<float>(waveIndex) / 119.0f, 0.0f, 1.0f);
    planetProgress = std::clamp(static_cast<float>(planet) / 11.0f, 0.0f, 1.0f);

    // 6. Games on this computer open the chapter they reach.
    const NetRole* role = NetRole::getCurrent();
    const int gameType = role ? role->gameType : GAME_LOCAL;
    ProfileData* profile = currentProfile();
    if (profile && (gameType == GAME_LOCAL || gameType == GAME_LOCAL_TWO_PLAYERS) &&
        planet <= PlanetData::NUM_PLANETS - 1 && planet > profile->highestPlanet)
        profile->highestPlanet = planet;
}

void GameController::local_playMusic(int32_t music) {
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
        background->setSceneryType(planetData.getSceneryType(sceneryPlanet));
    }
}

void GameController::resumeSavedGame() {
    bResumed = true;
    zoom = 1.0f;
    sceneryPlanet = planet;
    gotoState(0, 0);
    gotoState(4, 0.25);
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
    return state == STATE_PLAY && waveStats.pairedA.get() > 0 &&
           ((wave && wave->bBossWave) || unlockables[UNLOCKABLEPROGRESSINDICATOR]);
}

bool GameController::areTipsShown() const {
    const NetRole* role = NetRole::getCurrent();
    return (role ? role->gameType : GAME_LOCAL) == GAME_LOCAL && GLOBAL && GLOBAL->config.bTutorialHints;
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
    // 1. Children and state.
    OqaBase::netSerializeState(packet);
    serializeState(packet);

    // 2. The references; layers 6, 5 and 4 go in that order.
    doObjectRef(packet, contextBackground);
    doObjectRef(packet, contextForeground);
    doObjectRef(packet, contextPlayfield);
    doObjectRef(packet, contextHud);
    doObjectRef(packet, deferredEnemies);
    static constexpr int layerOrder[NUM_LAYERS] = {1, 2, 3, 6, 5, 4, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ObjectRef<OqaBase>* layers[NUM_LAYERS] = {
        &layerScenery1,     &layerScenery2,    &layerLevelHelpers, &layerEffectsBack,   &layerCollectibles,
        &layerEnemyBullets, &layerWaveHelpers, &layerEnemies,      &layerPlayerBullets, &layerEffectsMiddle,
        &layerSpare,        &layerSatellites,  &layerShips,        &layerEffectsFront,  &layerScenery3,
        &layerScenery4,
    };
    for (int order : layerOrder) doObjectRef(packet, *layers[order - 1]);
    doObjectRef(packet, heldObject);
    doObjectRef(packet, currentWave);

    // 3. to 14. The values.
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
    int32_t hitPointsSpawned = waveStats.pairedA.get();
    int32_t damageDealt = waveStats.pairedB.get();
    packet.doInt(&hitPointsSpawned);
    packet.doInt(&damageDealt);
    packet.doInt(&sceneryPlanet);
    packet.doInt(&railNode);
    packet.doHalf(&railSegmentDistance);
    packet.doHalf(&railDistance);
    packet.doFloat(&railSpeed);
    packet.doFloat(&railTargetSpeed);
    packet.doFloat(&railAcceleration);
    packet.doBool(&bRailStopping);
    if (packet.bWriting) return;
    waveStats.pairedA.set(hitPointsSpawned);
    waveStats.pairedB.set(damageDealt);

    // A host's values index tables: out of range is malformed.
    const bool bValid = inRange(difficulty, 0, 2) && inRange(waveIndex, 0, MAX_WAVE_INDEX) &&
                        inRange(planet, 0, PlanetData::NUM_PLANETS) && inRange(waveInPlanet, 0, 9) &&
                        inRange(sceneryPlanet, 0, PlanetData::NUM_PLANETS - 1) && inRange(musicNumber, 0, 8) &&
                        std::isfinite(railSegmentDistance) && std::isfinite(railDistance);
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

    // The tallies as little-endian int32, then the two statistics records.
    uint8_t bytes[NUM_TALLIES * 4];
    for (int32_t* table : {savedTallies, tallies}) {
        RecordBytes record(bytes, sizeof bytes);
        if (packet.bWriting)
            for (int i = 0; i < NUM_TALLIES; i++) record.putI32(4 * i, table[i]);
        packet.doBytes(bytes, sizeof bytes);
        if (!packet.bWriting)
            for (int i = 0; i < NUM_TALLIES; i++) table[i] = record.getI32(4 * i);
    }
    if (kind != SAVEGAME_WAVE) return;
    uint8_t stats[Stats::SIZE];
    for (Stats* record : {&planetStats, &gameStats}) {
        if (packet.bWriting) record->write(RecordBytes(stats, Stats::SIZE));
        packet.doBytes(stats, Stats::SIZE);
        if (!packet.bWriting) record->read(RecordBytes(stats, Stats::SIZE));
    }
}

// --- Enemy counters and the key-glow timer ----------------------------------------

void GameController::updateEnemyCounters(double delta) {
    if (blockingEnemies == 0)
        timeWithoutBlockers += delta;
    else
        timeWithoutBlockers = 0.0;
    blockingEnemies = 0;
    leavingEnemies = 0;
}

bool GameController::isKeyGlowDue() {
    // 1.-2. No glows in an uncounted game, none before the wait is over.
    if (uncountedGame != 0) return false;
    const double now = time;
    if (now < nextKeyGlowTime) return false;
    // 3. About one call in a hundred.
    if (programRandom() % 100 != 0) return false;
    // 4. A shorter wait with the gold paint job in a game on one machine.
    NetRole* role = NetRole::getCurrent();
    const bool bOneMachine = !role || role->gameType == 0 || role->gameType == 1;
    const double factor = (bOneMachine && unlockables[28]) ? 0.75 : 1.0;
    // 5.-6. The next wait: 30 s plus up to 60, 30 or 15 s by difficulty.
    const float r = programRandomFraction();
    const float range = difficulty == 0 ? 60.0f : (difficulty == 1 ? 30.0f : 15.0f);
    const double previous = nextKeyGlowTime;
    nextKeyGlowTime = now + factor * static_cast<double>(r * range + 30.0f);
    // 7. The first pass only arms the timer.
    return previous != 0.0;
}

void GameController::tickContents(double time_, double delta_) {
    updateEnemyCounters(delta_);
    Context::tickContents(time_, delta_);
}

// --- Remote operations ------------------------------------------------------------

namespace {

bool isMessenger(int32_t messenger) { return (messenger >= 1 && messenger <= 3) || messenger == 9; }

}  // namespace

void GameController::setMessage(int32_t messenger, int32_t textID, const std::wstring& text, float seconds) {
    if (!isMessenger(messenger)) OQA_FATAL(L"Unknown messenger.");
    GameControllerSetMessageRPC call(this, messenger, textID, WideString<256>(text), seconds);
    call.call();
}

void GameController::local_setMessage(int32_t messenger, int32_t textID, const std::wstring& text, float seconds) {
    // A host's value outside the table is dropped, not fatal.
    if (!isMessenger(messenger)) {
        OQA_LOG(L"GameController: unknown messenger %d dropped.", messenger);
        return;
    }
    (void)textID;
    (void)text;
    (void)seconds;
}

void GameController::setMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textID,
                                         const std::wstring& text, float seconds) {
    if (!isMessenger(messenger)) OQA_FATAL(L"Unknown messenger.");
    GameControllerSetMessageForPlayerRPC call(this, DWORDValue(connectionID), messenger, textID,
                                              WideString<256>(text), seconds);
    call.call();
}

void GameController::local_setMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textID,
                                               const std::wstring& text, float seconds) {
    const NetRole* role = NetRole::getCurrent();
    if (!role || role->hostUID != connectionID) return;
    local_setMessage(messenger, textID, text, seconds);
}

void GameController::damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                      const Vector& position) {
    GameControllerDamageAllEnemiesRPC call(this, attacker, amount, typeMask, Vector(position.x, position.y));
    call.call();
}

void GameController::local_damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                            Vector position) {
    serverOnly([&] {
        OQA_ASSERT(THEROLE->isServer());
        // Adjacent circles of one owner take one hit between them.
        GameObject* previousOwner = nullptr;
        for (BasicLink* link = enemyCircles.firstChild; link;) {
            BasicLink* following = link->next;
            auto* entry = dynamic_cast<CollisionCircleEntry*>(link);
            link = following;
            if (!entry || entry->bDestroyRequested || entry->bInactive) continue;
            CollisionCircle* circle = entry->circle.get();
            if (!circle || !circle->bEnabled || !circle->bOnScreen) continue;
            GameObject* owner = circle->pOwner.get();
            if (!owner || owner->bIntangible) continue;
            if (owner != previousOwner && !circle->bPassive)
                circle->broadcastDamage(attacker, amount, static_cast<int32_t>(typeMask), true, position);
            previousOwner = owner;
        }
    });
}

void GameController::stopMusic(float seconds) {
    GameControllerStopMusicRPC call(this, seconds);
    call.call();
}

void GameController::local_stopMusic(float seconds) {
    clientOnly([&] {
        if (OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, seconds);
    });
    musicNumber = 0;
}

void GameController::emptyCall() {
    GameControllerEmptyCallRPC call(this);
    call.call();
}

void GameController::discardHeldObject() {
    GameControllerDiscardHeldObjectRPC call(this);
    call.call();
}

void GameController::local_discardHeldObject() {
    OqaBase* held = heldObject.get();
    if (!held) return;
    held->requestDelete();
    heldObject.set(nullptr);
}

void GameController::resetLevelTriggers() {
    GameControllerResetLevelTriggersRPC call(this);
    call.call();
}

void GameController::local_resetLevelTriggers() {}

void GameController::shakeCamera(float strength, float seconds) {
    GameControllerShakeCameraRPC call(this, strength, seconds);
    call.call();
}

void GameController::local_shakeCamera(float strength, float seconds) {
    clientOnly([&] {
        for (Context* context : {static_cast<Context*>(contextBackground.get()),
                                 static_cast<Context*>(contextPlayfield.get())})
            if (auto* camera = context ? dynamic_cast<ShakeCamera*>(context->pCamera) : nullptr)
                camera->shake(strength, seconds);
    });
}

void GameController::setZoom(float newZoom, float speed) {
    GameControllerSetZoomRPC call(this, FullFloat(newZoom), speed);
    call.call();
}

void GameController::local_setZoom(float newZoom, float speed) {
    zoom = newZoom;
    const float w = static_cast<float>(screenWidth());
    const ContextBackground* background = contextBackground.get();
    const float factor =
        background && background->sceneryKind == PlanetData::SCENERY_OPENSPACE ? (newZoom - 1.0f) * 0.5f + 1.0f : 1.0f;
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

void GameController::setScrollDirection(float angle, float speed) {
    GameControllerSetScrollDirectionRPC call(this, FullFloat(angle), speed);
    call.call();
}

void GameController::local_setScrollDirection(float angle, float speed) {
    scrollDirection.speed = speed;
    scrollDirection.setTarget(angle);
}

void GameController::setCameraRailPosition(int32_t node, float segmentDistance, float distance, float speed,
                                           bool bBraking) {
    GameControllerSetCameraRailPositionRPC call(this, node, segmentDistance, distance, speed, bBraking);
    call.call();
}

void GameController::local_setCameraRailPosition(int32_t node, float segmentDistance, float distance, float speed,
                                                 bool bBraking) {
    railNode = node;
    railSegmentDistance = segmentDistance;
    railDistance = distance;
    railSpeed = speed;
    bRailStopping = bBraking;
}

void GameController::rewindCameraRail(int32_t waveInPlanetArg, double seconds) {
    GameControllerRewindCameraRailRPC call(this, waveInPlanetArg, seconds);
    call.call();
}

void GameController::local_rewindCameraRail(int32_t, double) {}

void GameController::addEnemyDeferred(GameObject* object) {
    GameControllerAddEnemyDeferredRPC call(this, object);
    call.call();
}

void GameController::local_addEnemyDeferred(GameObject* object) {
    OqaBase* holder = deferredEnemies.get();
    if (!object || !holder) return;
    holder->addChild(object);
    object->setIntangible(true);
}

void GameController::setSavedAwardTallies(const int32_t* values) {
    GameControllerSetSavedAwardTalliesRPC call(this, AwardTallies(values));
    call.call();
}

void GameController::local_setSavedAwardTallies(const int32_t* values) {
    std::copy(values, values + NUM_TALLIES, savedTallies);
}

void GameController::setAwardTallies(const int32_t* values) {
    GameControllerSetAwardTalliesRPC call(this, AwardTallies(values));
    call.call();
}

void GameController::local_setAwardTallies(const int32_t* values) { std::copy(values, values + NUM_TALLIES, tallies); }

// --- Drops ------------------------------------------------------------------------

void GameController::dropPowerup(PlayerInfo*) {}

void GameController::dropGift(int32_t) {}

// --- Game flow ---------------------------------------------------------------------

GameController::WaveTableHook GameController::waveTableHook = nullptr;

Wave* GameController::createWaveObject() {
    // 1. The table has 120 cells; a negative index is outside too.
    if (static_cast<uint32_t>(waveIndex) >= 120u) OQA_FATAL(L"Unknown wave.");
    // 2. The cell's class, constructed with no arguments.
    int32_t cellVariant = 0;
    RuntimeClass* cls = waveTableHook ? waveTableHook(waveIndex, &cellVariant) : nullptr;
    if (!cls) cls = &Wave::classRecord;
    OQA_ASSERT(cls->isDerivedFrom(&Wave::classRecord));
    Wave* wave = static_cast<Wave*>(static_cast<BasicLink*>(cls->createObject()));
    // 3. to 4. Registered with the role.
    ASSERT_MAY_REGISTER();
    if (!THEROLE->registerObject(wave, 0)) {
        delete wave;
        return nullptr;
    }
    // 5. to 6. The variant, then the post-replication calls.
    wave->setVariant(cellVariant);
    wave->netPostReplicateAll();
    wave->netPostReplicateLateAll();
    return wave;
}
