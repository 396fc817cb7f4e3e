/*
 * Ties the running game together for the objects in it: calls made here that concern other peers
 * go out as records, and the local_ handlers apply them on arrival, often by passing them to the
 * part that does the job. local_construct lays the ground for the rest, first the profile's
 * settings and the campaign position, then the contexts and the layers inside the play field, and
 * ends by asking for GC_START. From then on tickContents runs each frame in a fixed order:
 * rectangles and enemy counters first, then the wave and the children, and last the clearing of
 * circle entries and the test for the end of the wave. netSerializeState carries the same state to
 * another peer, and netPostReplicate brings about there what the plain values stand for.
 */
#include "game/controller/GameController.h"

#include <algorithm>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/MathConstants.h"
#include "engine/net/GameType.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRole.h"
#include "engine/net/ReceivedPacket.h"
#include "fx/ContextBlender.h"
#include "game/framework/PlayerInfo.h"
#include "game/level/EditorLevel.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PacketPointers.h"
#include "game/hud/ContextHud.h"
#include "game/player/PlayerObject.h"
#include "game/scenery/ContextBackground.h"
#include "game/scenery/ContextBackgroundRPCs.h"
#include "game/vocabulary/Campaign.h"
#include "game/vocabulary/ControllerState.h"
#include "game/vocabulary/Tally.h"
#include "game/waves/CampaignTable.h"
#include "game/waves/Wave.h"
#include "game/waves/WaveRPCs.h"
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

// Both bounds are included, so callers pass the last valid value and not the count.
bool inRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

}  // namespace

// The cast gives NULL both without a play field and when the current one is of another class, so
// callers must test the result.
GameController* GameController::getCurrent() { return dynamic_cast<GameController*>(PlayField::getCurrent()); }

GameController::GameController() { scrollDirection.setValue(HALF_PI); }

GameController::~GameController() {
    // The registered objects outside the tree go with the controller, each
    // once: an object deleted through one field clears the others that name
    // it (a packet may have named one object twice).
    deleteOwned(heldObject, OWNED_OUTSIDE_TREE);
    deleteOwned(currentWave, OWNED_OUTSIDE_TREE);
    deleteOwned(deferredEnemies, OWNED_OUTSIDE_TREE);
    // Member destructors run only after this body, so the scenery is let go while the controller's
    // other members still exist.
    scenery.release();
    // Both pointers are tested because a controller can also be destroyed with no engine or no
    // audio.
    if (OQA && OQA->pAudio) OQA->pAudio->stopAll();
}

// An index outside the enum's range gives NULL instead of a read past the array. A valid index
// gives NULL too, until local_construct or setLayer has filled the layer.
OqaBase* GameController::getLayer(PlayLayer layer) const {
    return layer >= 0 && layer < NUM_LAYERS ? layers[layer].get() : nullptr;
}

// --- PlayField ---

Context* GameController::getPlayfieldContext() const { return contextPlayfield.get(); }

ContextBackground* GameController::getBackground() const { return contextBackground.get(); }

ContextBlender* GameController::getPlayfieldBlender() const { return contextPlayfield.get(); }
ContextHud* GameController::getHud() const { return contextHud.get(); }
Wave* GameController::getCurrentWave() const { return currentWave.get(); }

// Only points the reference at another wave. The wave that was current is not deleted here, as it
// is in renewCurrentWave, so the caller has to deal with it.
void GameController::setCurrentWave(Wave* wave) { currentWave.set(wave); }

// The old wave goes before the new one is made, and a NULL from createWaveObject is stored as
// well: after a refused index there is no current wave.
Wave* GameController::renewCurrentWave(ReceivedPacket* from) {
    deleteOwned(currentWave, OWNED_OUTSIDE_TREE);
    Wave* wave = createWaveObject(from);
    currentWave.set(wave);
    return wave;
}

bool GameController::isInPlay() const { return state == GC_PLAY; }

bool GameController::isBossWave() const { return currentWave && currentWave->bBossWave; }

// The generator is a member of the current role, so the pointer is good only as long as that role
// exists.
NetRandom* GameController::getSharedRandom() const {
    NetRole* role = NetRole::getCurrent();
    return role ? &role->netRandom : nullptr;
}

// The caller must pass an index inside the tallies array.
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

// Without a HUD the point comes back unchanged, in screen coordinates.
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

// An enemy sent this way takes two steps: local_addEnemyDeferred puts it under the holder as
// intangible, and the server's next admitDeferredEnemies moves it into the enemy layer and makes
// it tangible.
void GameController::addEnemyDeferred(GameObject* object) { GameControllerAddEnemyDeferredRPC::send(this, object); }

// Any child counts, even one that admitDeferredEnemies would pass over as no longer live, so
// testWaveEnd waits until the holder is really empty.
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

// A wrong number at this point is the calling code's own mistake and fatal, while one that arrives
// in a record is only logged and dropped by local_playMusic.
void GameController::playMusic(int32_t music) {
    if (music < 0 || music > 8) OQA_FATAL(L"Should not be here.");
    PlayMusicRPC::send(this, music);
}

void GameController::loadPlanetScenery() { LoadPlanetSceneryRPC::send(this); }

// Each registration may give NULL, and the function then returns at once: the later references
// stay empty and GC_START is never asked for. That is why the code that uses the contexts and
// layers tests them first.
void GameController::local_construct() {
    // The profile's difficulty and unlockables.
    const ProfileData* profile = Global::currentProfile();
    // Without a profile the game takes the lowest difficulty; a stored value outside 0 to 2 is
    // pulled to the nearer end, so 5 becomes 2.
    difficulty = profile ? std::clamp(profile->difficulty, 0, 2) : 0;
    // Both arrays start out equal and, without a profile, all off. They can part later, since a
    // saved game replaces only the mission's copy.
    for (int i = 0; i < NUM_UNLOCKABLES; i++)
        unlockables[i] = missionUnlockables[i] = profile && profile->unlockableOn[i] != 0;
    bReserved = false;

    // The starting chapter; open space opens zoomed out.
    const int chapter = profile ? profile->startingChapter : 1;
    // Chapters count from 1 and take ten waves each: chapter 1 starts at wave 0, chapter 3 at wave
    // 20. local_setWave clamps the result and derives the planet from it.
    setWave(chapter * 10 - 10);
    // planet can be one past the last planet once the campaign is complete, so the lookup is held
    // to the last one.
    if (planetData.getSceneryType(std::min<int32_t>(planet, PlanetData::NUM_PLANETS - 1)) ==
        PlanetData::SCENERY_OPENSPACE)
        view.setZoomNow(OPEN_SPACE_ZOOM);

    // The contexts, in drawing order; registered here, so that the checks
    // name this function.
    auto attach = [](auto& ref, auto* made) {
        if (!made) return false;
        ref.set(made);
        return true;
    };
    // The || operators run from left to right and stop at the first failure. This fixes the order
    // in which the children are added, and with it the drawing order, so the lines must not be
    // swapped.
    if (!attach(contextBackground, registerInOrder(new ContextBackground(), this)) ||
        !attach(contextPlayfield, registerInOrder(new ContextBlender(), this)) ||
        !attach(contextForeground, registerInOrder(new Context(), this)) ||
        !attach(contextHud, registerInOrder(new ContextHud(), this)))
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

void GameController::local_loadPlanetScenery() { scenery.load(); }

void GameController::takeSceneryLevel(EditorLevel* level) { scenery.take(level); }

// The entry actions are not called directly: onStateChange sends a record, and they run in
// local_onStateChange on the peers that receive it.
void GameController::onStateTimeout() {
    setState(state);
    onStateChange();
}

void GameController::gotoState(int32_t newState, double delay) { OqaBase::gotoState(newState, delay); }

// The index is the one source of the campaign position; planet, waveInPlanet and both progress
// values are derived from it here and should change together with it.
void GameController::local_setWave(int32_t index) {
    waveIndex = std::clamp(index, 0, MAX_WAVE_INDEX);
    int32_t p = 0;
    int32_t r = waveIndex;
    // Takes off whole planets until the rest fits into one. With ten waves to a planet, index 37
    // goes to 27, 17 and 7, giving planet 3 and wave 7; index 120 gives planet 12 and wave 0, the
    // position after the last wave, which the assertion below still lets through.
    while (r >= planetData.getNumWaves()) {
        r -= planetData.getNumWaves();
        ++p;
    }
    planet = p;
    OQA_ASSERT(planet<=NUMPLANETS);
    waveInPlanet = r;
    // Dividing by the count less one makes the last wave come out as exactly 1: with 120 waves,
    // 119 / 119. Index 120 would give a little more than 1, hence the clamp. The casts keep this
    // from being an integer division.
    waveProgress = std::clamp(static_cast<float>(waveIndex) / static_cast<float>(NUM_CAMPAIGN_WAVES - 1), 0.0f, 1.0f);
    planetProgress = std::clamp(static_cast<float>(planet) / static_cast<float>(NUMPLANETS - 1), 0.0f, 1.0f);

    // Games on this computer open the chapter they reach.
    ProfileData* profile = Global::currentProfile();
    // The record only ever rises, and the position after the last planet is left out, so the
    // profile never names a planet that does not exist.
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
    // Stored on every peer that runs this, the server too, before anything can keep the music from
    // playing: netSerializeState sends the number on, and netPostReplicate starts the piece on a
    // client that joins later.
    musicNumber = music;
    clientOnly([&] {
        const NetRole* role = NetRole::getCurrent();
        // With planet music switched off, or on a secondary client, nothing plays, though the
        // number above is kept.
        if (!GLOBAL || !GLOBAL->config.bPlanetMusic || (role && role->bSecondaryClient)) return;
        if (!OQA->pAudio) return;
        if (music < 0 || music > 8) return;
        OQA->pAudio->playMusic(planetData.musicEnum2SoundStream(music));
    });
}

void GameController::setSceneryPlanet() { scenery.setPlanet(); }

void GameController::resumeSavedGame() { flow.resumeSavedGame(); }

void GameController::getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const {
    view.getPlayfieldBounds(left, top, right, bottom);
}

float GameController::getWorldScale() const { return view.getWorldScale(); }

// y grows upwards, so the ground lies above the bottom edge of the visible rectangle: by 25 units
// at world scale 1 and by 37.5 at scale 2.
float GameController::getGroundLevel() const {
    return view.getVisibleRect()[3] + (getWorldScale() + 1.0f) * 25.0f * 0.5f;
}

// Over water the factor is one half; with no background yet it is the normal 1.
float GameController::getScrollSpeedFactor() const {
    const ContextBackground* background = contextBackground.get();
    return background && background->sceneryKind == PlanetData::SCENERY_WATER ? 0.5f : 1.0f;
}

// The rectangle is ordered left, top, right, bottom and y grows upwards, so element 3 is the lower
// limit for y and element 1 the upper one.
void GameController::clampToShipRect(Vector* point) const {
    point->x = std::min(std::max(point->x, view.getShipRect()[0]), view.getShipRect()[2]);
    point->y = std::min(std::max(point->y, view.getShipRect()[3]), view.getShipRect()[1]);
}

// Stays hidden until enemy hit points have been spawned. After that a boss wave shows it even when
// the profile lacks the unlockable.
bool GameController::isProgressIndicatorShown() const {
    const Wave* wave = currentWave.get();
    return state == GC_PLAY && awards.waveStats.enemyHitPointsSpawned.get() > 0 &&
           ((wave && wave->bBossWave) || unlockables[UNLOCKABLEPROGRESSINDICATOR]);
}

// Reading the state only stored numbers; their effects on cameras, sound and scenery are made
// here. The local_ handlers are called rather than the senders, because this concerns the
// receiving peer alone.
void GameController::netPostReplicate() {
    view.placeCameras();
    clientOnly([&] {
        local_playMusic(musicNumber);
        if (ContextBackground* background = contextBackground.get()) {
            // Uses the scenery's own planet and not the campaign's, which may be one past the last
            // planet and so have no table entry.
            background->local_setStarfieldStyle(planetData.getStarfieldStyle(scenery.getPlanet()));
            background->local_setSceneryType(planetData.getSceneryType(scenery.getPlanet()));
        }
        local_loadPlanetScenery();
    });
}

// The same calls write on one side and read on the other, so their order and types are the wire
// format. A value that is added, moved or dropped must change on both sides at once, or everything
// after it is misread.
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
    // Each layer must stand here exactly once. If the enum grew and the table did not, the missing
    // entries would be 0, so the first layer would be sent again and the new one not at all.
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
    float zoom = view.getZoom();
    // Values that belong to a part go through a local: filled from the part, written or
    // overwritten by the packet, then handed back. The resumed flag and the scenery planet below
    // do the same.
    packet.doFloat(&zoom);
    view.setZoomNow(zoom);
    scrollDirection.serialize(packet);
    for (int i = 0; i < NUM_UNLOCKABLES; i++) {
        packet.doBool(&unlockables[i]);
        packet.doBool(&missionUnlockables[i]);
    }
    packet.doBool(&bReserved);
    bool bResumed = flow.isResumed();
    packet.doBool(&bResumed);
    flow.setResumed(bResumed);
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
    int32_t sceneryPlanet = scenery.getPlanet();
    packet.doInt(&sceneryPlanet);
    scenery.choosePlanet(sceneryPlanet);
    cameraRail.serialize(packet);
    // A writer is finished here; what follows takes over and checks values that were read.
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
    // Besides marking the packet, this pulls the values back into range, so that code running
    // before the error is acted on still indexes inside its tables. planet may be one past the
    // last planet, as at wave index 120, but the scenery planet must be a real one.
    if (!bValid && !packet.hasError()) {
        packet.setError(L"game controller state out of range");
        difficulty = std::clamp(difficulty, 0, 2);
        waveIndex = std::clamp(waveIndex, 0, MAX_WAVE_INDEX);
        planet = std::clamp(planet, 0, static_cast<int32_t>(PlanetData::NUM_PLANETS));
        waveInPlanet = std::clamp(waveInPlanet, 0, 9);
        scenery.choosePlanet(std::clamp(sceneryPlanet, 0, PlanetData::NUM_PLANETS - 1));
        musicNumber = std::clamp(musicNumber, 0, 8);
    }
}

// Serves for saving and loading, so the order of the calls is the format of saved games, and
// changing it makes existing ones unreadable. The values are not range-checked here; checkSavegame
// does that.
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
    // The scratch objects below may use up UIDs. Without putting the counter back, objects
    // registered after a check would get other numbers than they would have had without it.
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
    // Bytes left over mean that the data does not follow this layout, even though each single read
    // succeeded.
    if (packet.remaining() != 0) return formatString(L"%d bytes past the end", packet.remaining());
    // The planet stops at 11 here, while a peer's state may have 12: a completed campaign can be
    // replicated but is no position to start from.
    const bool bInRange = scratch.difficulty >= 0 && scratch.difficulty <= 2 && scratch.waveIndex >= 0 &&
                          scratch.waveIndex <= 120 && scratch.planet >= 0 && scratch.planet <= 11 &&
                          scratch.waveInPlanet >= 0 && scratch.waveInPlanet <= 9;
    if (!bInRange) return L"campaign position or difficulty out of range";
    return std::wstring();
}

namespace {
// Saved games are checked whole before one is resumed.
[[maybe_unused]] const bool savegameCheckInstalled = [] {
    // The assignment runs during static initialisation, with no call from elsewhere; the constant
    // exists only to make that happen.
    ProfileData::checkSavegamePayload = &GameController::checkSavegame;
    return true;
}();
}  // namespace

// --- Enemy counters ----------------------------------------------------------------

void GameController::updateEnemyCounters(double delta) {
    // The count tested is the one gathered since the last call. With frames of 0.02 seconds, three
    // without a blocking enemy add up to 0.06, and a single blocking enemy puts the time back to
    // 0.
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
    // This clears both counts, so a wave that ticks just below finds them at 0 until enemies count
    // themselves again; timeWithoutBlockers is what tells it about the frame before.
    updateEnemyCounters(delta_);
    // The wave ticks only in play.
    if (state == GC_PLAY)
        if (Wave* wave = currentWave.get()) wave->tick(time_, delta_);
    // The far-view key; on the server the waiting enemies come in, no player
    // left ends the game, and the play time runs.
    view.tickFarViewKey();
    serverOnly([&] {
        // Comes before the children tick, so an enemy admitted now already takes part in this
        // frame.
        admitDeferredEnemies();
        if ((state == GC_PLAY || state == GC_WAVEEND || state == GC_PLANETVICTORY) && flow.isEveryPlayerOut())
            gotoState(GC_GAMEOVER, 0);
        awards.waveStats.playTime += delta_;
    });
    // The scroll direction, the state timer and the children.
    scrollDirection.tick(time_, delta_);
    Context::tickContents(time_, delta_);
    // The camera rail; circles of deleted objects leave the lists.
    if (scenery.getLevel()) cameraRail.tick(delta_);
    // Runs after the children, so entries whose circles were deleted during this tick do not last
    // into the next frame.
    purgeCircleEntries(&enemyCircles);
    purgeCircleEntries(&playerCircles);
    // The server ends the wave; the scenery level ticks.
    serverOnly([&] {
        // The state is tested again because it may have changed earlier in this tick, for example
        // to GC_GAMEOVER.
        if (state == GC_PLAY) testWaveEnd();
    });
    if (scenery.getLevel()) scenery.getLevel()->tick(time_, delta_);
}

// --- Drawing ---

void GameController::renderContents() { view.render(); }

// --- Remote operations ------------------------------------------------------------

void GameController::damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                      const Vector& position) {
    // Only x and y of the position are passed on. The mask travels as a signed number with the
    // same bits, and the receiving side works with it unsigned again.
    GameControllerDamageAllEnemiesRPC::send(this, attacker, amount, static_cast<int32_t>(typeMask),
                                            Vector(position.x, position.y));
}

// Walks the circles rather than the enemies, since only the circles know whether they are enabled
// and on screen; disabled and off-screen ones are passed over without ending a run of one owner.
void GameController::local_damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                            Vector position) {
    serverOnly([&] {
        OQA_ASSERT(THEROLE->isServer());
        // Adjacent circles of one owner take one hit between them.
        GameObject* previousOwner = nullptr;
        for (BasicLink* link = enemyCircles.firstChild; link;) {
            // Read before the damage goes out, because the hit may remove this entry from the
            // list.
            BasicLink* following = link->next;
            CollisionCircleEntry* entry = CollisionCircleEntry::from(link);
            link = following;
            if (!entry || !isLive(entry)) continue;
            CollisionCircle* circle = entry->circle.get();
            if (!circle || !circle->bEnabled || !circle->bOnScreen) continue;
            GameObject* owner = circle->pOwner.get();
            if (!owner || owner->bIntangible) continue;
            // Only the owner just before is remembered, so the list order matters: for active
            // circles of owners A, A, B, A, the first A and B are hit, the second A is skipped,
            // and the last A is hit again.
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
    // Cleared on the server as well, so a client that joins later is not told to start the piece
    // that was faded out.
    musicNumber = 0;
}

void GameController::local_discardHeldObject() {
    deleteOwned(heldObject, OWNED_OUTSIDE_TREE);
}

void GameController::local_resetLevelTriggers() {
    if (scenery.getLevel()) scenery.getLevel()->resetTriggers();
}

void GameController::local_shakeCamera(float strength, float seconds) { view.shake(strength, seconds); }

void GameController::local_setZoom(float newZoom, float speed) { view.setZoom(newZoom, speed); }

void GameController::local_setScrollDirection(float angle, float speed) {
    // Set before the target, so that the new speed already holds when the direction starts to
    // change.
    scrollDirection.speed = speed;
    scrollDirection.setTarget(angle);
    if (ContextBackground* background = contextBackground.get()) SetScrollDirectionRPC::send(background, angle);
}

void GameController::local_addEnemyDeferred(GameObject* object) {
    OqaBase* holder = deferredEnemies.get();
    if (!object || !holder) return;
    holder->addChild(object);
    // While it waits, local_damageAllEnemies passes over it; admitDeferredEnemies takes the mark
    // off again.
    GameObjectSetIntangibleRPC::send(object, true);
}

// --- Game flow ---------------------------------------------------------------------

bool GameController::isWaveInCampaign(ReceivedPacket* from) const {
    // The table has 120 cells; a negative index is outside too.
    if (CampaignTable::cellAt(waveIndex)) return true;
    if (ReceivedPacket::refuse(from, L"Unknown wave.")) return false;
    // Must not return: no value is given back after it.
    OQA_FATAL(L"Unknown wave.");
}

Wave* GameController::createWaveObject(ReceivedPacket* from) {
    if (!isWaveInCampaign(from)) return nullptr;
    // Not tested for NULL, because isWaveInCampaign has just found this cell.
    const CampaignTable::Cell* cell = CampaignTable::cellAt(waveIndex);
    // The cell's class, constructed with no arguments.
    RuntimeClass* cls = CampaignTable::classOf(*cell);
    OQA_ASSERT(cls->isDerivedFrom(&Wave::classRecord));
    // These casts check nothing themselves and rely on the assertion above: each class named in
    // the campaign table must derive from Wave.
    Wave* wave = static_cast<Wave*>(static_cast<BasicLink*>(cls->createObject()));
    // Registered, its variant set, then the post-replication calls.
    const int32_t cellVariant = cell->variant;
    // The wave gets no parent, so nothing in the tree ticks or deletes it: tickContents ticks it,
    // and renewCurrentWave and the destructor delete it.
    return createInOrder(wave, nullptr, [&](Wave* w) { WaveSetVariantRPC::send(w, cellVariant); });
}

PlayerInfo* GameController::soloPlayerInfo() { return GameFlow::soloPlayerInfo(); }

void GameController::local_onStateChange(ReceivedPacket* from) { flow.enterState(from); }

// --- Tick and end of game ----------------------------------------------------------

void GameController::finalizeGame(bool bCompleted) { flow.finalizeGame(bCompleted); }

void GameController::updateRectangles() { view.updateRectangles(); }

void GameController::admitDeferredEnemies() {
    OqaBase* holder = deferredEnemies.get();
    OqaBase* layer = layers[LAYER_ENEMIES].get();
    // If the layer is missing the enemies stay in the holder, and hasDeferredEnemies then keeps
    // the wave from ending.
    if (!holder || !layer) return;
    // Collected first and moved afterwards: moving a child relinks its next pointer, so a walk
    // that moved as it went would leave the holder's list.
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

void GameController::purgeCircleEntries(OqaBase* list) {
    BasicLink* link = list->firstChild;
    while (link) {
        auto* entry = static_cast<OqaBase*>(link);
        // Read before the entry can be deleted below.
        link = link->next;
        // An entry whose circle reference has been cleared is marked here and picked up by the
        // next test in the same pass, together with entries marked elsewhere.
        if (isLive(entry))
            if (CollisionCircleEntry* circleEntry = CollisionCircleEntry::from(entry); circleEntry && !circleEntry->circle)
                entry->bDestroyRequested = true;
        if (entry->bDestroyRequested) entry->requestDelete();
    }
}

void GameController::testWaveEnd() {
    Wave* currentWave = this->currentWave.get();
    // GC_PLAY must not be entered without a current wave, since its end is tested on every server
    // tick in that state.
    OQA_ASSERT(currentWave!=NULL);
    // The rail holds the wave until it reaches a node with a higher number: in wave 4 of a planet,
    // a node numbered 3 or 4 holds and one numbered 5 lets go. Without a scenery level there is no
    // hold.
    const bool bRailHold = scenery.getLevel() && cameraRail.waveNumber(cameraRail.node) <= waveInPlanet;
    if (currentWave->isFinished() && !bRailHold && !hasDeferredEnemies()) gotoState(GC_WAVEEND, 0);
}
