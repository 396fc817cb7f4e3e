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
    // Owned; NULL without scenery.
    EditorLevel* level = nullptr;
    // The planet whose level is loaded or comes next.
    int32_t planet = 0;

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

private:
    GameController& controller;
};
