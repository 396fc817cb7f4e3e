#pragma once
// The scenery level of the current planet: read from the planet's level
// file, its parallax layers moved into the play field's scenery layers,
// and all of it emptied again when another planet's level comes. The
// loader owns the level and the planet it is for, which the controller
// replicates.
#include <cstdint>

class EditorLevel;
class GameController;

class SceneryLoader {
public:
    explicit SceneryLoader(GameController& owner) : controller(owner) {}
    SceneryLoader(const SceneryLoader&) = delete;
    SceneryLoader& operator=(const SceneryLoader&) = delete;

    // The level of the planet, unless it is loaded already; the old
    // scenery goes first. A level that does not read leaves the planet
    // without scenery, with a console line saying why.
    void load();
    // The level becomes the scenery level (owned); its layers move into the
    // scenery layers of the play field.
    void take(EditorLevel* level);
    // Empties the scenery layers and the level helpers (on a client of its
    // own objects only), deletes the level.
    void unload();
    // Deletes the level, leaving the layers as they are.
    void release();
    // The planet becomes the current one: its level is loaded on
    // every peer, the background takes its starfield style and kind.
    void setPlanet();

    // Owned; NULL without scenery.
    EditorLevel* getLevel() const { return level; }
    // The level pointer itself, for a reader that follows its changes.
    EditorLevel* const& levelRef() const { return level; }
    // The level as given, for a test's own level: neither the one before is
    // deleted nor are the layers moved (take() does both in the game).
    void setLevel(EditorLevel* newLevel) { level = newLevel; }
    // The planet whose level is loaded or comes next.
    int32_t getPlanet() const { return planet; }
    // The planet whose level comes next, loaded by the next load().
    void choosePlanet(int32_t next) { planet = next; }

private:
    GameController& controller;
    EditorLevel* level = nullptr;
    int32_t planet = 0;
};
