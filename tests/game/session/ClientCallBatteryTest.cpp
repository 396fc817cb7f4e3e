// The hostile battery of the remote calls a client may make, drawn from the
// class registry: a joined player's socket floods each (many copies a
// datagram, many datagrams a frame, and in full-size fragments) and sends it
// with each part malformed in each way its reader can fail, and another
// player of the game plays on meanwhile. A call that the registry adds gets
// its rows here without anyone writing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/io/Packet.h"
#include "engine/core/math/Vector.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "game/overlays/ContextOverlay.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "game/session/MyRootObject.h"
#include "game/session/MyRootObjectRPCs.h"
#include "support/BatteryRow.h"
#include "support/GameRig.h"
#include "support/HostileSession.h"
#include "support/RegisteredCalls.h"

namespace {

using CallBytes = HostileSession::Bytes;

// Datagrams the peer sends a frame in a flood, and the frames it lasts.
constexpr int kDatagramsPerFrame = 15;
constexpr int kFloodFrames = 40;
// A flood's datagram holds as many copies as fit this size; a fragmented
// flood's payload this one.
constexpr size_t kDatagramPayload = 500;
constexpr size_t kFragmentedPayload = 4000;
// Frames a malformed call is sent in, once a frame, and frames after an
// attack for the receiver to settle.
constexpr int kFaultFrames = 20;
constexpr int kSettleFrames = 10;

// The calls a client may make.
std::vector<RegisteredCall> clientCalls() {
    std::vector<RegisteredCall> out;
    for (const RegisteredCall& call : RegisteredCalls::all())
        if (call.bCallableFromClient) out.push_back(call);
    return out;
}

// The call's target for the peer: its own player's record where the call
// takes a player's record, else an object of the target class; 0 when the
// game has none.
uint32_t targetOf(const HostileSession& session, const RegisteredCall& call) {
    PlayerInfo* own = session.peerRecord();
    if (own && PlayerInfo::classRecord.isDerivedFrom(call.target)) return static_cast<uint32_t>(own->objectUID);
    return RegisteredCalls::objectOf(*session.roles.server, call.target);
}

// Copies of the call with the fault up to the size (at least one); empty
// when the game has nothing the fault needs. The copies it holds go to
// `copiesOut` when given.
CallBytes payloadOf(const HostileSession& session, const RegisteredCall& call, uint32_t target, const CallFault& fault,
                    size_t size, int* copiesOut = nullptr) {
    CallBytes out;
    int held = 0;
    Packet packet(PACKET_NETWORK, 8192);
    for (int copies = 0; copies < 1000; ++copies) {
        if (!RegisteredCalls::write(packet, call, target, fault, *session.roles.server)) break;
        const size_t used = static_cast<size_t>(packet.usedLength());
        if (used > size && !out.empty()) break;
        out.assign(packet.buffer, packet.buffer + used);
        held = copies + 1;
        // A truncated call ends its packet.
        if (fault.kind == CallFault::TRUNCATED) break;
    }
    if (copiesOut) *copiesOut = held;
    return out;
}

// A flood of calls a client may make keeps its sender, unless it carries
// more commands a second than a sender's payloads may: then the sender is
// dropped. Near that bound a second of game time may hold a frame more or
// less of the flood, so either is right.
BatteryRow::Drop floodDrop(double commandsPerSecond) {
    const double share = commandsPerSecond / NetRole::COMMANDSPERSECOND;
    if (share > 1.1) return BatteryRow::DROPPED;
    if (share < 0.9) return BatteryRow::KEPT;
    return BatteryRow::EITHER;
}

// Runs the attack's frames and measures them into the row.
template <class Attack>
void measure(HostileSession& session, BatteryRow& row, int frames, Attack attack) {
    const size_t logBefore = session.logSize();
    session.resetMeasures();
    for (int f = 0; f < frames; ++f) {
        attack(f);
        session.frame();
    }
    for (int f = 0; f < kSettleFrames; ++f) session.frame();
    row.attackSeconds = frames * kFrame;
    row.logBytes = session.logSize() - logBefore;
    row.longestFrame = std::max(session.longestServerFrame, session.longestClientFrame);
    row.bOthersIn = session.playerIn();
    row.bSenderDropped = !session.peerIn();
}

}  // namespace

// Every call a client may make, flooded whole and sent with each fault, by a
// joined player's socket while another player plays.
TEST(ClientCallBattery, EveryClientCallFloodedAndMalformed) {
    const std::vector<RegisteredCall> calls = clientCalls();
    ASSERT_GE(calls.size(), 5u);
    int rows = 0;
    for (const RegisteredCall& call : calls) {
        SCOPED_TRACE(call.name());
        HostileSession session;
        ASSERT_TRUE(session.joinPlayer());
        uint8_t address = 5;
        ASSERT_TRUE(session.joinPeer(address));
        // A call of a test's own class aims at objects no game has.
        if (targetOf(session, call) == 0) {
            std::printf("[ battery  ] %s: no object of its target class in a game; rows of its target only\n",
                        call.name().c_str());
        }
        auto rejoinIfDropped = [&] {
            if (session.peerIn()) return true;
            // Each peer from an address of its own, past the seat rules of one.
            return session.joinPeer(++address);
        };

        // Whole, as many copies a datagram and as many datagrams a frame as fit.
        const uint32_t target = targetOf(session, call);
        if (target != 0) {
            int copies = 0;
            const CallBytes flood = payloadOf(session, call, target, CallFault{}, kDatagramPayload, &copies);
            ASSERT_FALSE(flood.empty());
            BatteryRow row{call.name() + ", flooded"};
            row.expectedDrop = floodDrop(copies * kDatagramsPerFrame / kFrame);
            measure(session, row, kFloodFrames, [&](int) {
                for (int i = 0; i < kDatagramsPerFrame; ++i) session.send(flood);
            });
            row.judge();
            ++rows;
            ASSERT_TRUE(rejoinIfDropped());

            // Whole, in payloads of full-size fragments, two payloads a frame.
            const CallBytes big =
                payloadOf(session, call, targetOf(session, call), CallFault{}, kFragmentedPayload, &copies);
            BatteryRow fragmented{call.name() + ", flooded in fragments"};
            fragmented.expectedDrop = floodDrop(copies * 2 / kFrame);
            measure(session, fragmented, kFloodFrames / 2, [&](int) {
                for (int i = 0; i < 2; ++i) session.sendFragments(big, Node::MAXFRAGMENT);
            });
            fragmented.judge();
            ++rows;
            ASSERT_TRUE(rejoinIfDropped());
        }

        // Each fault, once a frame; the target of another player's record
        // where the call takes a player's own, as a flood. Such a call is
        // ignored with a line of the packet's budget and its sender kept: a
        // player's call may meet a record that changed hands on its way.
        std::vector<CallFault> faults = RegisteredCalls::faultsOf(call);
        if (PlayerInfo::classRecord.isDerivedFrom(call.target))
            faults.push_back({CallFault::NOTOWNED, -1, false});
        for (const CallFault& fault : faults) {
            // The other player's record is there while that player is in.
            if (fault.kind == CallFault::NOTOWNED) {
                ASSERT_NE(session.playerRecord(), nullptr) << "the other player left";
            }
            const uint32_t aim = fault.kind == CallFault::NOTOWNED
                                     ? static_cast<uint32_t>(session.playerRecord()->objectUID)
                                     : targetOf(session, call);
            if (aim == 0 && fault.argument >= 0) continue;
            const CallBytes payload = payloadOf(session, call, aim ? aim : 1u, fault, kDatagramPayload);
            if (payload.empty()) {
                std::printf("[ battery  ] %s, %s: nothing in a game to write it with\n", call.name().c_str(),
                            fault.describe().c_str());
                continue;
            }
            BatteryRow row{call.name() + ", " + fault.describe()};
            row.expectedDrop = fault.bBreaksRule ? BatteryRow::DROPPED : BatteryRow::EITHER;
            const int datagrams = fault.kind == CallFault::NOTOWNED ? kDatagramsPerFrame : 1;
            measure(session, row, kFaultFrames, [&](int) {
                for (int i = 0; i < datagrams; ++i) session.send(payload);
            });
            row.judge();
            ++rows;
            ASSERT_TRUE(rejoinIfDropped()) << "peer at 127.0.0." << int(address);
        }
    }
    std::printf("[ battery  ] %zu calls a client may make, %d rows\n", calls.size(), rows);
}

// Every call a client may not make, each in a datagram of its copies, from a
// joined player's socket: none runs, and the bars hold.
TEST(ClientCallBattery, EveryCallAClientMayNotMake) {
    HostileSession session;
    ASSERT_TRUE(session.joinPlayer());
    ASSERT_TRUE(session.joinPeer(5));
    std::vector<CallBytes> payloads;
    size_t calls = 0;
    for (const RegisteredCall& call : RegisteredCalls::all()) {
        if (call.bCallableFromClient) continue;
        ++calls;
        const uint32_t target = targetOf(session, call);
        if (target == 0) continue;
        const CallBytes payload = payloadOf(session, call, target, CallFault{}, kDatagramPayload);
        if (!payload.empty()) payloads.push_back(payload);
    }
    std::printf("[ battery  ] %zu calls a client may not make, %zu with a target in a game\n", calls,
                payloads.size());
    ASSERT_GE(payloads.size(), 20u);
    BatteryRow row{"calls a client may not make"};
    const int frames = static_cast<int>((payloads.size() + kDatagramsPerFrame - 1) / kDatagramsPerFrame);
    size_t next = 0;
    measure(session, row, frames, [&](int) {
        for (int i = 0; i < kDatagramsPerFrame && next < payloads.size(); ++i) session.send(payloads[next++]);
    });
    row.judge();
}

// A joined player pauses and resumes as fast as its client's network ticks
// go: its controls with the pause key, then the pause overlay finished, in
// turn, for four seconds. Each pause is a copy of the game for every
// client; the other player plays on and no frame stalls.
TEST(ClientCallBattery, PauseAndResumeEveryFrame) {
    GameRig::Setup setup;
    setup.gameType = kGameType;
    GameRig rig(setup);
    GameClient* other = rig.joinLateClient();
    ASSERT_NE(other, nullptr);
    MyRootObject* clientRoot = rig.clientRoot();
    ASSERT_NE(clientRoot, nullptr);
    PlayerInfo* own = clientRoot->findPlayerInfoByConnection(rig.client->hostUID);
    ASSERT_NE(own, nullptr);
    const uint32_t hostileUID = rig.client->hostUID;
    const size_t logBefore = rig.readLog().size();
    BatteryRow row{"pause and resume every frame"};
    row.expectedDrop = BatteryRow::KEPT;
    int pauses = 0;
    const int frames = static_cast<int>(4.0 / rig.frameLength);
    for (int f = 0; f < frames; ++f) {
        const ContextOverlay* overlay = clientRoot->contextOverlay.get();
        rig.onClient([&] {
            if (!overlay) {
                PlayerInfoSendControlsRPC::send(own, Vector(), Vector(), false, false, false, DIK_ESCAPE, 0);
            } else {
                ++pauses;
                FinishOverlayRPC::send(clientRoot, overlay->objectUID);
            }
        });
        row.longestFrame = std::max(row.longestFrame, frameSecondsOf([&] { rig.step(); }));
    }
    row.attackSeconds = frames * rig.frameLength;
    row.logBytes = rig.readLog().size() - logBefore;
    row.bOthersIn = other->exitReason == NetRole::EXIT_NONE && other->getNodeCount() == 1 &&
                    rig.server->findNodeByUID(other->hostUID) != nullptr;
    row.bSenderDropped = rig.server->findNodeByUID(hostileUID) == nullptr;
    std::printf("[ battery  ] %d pauses in %.1f s\n", pauses, row.attackSeconds);
    EXPECT_GE(pauses, 1);
    row.judge();
}
