#pragma once
// A crab arm with a throwing tip: after launch it cycles through throw and
// wind-up a given number of times, then rests. Each wind-up loads a ball
// into the tip, picks a player alike on every peer and swings the arm back;
// each throw forces the tip to throw what it still carries and swings the
// arm forward. Every step lasts 1 / swingSpeed seconds. The concrete arms
// hold the poses.
// States: 1 rest, 2 throw, 3 wind-up.
#include <cstdint>

#include "game/enemies/CrabTentacle5.h"

class CrabSegment5Launch;
class Packet;

class CrabTentacle5Launch : public CrabTentacle5 {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_REST = 1, STATE_THROW = 2, STATE_WIND_UP = 3 };
    // The tip stands this far along the last link.
    static constexpr float TIP_X = 96.0f;
    // The tip's chainScale after two links, and otherwise.
    static constexpr float TIP_CHAIN_SCALE_TWO_LINKS = 0.75f;
    static constexpr float TIP_CHAIN_SCALE = 0.5625f;

    float swingSpeed = 1.0f;
    int32_t launchesLeft = 0;
    // Loaded into the tip before each throw (1: a ball).
    int32_t cargoToLoad = 0;

    CrabTentacle5Launch() = default;
    ~CrabTentacle5Launch() override = default;

    // The arm, its tip, then rest at once.
    void local_construct(ReceivedPacket* from, int32_t armType, Vector where, float angle) override;
    // Every peer: the cycle's values, the throw after the delay. A swing
    // speed of 0 or less, or a negative delay, from a peer is malformed.
    void local_launch(ReceivedPacket* from, float newSwingSpeed, double delay, int32_t newLaunchesLeft,
                      int32_t newCargoToLoad);
    void local_onStateChange(ReceivedPacket* from) override;
    // Enemy's state, the state machine, swing speed (half), throws left and
    // cargo to load. A peer's swing speed of 0 or less is malformed.
    void netSerializeState(Packet& packet) override;

    // Sends the arm's pose for the state; nothing here.
    virtual void applyPose(int32_t poseState);

    // The tip: the last child. An arm without children is fatal ("cs!=NULL").
    CrabSegment5Launch* getLaunchSegment() const;
    // The last child when it is a tip, else NULL (a host may have removed it).
    CrabSegment5Launch* findTip() const;

    // The "swish" pitch offset for a swing speed: 2 (s - 0.5) within 0 .. 1.
    static float swishPitchOffset(float swingSpeed);

private:
    // The tip for the state's calls; NULL when there is none. An arm without
    // children is refused from a peer and fatal otherwise.
    CrabSegment5Launch* tipForCall(ReceivedPacket* from) const;

protected:
    // The pose of a state as the concrete arms give it: a1, a2, a3.
    void sendPose(const float (&angles)[3]);
};
