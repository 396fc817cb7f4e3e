#pragma once
// The running game: its four contexts and sixteen object layers, the game
// flow through its states, the current wave, the campaign position,
// difficulty and unlockables, the camera zoom and scrolling direction, the
// scenery level, and the play-field rectangles that the rest of the game
// tests against. Its parts do one job each: the flow through the states,
// the scenery loader, the view (cameras, rectangles, drawing), the camera
// rail, the drops, the awards (statistics, tallies, medals) and the
// messages; the records and the replicated values stay the controller's
// and reach them. One replicated instance per game, the root object's
// gameController; the game's objects see it as their PlayField.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Unlockable.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"
#include "fx/InterpolatedValue.h"
#include "game/controller/Awards.h"
#include "game/controller/CameraRail.h"
#include "game/controller/Drops.h"
#include "game/controller/GameFlow.h"
#include "game/controller/GameMessages.h"
#include "game/controller/GameView.h"
#include "game/controller/PlanetData.h"
#include "game/controller/GameScenery.h"
#include "game/controller/SceneryLoader.h"
#include "game/framework/CircleGrid.h"
#include "game/framework/PlayField.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/vocabulary/Tally.h"

class ContextBackground;
class ContextBlender;
class ContextHud;
class EditorLevel;
class GameObject;
class LocalPacket;
class Packet;
class PlayerInfo;
struct Vector;
class Wave;

class GameController : public Context, public PlayField {
    OQA_DECLARE_CLASS();

public:
    // The tally count under the name the records use.
    static constexpr int NUM_TALLIES = ::NUM_TALLIES;
    static constexpr int MAX_WAVE_INDEX = 120;

    GameController();
    ~GameController() override;

    // --- The controller's parts and contents, for the game's other classes ---
    Awards& getAwards() { return awards; }
    const Awards& getAwards() const { return awards; }
    GameMessages& getMessages() { return messages; }
    SceneryLoader& getSceneryLoader() { return scenery; }
    const SceneryLoader& getSceneryLoader() const { return scenery; }
    const PlanetData& getPlanetData() const { return planetData; }
    Drops& getDrops() { return drops; }
    CameraRail& getCameraRail() { return cameraRail; }
    const CameraRail& getCameraRail() const { return cameraRail; }
    GameFlow& getFlow() { return flow; }
    const GameFlow& getFlow() const { return flow; }
    GameView& getView() { return view; }
    const GameView& getView() const { return view; }
    ContextBlender* getPlayfieldBlender() const;
    ContextHud* getHud() const;
    Wave* getCurrentWave() const;
    // The wave that counts as current (registered, outside the tree).
    void setCurrentWave(Wave* wave);
    // The current wave deleted, and a new one of the campaign table's class
    // for waveIndex made the current wave (NULL as createWaveObject gives).
    Wave* renewCurrentWave(ReceivedPacket* from);
    void restartTimeWithoutBlockers() { timeWithoutBlockers = 0; }
    // The enemies that join the enemy layer at the next tick.
    OqaBase* getDeferredEnemies() const { return deferredEnemies.get(); }
    OqaBase* getHeldObject() const { return heldObject.get(); }
    void setHeldObject(OqaBase* object) { heldObject.set(object); }
    // The direction of travel in radians, as it eases towards its target.
    InterpolatedValue& getScrollDirection() { return scrollDirection; }
    const InterpolatedValue& getScrollDirection() const { return scrollDirection; }
    int32_t getMusicNumber() const { return musicNumber; }
    void setMusicNumber(int32_t music) { musicNumber = music; }
    // Not 0: the game adds nothing to the profile and earns no medals.
    int32_t getUncountedGame() const { return uncountedGame; }
    void setUncountedGame(int32_t uncounted) { uncountedGame = uncounted; }
    // The campaign position and the difficulty, as a saved game or a peer's
    // state sets them.
    void setWaveIndex(int32_t index) { waveIndex = index; }
    void setPlanet(int32_t newPlanet) { planet = newPlanet; }
    void setWaveInPlanet(int32_t wave) { waveInPlanet = wave; }
    void setDifficulty(int32_t level) { difficulty = level; }
    void setWaveProgress(float progress) { waveProgress = progress; }
    void setPlanetProgress(float progress) { planetProgress = progress; }
    // The profile's unlockables and those in force for this mission.
    void setUnlockable(int index, bool bOn) { unlockables[index] = bOn; }
    void setMissionUnlockable(int index, bool bOn) { missionUnlockables[index] = bOn; }
    // Clients: whether a wave started since the last call; the call clears it.
    bool takeTrafficRecordingRestart() { return flow.takeTrafficRecordingRestart(); }

    // The full state: children, state, references, zoom, scrolling,
    // unlockables, campaign position, music, rail. A client checks what it
    // reads and marks the packet malformed when a value is out of range.
    void netSerializeState(Packet& packet) override;
    // Cameras; on clients the music, starfield style, scenery and level.
    void netPostReplicate() override;
    void onStateTimeout() override;

    // The controller's half of a saved game (kind 0 wave save, 1 planet save).
    virtual void serializeSavegame(int kind, Packet& packet);
    // The game's check of a saved game (ProfileData::checkSavegamePayload):
    // the controller's half and the solo player's, read on scratch objects;
    // the packet must read without error to its end, with the campaign
    // position and difficulty in range. Empty when it does, else why not.
    static std::wstring checkSavegame(int kind, LocalPacket& packet);
    // Handlers of the records in GameControllerRPCs.h.
    virtual void local_construct();
    // The entry actions of the new state (GameFlow).
    virtual void local_onStateChange(ReceivedPacket* from);
    // --- Game flow ---
    // A new wave of the campaign table's class for waveIndex, registered,
    // its variant set and its post-replication calls run. Outside 0-119:
    // fatal "Unknown wave." on the server; a host's index ends a client's
    // game as malformed (NULL).
    Wave* createWaveObject(ReceivedPacket* from);
    // waveIndex names a cell of the campaign table; otherwise fatal "Unknown
    // wave.", or false with a host's index refused as malformed.
    bool isWaveInCampaign(ReceivedPacket* from) const;

    // --- Tick and end of game ---
    // Once per game (GC_GAMEOVER, or GC_SAVEPROGRESS after the last wave): statistics
    // into the profile and a high-score entry; a local game's server only
    // after the console line.
    void finalizeGame(bool bCompleted);
    // The solo player of a local game with one player, else NULL.
    static PlayerInfo* soloPlayerInfo();
    // The four play-field rectangles from the play-field camera's z.
    void updateRectangles();

private:
    // Server: the deferred enemies join the enemy layer.
    void admitDeferredEnemies();
    // Entries whose circle is gone, and those marked, are deleted.
    static void purgeCircleEntries(OqaBase* list);
    // Server, GC_PLAY: the wave is over when finished, not held by the rail
    // and no enemy waits to join.
    void testWaveEnd();

public:

    // After a saved game was read in: resumed at the chapter banner.
    void resumeSavedGame();
    // (left, top, right, bottom) of the play field at the current zoom.
    void getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const override;
    // World units per screen pixel.
    float getWorldScale() const override;
    float getGroundLevel() const override;
    float getScrollSpeedFactor() const override;
    void clampToShipRect(Vector* point) const override;
    bool isProgressIndicatorShown() const override;
    void gotoState(int32_t newState, double delay);
    void setSceneryPlanet();

    // Remote calls; every peer runs the handlers.
    void construct();
    void onStateChange();
    void setWave(int32_t waveIndex);
    void local_setWave(int32_t waveIndex);
    void playMusic(int32_t music) override;
    int32_t getPlanetMusic() const override { return planetData.getPlanetMusic(planet); }
    float getViewFactor() const override { return view.getViewFactor(); }
    void local_playMusic(int32_t music);
    void loadPlanetScenery();
    void local_loadPlanetScenery();
    // The level becomes the scenery level (owned); its layers move into the
    // scenery layers of the play field.
    void takeSceneryLevel(EditorLevel* level);

    // --- Remote operations ---
    // Senders fill a record and send it to the peers its flags name; the
    // local_ handlers run on those peers. Seconds and speeds travel as half
    // floats.
    // Server: each adjacent run of one owner's counting enemy circles takes
    // the damage once; passive circles take none.
    void damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask, const Vector& position) override;
    void local_damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask, Vector position);
    void local_stopMusic(float seconds);
    void local_emptyCall() {}
    void local_discardHeldObject();
    void local_resetLevelTriggers();
    void local_shakeCamera(float strength, float seconds);
    void local_setZoom(float newZoom, float speed);
    void local_setScrollDirection(float angle, float speed);
    void local_addEnemyDeferred(GameObject* object);

    OqaBase* getLayer(PlayLayer layer) const override;
    // The container becomes the layer: for a bare controller, whose construct
    // has not made its layers.
    void setLayer(PlayLayer layer, OqaBase* container) { layers[layer].set(container); }

    // The current role's root's controller; NULL without a role or a game.
    static GameController* getCurrent();

    // --- PlayField: what the game's objects read and ask of the game ---
    const float* getVisibleRect() const override { return view.getVisibleRect(); }
    const float* getShipRect() const override { return view.getShipRect(); }
    const float* getShipRectOuter() const override { return view.getShipRectOuter(); }
    const float* getVisibleRectWide() const override { return view.getVisibleRectWide(); }
    float getScrollAngle() const override { return scrollDirection.value; }
    float getScrollTargetAngle() const override { return scrollDirection.to; }
    float getZoom() const override { return view.getZoom(); }
    OqaBase* getEnemyCircles() override { return &enemyCircles; }
    OqaBase* getPlayerCircles() override { return &playerCircles; }
    CircleGrid* getEnemyCircleGrid() override { return &enemyCircleGrid; }
    CircleGrid* getPlayerCircleGrid() override { return &playerCircleGrid; }
    Context* getPlayfieldContext() const override;
    ContextBackground* getBackground() const override;
    Context* getForeground() const override { return contextForeground.get(); }
    Context* getGameContext() override { return this; }
    EditorLevel* getSceneryLevel() const override { return scenery.getLevel(); }
    const Scenery& getScenery() const override { return scenerySeen; }
    float getRailDistance() const override { return cameraRail.distance; }
    int32_t getDifficulty() const override { return difficulty; }
    int32_t getPlanet() const override { return planet; }
    float getPlanetProgress() const override { return planetProgress; }
    int32_t getWaveIndex() const override { return waveIndex; }
    int32_t getWaveInPlanet() const override { return waveInPlanet; }
    float getWaveProgress() const override { return waveProgress; }
    bool isInPlay() const override;
    bool isBossWave() const override;
    const bool* getUnlockables() const override { return unlockables; }
    const bool* getMissionUnlockables() const override { return missionUnlockables; }
    bool areTipsShown() const override { return messages.areTipsShown(); }
    NetRandom* getSharedRandom() const override;
    Stats& getWaveStats() override { return awards.waveStats; }
    void countBlockingEnemy() override { ++blockingEnemies; }
    void countLeavingEnemy() override { ++leavingEnemies; }
    int32_t getBlockingEnemies() const override { return blockingEnemies; }
    int32_t getLeavingEnemies() const override { return leavingEnemies; }
    double getTimeWithoutBlockers() const override { return timeWithoutBlockers; }
    bool hasDeferredEnemies() const override;
    bool isKeyGlowDue() override { return drops.isKeyGlowDue(); }
    void addTally(int32_t index) override;
    int32_t* getTallies() override { return awards.tallies; }
    const int32_t* getSavedTallies() const override { return awards.savedTallies; }
    void showMessage(int32_t messenger, int32_t textId, const std::wstring& text, float seconds) override;
    void showMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textId, const std::wstring& text,
                              float seconds) override;
    void showTip(int32_t textId, const std::wstring& text, double seconds) override;
    void showLocalMessage(int32_t messenger, int32_t textId, const std::wstring& text, float seconds) override {
        messages.local_setMessage(messenger, textId, text, seconds);
    }
    void showBonusPopup(const std::wstring& title, const std::wstring& subtitle, uint32_t colour) override;
    Vector screenToHud(const Vector& screen) const override;
    void shakeCamera(float strength, float seconds) override;
    void setScrollDirection(float angle, float speed) override;
    void addEnemyDeferred(GameObject* object) override;
    void spoilCleanSweep() override;
    void dropPowerup(PlayerInfo* reservedPlayer) override { drops.dropPowerup(reservedPlayer); }
    void dropGift(int32_t weaponKind) override { drops.dropGift(weaponKind); }
    void stopMusic(float seconds) override;

    // --- Drawing ---
    // The child contexts (on the second local player's client only the
    // HUD); under debug flag 0x100 also the rail values, the collision
    // circles, the statistics (server only) and the play-field rectangles.
    void renderContents() override;

    // --- Enemy counters ---
    // Early in the frame, before the layers tick: the time without
    // blocking enemies grows while none was counted in the previous frame
    // and restarts otherwise; then both counts restart.
    void updateEnemyCounters(double delta);
    // The frame's enemy counters, then the contents.
    void tickContents(double time, double delta) override;

private:
    // Children of the controller, in drawing order: background, play field,
    // foreground, HUD. References: a peer's delete clears them.
    ObjectRef<ContextBackground> contextBackground{this};
    ObjectRef<Context> contextForeground{this};
    ObjectRef<ContextBlender> contextPlayfield{this};
    ObjectRef<ContextHud> contextHud{this};
    // Registered, outside the tree; deleted with the controller.
    ObjectRef<Wave> currentWave{this};
    // The layers by PlayLayer, children of contextPlayfield in that (drawing) order.
    ObjectRef<OqaBase> layers[NUM_LAYERS] = {
        ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this),
        ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this),
        ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this),
        ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this), ObjectRef<OqaBase>(this)};
    // One entry per collision circle of each side.
    OqaBase enemyCircles;
    OqaBase playerCircles;
    // The broad phases over those lists.
    CircleGrid enemyCircleGrid{&enemyCircles};
    CircleGrid playerCircleGrid{&playerCircles};
    // The current profile's unlockables, and the copy in force for this mission.
    bool unlockables[NUM_UNLOCKABLES] = {};
    bool missionUnlockables[NUM_UNLOCKABLES] = {};
    bool bReserved = false;
    // Counted during the current frame.
    int32_t blockingEnemies = 0;
    int32_t leavingEnemies = 0;
    double timeWithoutBlockers = 0;
    Awards awards{*this};
    GameMessages messages{*this};
    // 0 to 119; 120 after the last wave.
    int32_t waveIndex = 0;
    // 0 to 11; 12 once the campaign is complete.
    int32_t planet = 0;
    int32_t waveInPlanet = 0;
    int32_t difficulty = 0;
    float waveProgress = 0.0f;
    float planetProgress = 0.0f;
    // The scenery level and the planet it is for.
    SceneryLoader scenery{*this};
    // The level's and the background's parts as the objects read them.
    GameScenery scenerySeen{scenery.levelRef(), contextBackground};
    PlanetData planetData;
    // Registered holder of enemies that join the enemy layer at the next tick.
    ObjectRef<OqaBase> deferredEnemies{this};
    ObjectRef<OqaBase> heldObject{this};
    // PlanetData numbering; 0 for none.
    int32_t musicNumber = 0;
    int32_t uncountedGame = 0;
    // Direction of travel in radians.
    InterpolatedValue scrollDirection{6, true, true, 1.0f};
    Drops drops{*this};
    CameraRail cameraRail{*this};
    GameFlow flow{*this};
    GameView view{*this};
};
