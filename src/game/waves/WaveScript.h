#pragma once
// The frame every scripted wave shares. A script is a Wave subclass that the
// registry knows under its stated class ID with Wave as its parent; its
// constructor hands WaveScript its title, subtitle and clean-sweep offer, and
// it overrides local_createWave (where it needs to, also the intro, the end
// test, the state change or the end). For each remote-called slot it
// overrides it registers one record under the stated ID, running on every
// peer and reaching the override through the virtual slot. The game flow
// sends Wave's own records, so a script's are never sent, but every peer's
// registry holds the same classes.
//
//   // WaveFirst.cpp
//   OQA_IMPLEMENT_WAVE_SCRIPT(WaveFirst, CLASSID_WAVEFIRST);
//   OQA_WAVE_CREATE_RECORD(WaveFirst, 0xebb06025);
//   WaveFirst::WaveFirst() : WaveScript(TEXT_WAVEFIRST) {}
//
// local_createWave runs once per wave on every peer, with both of the role's
// execution flags set: every object is made with createInOrder (register,
// construct, post-replicate, configure, place), a NavKill with appendKill.
// Every peer makes the same objects in the same order, so under the same
// UIDs, and draws the same numbers from the shared generator.
#include <cstdint>

#include "engine/core/rpc/RPCRecord.h"
#include "game/vocabulary/PlayLayer.h"
#include "game/waves/Wave.h"

class NavKill;
class Navigator;
class Packet;
class Razizor;
class RazizorMetal;
class RazizorPilot;

// The script's class record: its stated ID, parent Wave, a factory.
#define OQA_IMPLEMENT_WAVE_SCRIPT(Cls, ID) OQA_IMPLEMENT_HASHED_CLASS(Cls, ID, OQA_PARENT(Wave), OQA_LINK_FACTORY(Cls))

// The records of the overridden slots (in the order of the slots they stand
// for: the intro's before the build's; a state change's after the build's).
#define OQA_WAVE_STATE_RECORD(Cls, ID) \
    OQA_RPC(Cls##OnStateChangeRPC, Cls, local_onStateChange, ID, RPC::RUNS_EVERYWHERE)
#define OQA_WAVE_INTRO_RECORD(Cls, ID) OQA_RPC(Cls##ShowIntroRPC, Cls, local_showIntro, ID, RPC::RUNS_EVERYWHERE)
#define OQA_WAVE_CREATE_RECORD(Cls, ID) OQA_RPC(Cls##CreateWaveRPC, Cls, createWaveOnce, ID, RPC::RUNS_EVERYWHERE)
#define OQA_WAVE_END_RECORD(Cls, ID) OQA_RPC(Cls##EndWaveRPC, Cls, local_endWave, ID, RPC::RUNS_EVERYWHERE)

class WaveScript : public Wave {
public:
    // The play-field rectangle (y up) at the controller's zoom.
    struct Bounds {
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // The controller's layer. A script that finds no game or no layer stops
    // with a failed assertion.
    static OqaBase* layer(PlayLayer which);
    // (-400 z, 240 z, 400 z, -240 z) at zoom z; a failed assertion without a game.
    static Bounds playfieldBounds();
    // A NavKill at the end of the navigator's queue: registered and appended
    // only, with no construct or post-replication call.
    static NavKill* appendKill(Navigator* navigator);
    // A razizor made in order, its body frame set and looking at the player:
    // the zig-zag chick, the metal one with the fourth face, the pilot in his
    // helmet. NULL where the role refuses it.
    static Razizor* createZigZagRazizor(int32_t bodyFrame);
    static RazizorMetal* createMetalRazizor(int32_t bodyFrame);
    static RazizorPilot* createPilotRazizor(int32_t bodyFrame);
    // A play-field quantity times a constant, widened to double for the
    // product and stored back as a float (exact places such as 276 for
    // 1.15 half-heights of a 480-high field).
    static float scaled(float quantity, double factor) { return static_cast<float>(quantity * factor); }

protected:
    explicit WaveScript(int32_t title, int32_t subtitle = 0, bool bCleanSweepOffered = false);

    // A class used twice in the campaign gets variant 0 first and 1 later;
    // any variant above 0 is read as the later form, so no variant leaves an
    // enemy unmade.
    bool isLaterForm() const { return variant > 0; }

    // For a script whose state is its stage: the wave's state machine after
    // the base's values. A peer's state or target outside 0 to last, or a
    // time in state that is not finite, marks the packet malformed and
    // changes nothing (a stage past the table would never end).
    void serializeStages(Packet& packet, int32_t last);
    // A state change outside 0 to last: true when a peer's command was
    // refused (the handler leaves); a failed assertion in this program's
    // own code.
    bool refuseStageOutside(ReceivedPacket* from, int32_t last);
};
