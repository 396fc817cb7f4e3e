/*
 * Binds each remote call to a controller method, or to a small lambda, under a fixed 32-bit id and
 * flags that say which machines run it. Lambdas serve where the target sits on a part of the
 * controller, such as its messages, camera rail or awards, or where an argument travels in a
 * wrapper type that has to be opened first. The types listed after a lambda are the arguments that
 * travel, so they must match its parameters in order, leaving out the controller and the
 * ReceivedPacket.
 */
#pragma once
// The remote calls of GameController, registered after the controller's own
// class in this order. None may be requested by a client.
#include <cstdint>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/controller/GameController.h"
#include "game/framework/GameObject.h"

// The 44 award tallies as 176 raw bytes (little-endian int32). A raw record
// has no property description: describing it is fatal "Unsupported.".
struct AwardTallies {
    // Starts at zero, so a record built to be read into holds no stray numbers.
    int32_t values[GameController::NUM_TALLIES] = {};

    AwardTallies() = default;
    // The source must hold at least NUM_TALLIES integers; neither null nor length is checked.
    explicit AwardTallies(const int32_t* from) {
        for (int i = 0; i < GameController::NUM_TALLIES; i++) values[i] = from[i];
    }
    // One function serves both directions. The byte order is spelled out by shifts, so the result
    // does not depend on the machine.
    void netSerialize(Packet& packet) {
        uint8_t bytes[GameController::NUM_TALLIES * 4];
        // The lowest byte goes first: 300 is 0x12C and is written as 2C 01 00 00. The cast to
        // unsigned keeps the shift well defined for negatives; -1 becomes four FF bytes.
        if (packet.bWriting)
            for (int i = 0; i < GameController::NUM_TALLIES; i++)
                for (int b = 0; b < 4; b++) bytes[4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(values[i]) >> (8 * b));
        packet.doBytes(bytes, sizeof bytes);
        // A writer stops here and keeps its values as they were.
        if (packet.bWriting) return;
        for (int i = 0; i < GameController::NUM_TALLIES; i++) {
            // Unsigned, because moving a byte of 0x80 or more up by 24 bits would not fit a signed
            // integer.
            uint32_t v = 0;
            for (int b = 0; b < 4; b++) v |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
            // After a failed read the buffer may not be filled, so the tallies become zero instead
            // of taking its contents.
            values[i] = packet.hasError() ? 0 : static_cast<int32_t>(v);
        }
    }
};

// The one record here that adds RPC::ONCE to its flags.
OQA_RPC(GameControllerConstructRPC, GameController, local_construct, 0xaf993106, RPC::RUNS_EVERYWHERE | RPC::ONCE);
OQA_RPC_CALL(GameControllerSetMessageRPC, GameController, 0x500586f2, RPC::RUNS_ON_CLIENTS,
             ([](GameController* gc, ReceivedPacket* from, int32_t messenger, int32_t textID, WideString<256> text,
                 float seconds) { gc->getMessages().local_setMessage(from, messenger, textID, text.value, seconds);
             }),
             int32_t, int32_t, WideString<256>, float);
// The connection is the first argument to travel, wrapped as a DWORDValue and opened only for the
// call.
OQA_RPC_CALL(GameControllerSetMessageForPlayerRPC, GameController, 0x63db844d, RPC::RUNS_ON_CLIENTS,
             ([](GameController* gc, ReceivedPacket* from, DWORDValue connection, int32_t messenger, int32_t textID,
                 WideString<256> text, float seconds) {
                 gc->getMessages().local_setMessageForPlayer(from, connection.value, messenger, textID, text.value,
                                                             seconds);
             }),
             DWORDValue, int32_t, int32_t, WideString<256>, float);
// The type mask travels as a signed integer.
OQA_RPC_CALL(GameControllerDamageAllEnemiesRPC, GameController, 0xe4a7457f, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, GameObject* attacker, int32_t amount, int32_t typeMask, Vector position) {
                 // The bits survive the round trip: mask 0x80000000 travels as -2147483648 and is
                 // the same mask again after this cast.
                 gc->local_damageAllEnemies(attacker, amount, static_cast<uint32_t>(typeMask), position);
             }),
             GameObject*, int32_t, int32_t, Vector);
OQA_RPC(GameControllerPlayMusicRPC, GameController, local_playMusic, 0xf7af2f18, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(GameControllerStopMusicRPC, GameController, local_stopMusic, 0xfc462912, RPC::RUNS_EVERYWHERE, float);
// Registered and never sent.
OQA_RPC(GameControllerEmptyCallRPC, GameController, local_emptyCall, 0xee3192e6, RPC::RUNS_EVERYWHERE);
OQA_RPC(GameControllerDiscardHeldObjectRPC, GameController, local_discardHeldObject, 0x76e817c5, RPC::RUNS_EVERYWHERE);
OQA_RPC(GameControllerLoadPlanetSceneryRPC, GameController, local_loadPlanetScenery, 0xbb8a5bde, RPC::RUNS_EVERYWHERE);
OQA_RPC(GameControllerResetLevelTriggersRPC, GameController, local_resetLevelTriggers, 0x252b5500,
        RPC::RUNS_EVERYWHERE);
// Carries no arguments, so the new state is not part of this call.
OQA_RPC(GameControllerOnStateChangeRPC, GameController, local_onStateChange, 0xde571ec5, RPC::RUNS_EVERYWHERE);
// Clients: shakes the background's camera, then the play field's.
OQA_RPC(GameControllerShakeCameraRPC, GameController, local_shakeCamera, 0x25e2f3ed, RPC::RUNS_ON_CLIENTS, float,
        float);
// The zoom travels exactly; both cameras move over 1 / speed seconds.
OQA_RPC_CALL(GameControllerSetZoomRPC, GameController, 0xaa92024f, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, FullFloat zoom, float speed) { gc->local_setZoom(zoom.value, speed); }), FullFloat,
             float);
// The angle travels exactly; radians.
OQA_RPC_CALL(GameControllerSetScrollDirectionRPC, GameController, 0xf7ffe8d1, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, FullFloat angle, float speed) {
                 gc->local_setScrollDirection(angle.value, speed);
             }),
             FullFloat, float);
// The camera rail's records stay on the controller, the rail's owner.
OQA_RPC_CALL(GameControllerSetCameraRailPositionRPC, GameController, 0xe1e98d2f, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, ReceivedPacket* from, int32_t node, float segmentDistance, float distance,
                 float speed, bool bBraking) {
                 // The packet comes last here, although the lambda receives it second.
                 gc->getCameraRail().local_setPosition(node, segmentDistance, distance, speed, bBraking, from);
             }),
             int32_t, float, float, float, bool);
// The wave number travels but the receiver's own current wave is used.
OQA_RPC_CALL(GameControllerRewindCameraRailRPC, GameController, 0xe784396c, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, ReceivedPacket* from, int32_t, double seconds) {
                 // The unnamed integer must stay in both lists, or the seconds would be read from
                 // the wrong place in the packet.
                 gc->getCameraRail().local_rewind(seconds, from);
             }),
             int32_t, double);
// The object waits, intangible, in deferredEnemies until the next tick.
OQA_RPC(GameControllerAddEnemyDeferredRPC, GameController, local_addEnemyDeferred, 0x5197ea11, RPC::RUNS_EVERYWHERE,
        GameObject*);
OQA_RPC(GameControllerSetWaveRPC, GameController, local_setWave, 0x24bd01e0, RPC::RUNS_EVERYWHERE, int32_t);
// The lambda owns its copy of the tallies, so the pointer it passes on is valid only during the
// call.
OQA_RPC_CALL(GameControllerSetSavedAwardTalliesRPC, GameController, 0xe048e9cc, RPC::RUNS_ON_CLIENTS,
             ([](GameController* gc, AwardTallies t) { gc->getAwards().local_setSavedAwardTallies(t.values); }),
             AwardTallies);
// Uses the same 176-byte layout as the saved tallies; only the id and the target method differ.
OQA_RPC_CALL(GameControllerSetAwardTalliesRPC, GameController, 0xc8e80232, RPC::RUNS_ON_CLIENTS,
             ([](GameController* gc, AwardTallies t) { gc->getAwards().local_setAwardTallies(t.values); }),
             AwardTallies);
