#pragma once
// The running game as its objects see it: the play-field rectangles and the
// world scale, the object layers, the scenery, the difficulty and the
// unlockables in force, the wave's statistics and enemy counts, and the few
// requests objects make of the game (messages, tallies, a camera shake).
// The game controller implements it; objects find it through
// PlayField::getCurrent() (or GameObject::playField()), never the controller.
#include <cstdint>
#include <string>

#include "engine/core/math/Vector.h"
#include "game/vocabulary/PlayLayer.h"

class CircleGrid;
class Context;
class ContextBackground;
class EditorLevel;
class GameObject;
class NetRandom;
class OqaBase;
class PlayerInfo;
class Scenery;
class Stats;

class PlayField {
public:
    // The current role's root's play field; NULL without a role or a game.
    static PlayField* getCurrent();

    // --- Geometry (world units, y up) ---
    // Left, top, right, bottom of what the play-field camera shows.
    virtual const float* getVisibleRect() const = 0;
    // Where a ship may fly: the visible rectangle less a margin.
    virtual const float* getShipRect() const = 0;
    // The ship rectangle grown by 5 on every side.
    virtual const float* getShipRectOuter() const = 0;
    // The visible rectangle with every edge times 1.1.
    virtual const float* getVisibleRectWide() const = 0;
    // (left, top, right, bottom) of the play field at the current zoom.
    virtual void getPlayfieldBounds(float* left, float* top, float* right, float* bottom) const = 0;
    // World units per screen pixel.
    virtual float getWorldScale() const = 0;
    virtual float getGroundLevel() const = 0;
    virtual float getScrollSpeedFactor() const = 0;
    // The current scrolling direction in radians.
    virtual float getScrollAngle() const = 0;
    // The direction the scrolling turns towards, in radians.
    virtual float getScrollTargetAngle() const = 0;
    // The camera zoom (1: the normal view).
    virtual float getZoom() const = 0;
    virtual void clampToShipRect(Vector* point) const = 0;

    // --- Layers and scenery ---
    // NULL before the game made its layers.
    virtual OqaBase* getLayer(PlayLayer layer) const = 0;
    // One entry per collision circle of the enemy side and of the players' side.
    virtual OqaBase* getEnemyCircles() = 0;
    virtual OqaBase* getPlayerCircles() = 0;
    // The broad phases over those two lists, for the hit tests.
    virtual CircleGrid* getEnemyCircleGrid() = 0;
    virtual CircleGrid* getPlayerCircleGrid() = 0;
    // The context the layers draw in, its camera the play field's.
    virtual Context* getPlayfieldContext() const = 0;
    // The whole game in one context (background, play field, foreground,
    // HUD): what an overlay draws behind itself.
    virtual Context* getGameContext() = 0;
    // The starfield and scenery behind the play field, and the context over it.
    virtual ContextBackground* getBackground() const = 0;
    virtual Context* getForeground() const = 0;
    // The planet's scenery level; NULL on planets without one.
    virtual EditorLevel* getSceneryLevel() const = 0;
    // The game's scenery as the objects read it: the level's and the
    // background's parts, each answering "none" while missing.
    virtual const Scenery& getScenery() const = 0;
    // How far the camera has travelled along the scenery level's rail.
    virtual float getRailDistance() const = 0;

    // --- The game and its options ---
    // 0 to 2.
    virtual int32_t getDifficulty() const = 0;
    // 0 to 11; 12 once the campaign is complete.
    virtual int32_t getPlanet() const = 0;
    virtual float getPlanetProgress() const = 0;
    // 0 to 119; 120 after the last wave.
    virtual int32_t getWaveIndex() const = 0;
    virtual int32_t getWaveInPlanet() const = 0;
    virtual float getWaveProgress() const = 0;
    // A wave is being played.
    virtual bool isInPlay() const = 0;
    virtual bool isBossWave() const = 0;
    // The profile's unlockables, and the copy in force for this mission; each
    // NUM_UNLOCKABLES flags by Unlockable.
    virtual const bool* getUnlockables() const = 0;
    virtual const bool* getMissionUnlockables() const = 0;
    virtual bool areTipsShown() const = 0;
    virtual bool isProgressIndicatorShown() const = 0;
    // The generator every peer draws from alike; NULL without a role.
    virtual NetRandom* getSharedRandom() const = 0;

    // --- The wave's counts ---
    virtual Stats& getWaveStats() = 0;
    // Enemies counted during the current frame: those the wave waits for, and
    // those that leave when it ends.
    virtual void countBlockingEnemy() = 0;
    virtual void countLeavingEnemy() = 0;
    virtual int32_t getBlockingEnemies() const = 0;
    virtual int32_t getLeavingEnemies() const = 0;
    // Seconds since a blocking enemy was last counted.
    virtual double getTimeWithoutBlockers() const = 0;
    // Objects still waiting to join the enemy layer (addEnemyDeferred).
    virtual bool hasDeferredEnemies() const = 0;
    // Server: whether an enemy may start a key glow now.
    virtual bool isKeyGlowDue() = 0;
    // Server, local game: one more of the award tally (Tally) at that index.
    virtual void addTally(int32_t index) = 0;
    // The award tallies (NUM_TALLIES, by Tally): of the game so far, and at
    // the last planet save.
    virtual int32_t* getTallies() = 0;
    virtual const int32_t* getSavedTallies() const = 0;

    // --- Requests ---
    // The HUD's message lines 1-3, its tip line 9; a text ID above 0 shows
    // that language text instead of the text. To every peer, or only to the
    // player of that connection.
    virtual void showMessage(int32_t messenger, int32_t textId, const std::wstring& text, float seconds) = 0;
    virtual void showMessageForPlayer(uint32_t connectionID, int32_t messenger, int32_t textId,
                                      const std::wstring& text, float seconds) = 0;
    // The tip line, only where tips are shown (a local game with the tips setting on).
    virtual void showTip(int32_t textId, const std::wstring& text, double seconds) = 0;
    // A message on this peer's HUD only.
    virtual void showLocalMessage(int32_t messenger, int32_t textId, const std::wstring& text, float seconds) = 0;
    // This peer's HUD shows a bonus (colour as the renderer takes it).
    virtual void showBonusPopup(const std::wstring& title, const std::wstring& subtitle, uint32_t colour) = 0;
    // A logical screen point in this peer's HUD units; unchanged without a HUD.
    virtual Vector screenToHud(const Vector& screen) const = 0;
    // Every peer's cameras shake.
    virtual void shakeCamera(float strength, float seconds) = 0;
    // Every peer's scrolling turns to the angle (radians) within 1 / speed seconds.
    virtual void setScrollDirection(float angle, float speed) = 0;
    // On every peer the object waits one controller tick, then joins the
    // enemy layer and becomes tangible.
    virtual void addEnemyDeferred(GameObject* object) = 0;
    // Run on every peer alike: a power-up atom (kept for the player when one
    // is given) and a weapon gift of the kind, each dropped in from the edge
    // ahead under the same UID everywhere.
    virtual void dropPowerup(PlayerInfo* reservedPlayer) = 0;
    virtual void dropGift(int32_t weaponKind) = 0;
    // Every peer's music fades out over the seconds.
    virtual void stopMusic(float seconds) = 0;
    // Every peer plays the music (the server's call), and the music of the
    // current planet.
    virtual void playMusic(int32_t music) = 0;
    virtual int32_t getPlanetMusic() const = 0;
    // The camera's distance is divided by it where the level meets the view.
    virtual float getViewFactor() const = 0;
    // This peer's current wave (if any) pays no clean-sweep bonus.
    virtual void spoilCleanSweep() = 0;

    // The server hits every enabled, on-screen, not passive enemy circle
    // whose owner is tangible, capped, once per run of one owner's circles.
    virtual void damageAllEnemies(GameObject* attacker, int32_t amount, uint32_t typeMask,
                                  const Vector& position) = 0;

protected:
    PlayField() = default;
    ~PlayField() = default;
};
