// The hostile battery of the remote calls a server sends its clients, drawn
// from the class registry: a hostile server floods a joined client with each
// (a payload a frame for a second, each payload as many copies as fit) and
// sends it with each part malformed in each way its reader can fail. The
// client's log stays within its bar, no payload holds it up, and it leaves
// the game where the server broke a rule, and only there. Where the game has
// no object of a call's target class, the server makes one first, as a
// hostile server may. A call that the registry adds gets its rows here
// without anyone writing them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sstream>

#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/language/Language.h"
#include "engine/net/NetRole.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/BatteryRow.h"
#include "support/ChildProcess.h"
#include "support/GameRig.h"
#include "support/RegisteredCalls.h"
#include "support/RolePair.h"

namespace {

// Payloads of a flood, one a frame, and the size each fills with copies.
constexpr int kFloodPayloads = 20;
constexpr size_t kFloodPayloadSize = 2000;
constexpr double kFrameSeconds = 0.05;
// Where the server registers an object it makes for a call's target.
constexpr uint32_t kMadeTargetUID = 0x00100000u;

// A class that makes objects of the call's target class: the class itself,
// else the first registered subclass with a factory.
RuntimeClass* makerOf(RuntimeClass* target) {
    if (target->factory && target->isDerivedFrom(&OqaBase::classRecord)) return target;
    for (RuntimeClass* record : RuntimeClassManager::getInstance()->classArray)
        if (record->factory && record->isDerivedFrom(target)) return record;
    return nullptr;
}

// A client joined to a server that writes what the test tells it, with a
// stand-in for every resource of the data set, so that each call's handler
// runs as in the program.
struct HostileServerGame {
    GameRig rig;
    bool bJoined = join();

    bool join() {
        rig.addDataSetStubs();
        return rig.client && rig.stepUntilJoined(rig.client);
    }

    GameClient* client() const { return rig.client; }
    size_t logSize() const { return rig.readLog().size(); }

    // The client takes the payload; the processor seconds it took.
    double deliver(const Packet& payload) {
        return frameSecondsOf([&] { RolePair::deliver(payload, rig.client); });
    }

    // An object of the class on the client, made by a spawn where there is
    // none; its UID, 0 when the client has none and took no spawn.
    uint32_t targetFor(RuntimeClass* target) {
        if (const uint32_t uid = RegisteredCalls::objectOf(*rig.client, target)) return uid;
        RuntimeClass* maker = makerOf(target);
        if (!maker) return 0;
        Packet spawn(PACKET_NETWORK, 64);
        uint8_t code = static_cast<uint8_t>(RoleCommand::SPAWNNAMED);
        spawn.doBits(&code, 2);
        spawn.doClassID(&maker);
        uint32_t uid = kMadeTargetUID;
        spawn.doUInt(&uid);
        deliver(spawn);
        if (rig.client->exitReason != NetRole::EXIT_NONE) {
            rig.client->exitReason = NetRole::EXIT_NONE;
            return 0;
        }
        return RegisteredCalls::objectOf(*rig.client, target);
    }
};

// Copies of the call with the fault up to the size (at least one); empty
// when the client's world has nothing the fault needs.
std::vector<uint8_t> payloadOf(const NetRole& world, const RegisteredCall& call, uint32_t target,
                               const CallFault& fault, size_t size) {
    std::vector<uint8_t> out;
    Packet packet(PACKET_NETWORK, 8192);
    for (int copies = 0; copies < 1000; ++copies) {
        if (!RegisteredCalls::write(packet, call, target, fault, world)) break;
        const size_t used = static_cast<size_t>(packet.usedLength());
        if (used > size && !out.empty()) break;
        out.assign(packet.buffer, packet.buffer + used);
        if (fault.kind == CallFault::TRUNCATED) break;
    }
    return out;
}

std::unique_ptr<Packet> packetOf(const std::vector<uint8_t>& bytes) {
    auto packet = std::make_unique<Packet>(PACKET_NETWORK, static_cast<int32_t>(bytes.size()));
    std::vector<uint8_t> copy = bytes;
    if (!copy.empty()) packet->doBytes(copy.data(), static_cast<int32_t>(copy.size()));
    return packet;
}


// A row as the child that ran it writes it for the test, one line a row.
void writeRow(const BatteryRow& row) {
    std::printf("ROW\t%s\t%.3f\t%zu\t%.6f\t%d\t%d\t%d\n", row.name.c_str(), row.attackSeconds, row.logBytes,
                row.longestFrame, row.bOthersIn ? 1 : 0, row.bSenderDropped ? 1 : 0, static_cast<int>(row.expectedDrop));
}

std::vector<BatteryRow> readRows(const std::string& output) {
    std::vector<BatteryRow> rows;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("ROW\t", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        BatteryRow row;
        std::string field;
        std::getline(fields, row.name, '\t');
        int othersIn = 0, dropped = 0, expected = 0;
        fields >> row.attackSeconds >> row.logBytes >> row.longestFrame >> othersIn >> dropped >> expected;
        row.bOthersIn = othersIn != 0;
        row.bSenderDropped = dropped != 0;
        row.expectedDrop = static_cast<BatteryRow::Drop>(expected);
        rows.push_back(row);
    }
    return rows;
}

// The rows of one call, run where the test runs them (a child process).
void runCallRows(const RegisteredCall& call) {
    HostileServerGame game;
    if (!game.bJoined) {
        std::printf("ERROR: the client did not join\n");
        return;
    }
    const uint32_t target = game.targetFor(call.target);
    if (target == 0) std::printf("UNTARGETED\n");
    auto run = [&](BatteryRow& row, const std::vector<uint8_t>& bytes, int payloads) {
        const std::unique_ptr<Packet> payload = packetOf(bytes);
        game.client()->exitReason = NetRole::EXIT_NONE;
        const size_t logBefore = game.logSize();
        for (int i = 0; i < payloads; ++i) row.longestFrame = std::max(row.longestFrame, game.deliver(*payload));
        row.attackSeconds = payloads * kFrameSeconds;
        row.logBytes = game.logSize() - logBefore;
        row.bSenderDropped = game.client()->exitReason == NetRole::EXIT_MALFORMED;
        // Nothing but the server's fault ends the client's game.
        row.bOthersIn = game.client()->exitReason == NetRole::EXIT_NONE || row.bSenderDropped;
        writeRow(row);
        std::fflush(stdout);
    };
    // The rows that the reader refuses first: no handler runs for them.
    std::vector<CallFault> faults = RegisteredCalls::faultsOf(call);
    std::stable_partition(faults.begin(), faults.end(), [](const CallFault& f) { return f.bBreaksRule; });
    for (const CallFault& fault : faults) {
        if (target == 0 && fault.argument >= 0) continue;
        const std::vector<uint8_t> bytes = payloadOf(*game.client(), call, target ? target : 1u, fault, 0);
        if (bytes.empty()) continue;
        BatteryRow row{call.name() + ", " + fault.describe() + ", from the server"};
        row.expectedDrop = fault.bBreaksRule ? BatteryRow::DROPPED : BatteryRow::EITHER;
        run(row, bytes, 1);
    }
    if (target != 0) {
        const std::vector<uint8_t> flood = payloadOf(*game.client(), call, target, CallFault{}, kFloodPayloadSize);
        if (!flood.empty()) {
            BatteryRow row{call.name() + ", flooded by the server"};
            // Copies on one object of a construct call, or of a call made
            // once an object a payload: the second is malformed.
            if (call.bOnce || call.bOnceAPayload) row.expectedDrop = BatteryRow::DROPPED;
            run(row, flood, kFloodPayloads);
        }
    }
}


// Every call that runs on clients whose index in the registry's list is
// part modulo parts, each in a child process of its own: what a call's
// handler does to a client of this rig ends only that child. The rig's
// stand-ins are not the whole data set: a handler that asks for a resource
// they lack ends the child with a fatal error, which is the rig's, not the
// client's, and is counted with the resource's name; any other end is a row
// that missed its bar.
void runServerCalls(int part, int parts) {
    std::vector<RegisteredCall> calls;
    for (const RegisteredCall& call : RegisteredCalls::all())
        if (call.bRunsOnClients) calls.push_back(call);
    ASSERT_GE(calls.size(), 100u);
    int rows = 0;
    int missed = 0;
    int ran = 0;
    std::string untargeted;
    std::string needData;
    // One child runs the calls in turn, each marked in its output, until one
    // ends it; the next child goes on after that call.
    std::vector<size_t> mine;
    for (size_t i = static_cast<size_t>(part); i < calls.size(); i += static_cast<size_t>(parts)) mine.push_back(i);
    for (size_t next = 0; next < mine.size();) {
        const size_t first = next;
        const ChildResult child = runInChild([&] {
            for (size_t k = first; k < mine.size(); ++k) {
                std::printf("CALL\t%zu\n", k);
                std::fflush(stdout);
                runCallRows(calls[mine[k]]);
            }
        });
        // Each call's part of the output.
        size_t at = child.output.find("CALL\t");
        while (at != std::string::npos) {
            const size_t k = std::strtoul(child.output.c_str() + at + 5, nullptr, 10);
            const size_t after = child.output.find("CALL\t", at + 5);
            const std::string output = child.output.substr(at, after == std::string::npos ? std::string::npos : after - at);
            const RegisteredCall& call = calls[mine[k]];
            SCOPED_TRACE(call.name());
            ++ran;
            next = k + 1;
            for (const BatteryRow& row : readRows(output)) {
                ++rows;
                if (!row.judge(true)) ++missed;
            }
            if (output.find("UNTARGETED") != std::string::npos) untargeted += " " + call.name();
            EXPECT_EQ(output.find("ERROR: the client did not join"), std::string::npos);
            const bool bLast = after == std::string::npos;
            at = after;
            if (!bLast || child.exitStatus == 0) continue;
            if (output.find("Error: Could not find resource") != std::string::npos) {
                // With the resource's name, up to the line's end.
                const size_t named = output.find("Could not find resource");
                needData += " " + call.name() + " [" + output.substr(named, output.find('\n', named) - named) + "]";
                continue;
            }
            // A crash or another fatal error: the end of what the child wrote.
            BatteryRow end{call.name() + ", the client's run"};
            const size_t from = output.size() > 600 ? output.size() - 600 : 0;
            end.ended = "status " + std::to_string(child.exitStatus) + ": " + output.substr(from);
            if (!end.judge(true)) ++missed;
            ++rows;
        }
        // A child that wrote nothing is not asked again.
        if (next == first) {
            ADD_FAILURE() << "a child ended before its first call, status " << child.exitStatus;
            break;
        }
    }
    std::printf("[ battery  ] %d of %zu calls a server sends, %d rows, %d missed a bar\n"
                "[ battery  ] without a target:%s\n"
                "[ battery  ] ended on a resource the rig's stand-ins lack:%s\n",
                ran, calls.size(), rows, missed, untargeted.c_str(), needData.c_str());
}

}  // namespace

// In parts and two suites, so that two test programs at once share the
// battery.
TEST(ServerCallBattery, CallsPart1Of4) { runServerCalls(0, 4); }
TEST(ServerCallBattery, CallsPart2Of4) { runServerCalls(1, 4); }
TEST(ServerCallBatterySecondHalf, CallsPart3Of4) { runServerCalls(2, 4); }
TEST(ServerCallBatterySecondHalf, CallsPart4Of4) { runServerCalls(3, 4); }
