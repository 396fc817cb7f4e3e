#pragma once
// "Armored Division": ten armoured sphere ships come in one after another
// from above the top edge, each at a random place across the width; a ship
// curves through three random points of the upper and middle field, then
// dives out through the bottom edge at another random place and is removed
// there. The first comes at once, each further one after 1 to 10 s, or at
// once when no released ship is left.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupDelay;

class WaveSphereships : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SHIPS = 10;
    static constexpr int32_t ROAMS = 3;

    WaveSphereships();
    // The release group, then each ship with its program.
    void local_createWave(ReceivedPacket* from) override;

private:
    // One ship into the release group: its entry, three roams, the exit and
    // the end. False when this peer's role refused an object.
    static bool buildShip(GroupDelay* release);
};
