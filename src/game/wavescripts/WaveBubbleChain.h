#pragma once
// "Chink in the Armor": twelve enemies (three saucers, three pilots, three
// chickens, three chicks) enter from above at drawn places and wander the
// field, linked into a chain: every one but the last wears a bubble that
// bursts only when the next one of the chain is gone (or itself is), so the
// chain is worked from its bare end, the last chick, back to the first saucer.
#include <cstdint>

#include "game/waves/WaveScript.h"

class Enemy;

class WaveBubbleChain : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t MEMBERS = 12;

    WaveBubbleChain();
    void local_createWave(ReceivedPacket* from) override;

    // The bubble size over member i: 50 for saucers, 40 for chickens, 30 for chicks.
    static float bubbleSize(int32_t member);

private:
    // Member i by kind, with its set-up; NULL when this peer's role refused it.
    static Enemy* makeMember(int32_t member);
};
