#pragma once
// The wave of a planet flown through its scenery level: the level's own
// triggers bring the enemies, so the wave's build makes nothing. Each frame
// the server fires the triggers the camera has passed in the wave's section
// of the rail and puts a collision helper under each circle that comes into
// view; the planet's tenth wave is its boss stage, titled by planet.
#include <cstdint>

#include "game/waves/Wave.h"

class PlayField;
class Scenery;

class WavePrefab : public Wave {
    OQA_DECLARE_CLASS();

public:
    // The wave in planet of a level planet's boss stage.
    static constexpr int32_t BOSS_WAVE_IN_PLANET = 9;

    // Every peer: the tenth wave of the planet is a boss wave with its
    // stage title; then the base intro.
    void local_showIntro() override;
    // Nothing: the level's triggers spawn the enemies.
    void local_createWave(ReceivedPacket* from) override;
    // Every peer ticks the wave; the server's copy then fires the due
    // triggers and places the circle helpers.
    void tick(double time, double delta) override;

    // Handler of the trigger record, on every peer: fires the loaded level's
    // rail trigger with that editor UID. A UID the level lacks, an object
    // that is no rail trigger, a trigger already fired or no level at all
    // is malformed from a host and fatal in this program's own call.
    virtual void local_activateTrigger(ReceivedPacket* from, int32_t editorUID);

    // The stage title of a planet's boss stage (1469-1472 for planets 3, 5,
    // 7 and 10); 0 for any other planet.
    static int32_t stageTitle(int32_t planet);

private:
    // Server: the unfired triggers from the section start up to (not
    // including) the camera's rail distance, in list order.
    void fireDueTriggers(const PlayField& field, const Scenery& scenery);
    // Server: a helper for every circle in view that has none.
    static void placeCircleHelpers(const PlayField& field, const Scenery& scenery);
};
