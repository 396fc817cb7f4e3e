#pragma once
// "Spawning Trouble": one portal enters from above the top edge and wanders
// the field from one random point to the next for the whole wave. It
// releases 32 visitors in bursts of three: chickens and chicks that each fly
// to one random point and stay, and every eighth a chick in a saucer that
// keeps flying between random points.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;
class GroupSpawner;

class WaveSpawnerRandom : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t VISITORS = 32;

    WaveSpawnerRandom();
    // The portal and its wander, then every visitor into it with its flight.
    void local_createWave(ReceivedPacket* from) override;

private:
    // Visitor i: a saucer when i + 1 is a multiple of 8, a chick when i is
    // odd, a chicken otherwise; with its flight, into the portal. False
    // when this peer's role refused an object.
    static bool buildVisitor(GroupSpawner* portal, int32_t i);
    static Enemy* makeVisitor(int32_t i);
};
