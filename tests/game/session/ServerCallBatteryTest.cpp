// The hostile battery of the remote calls a server sends its clients, drawn
// from the class registry: a hostile server floods a joined client with each
// (a payload a frame for a second, each payload as many copies as fit) and
// sends it with each part malformed in each way its reader can fail. The
// client's log stays within its bar, no payload holds it up, and it leaves
// the game where the server broke a rule, and only there. Where the game has
// no object of a call's target class, the server makes one first, as a
// hostile server may. Each call is also sent once, whole, into the worlds a
// hostile server can leave a client in (a root without a game, a game under
// its pause menu, a game without the player's ship): it does its work or the
// client leaves with the reason, and the program goes on. A call that the
// registry adds gets its rows here without anyone writing them.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <sstream>

#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/language/Language.h"
#include "engine/net/NetRole.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "platform/WideText.h"
#include "support/BatteryRow.h"
#include "support/ChildProcess.h"
#include "support/GameRig.h"
#include "support/HostileWorld.h"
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
        writeSpawnNamed(spawn, maker, kMadeTargetUID);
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

// The payloads into the client, held to the bars as the row.
void runRow(HostileServerGame& game, BatteryRow& row, const std::vector<uint8_t>& bytes, int payloads) {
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
}

// The worlds past the full game that each call is also sent into.
constexpr HostileWorld kWorlds[] = {HostileWorld::BAREROOT, HostileWorld::MENUS, HostileWorld::NOSHIP};

// A game left in the world, kept by the child process that runs the rows
// from one to the next while it stays in that world (joining a client costs
// more than most rows); NULL when none could be made. One rig at a time: no
// other may be made while it is kept.
HostileServerGame* gameIn(HostileWorld world) {
    static std::unique_ptr<HostileServerGame> game;
    static HostileWorld kept = HostileWorld::FULLGAME;
    if (game && kept == world) {
        // What the last row made stays out of the next one's way.
        netDeleteOnClient(game->rig, kMadeTargetUID);
        game->client()->exitReason = NetRole::EXIT_NONE;
        if (isInHostileWorld(game->rig, world)) return game.get();
    }
    game.reset();
    game = std::make_unique<HostileServerGame>();
    kept = world;
    if (!game->bJoined || !enterHostileWorld(game->rig, world)) {
        std::printf("ERROR: the client did not get %s\n", describeHostileWorld(world));
        game.reset();
    }
    return game.get();
}

// The call once, whole, into a world a hostile server can leave of the game
// (its target made there first where the world has none): it does its work
// or refuses the server, and the client's program goes on.
void runWorldRow(const RegisteredCall& call, HostileWorld world) {
    // A test's own call stands only in that test's world.
    if (RegisteredCalls::isTestsOwn(call)) return;
    HostileServerGame* game = gameIn(world);
    if (!game) return;
    const uint32_t target = game->targetFor(call.target);
    if (target == 0) return;
    const std::vector<uint8_t> bytes = payloadOf(*game->client(), call, target, CallFault{}, 0);
    if (bytes.empty()) return;
    BatteryRow row{call.name() + ", whole " + describeHostileWorld(world)};
    runRow(*game, row, bytes, 1);
}

// The rows of one call on a game that joined, run where the test runs them
// (a process of their own).
void runCallRows(HostileServerGame& game, const RegisteredCall& call) {
    const uint32_t target = game.targetFor(call.target);
    if (target == 0) std::printf("UNTARGETED\n");
    // The rows that the reader refuses first: no handler runs for them.
    std::vector<CallFault> faults = RegisteredCalls::faultsOf(call);
    std::stable_partition(faults.begin(), faults.end(), [](const CallFault& f) { return f.bBreaksRule; });
    for (const CallFault& fault : faults) {
        if (target == 0 && fault.argument >= 0) continue;
        const std::vector<uint8_t> bytes = payloadOf(*game.client(), call, target ? target : 1u, fault, 0);
        if (bytes.empty()) continue;
        BatteryRow row{call.name() + ", " + fault.describe() + ", from the server"};
        row.expectedDrop = fault.bBreaksRule ? BatteryRow::DROPPED : BatteryRow::EITHER;
        runRow(game, row, bytes, 1);
    }
    if (target != 0) {
        const std::vector<uint8_t> flood = payloadOf(*game.client(), call, target, CallFault{}, kFloodPayloadSize);
        if (!flood.empty()) {
            BatteryRow row{call.name() + ", flooded by the server"};
            // Copies on one object of a construct call, or of a call made
            // once an object a payload: the second is malformed.
            if (call.bOnce || call.bOnceAPayload) row.expectedDrop = BatteryRow::DROPPED;
            runRow(game, row, flood, kFloodPayloads);
        }
    }
}


// The rows of one call in a copy of a game that joined: the child process
// that runs the calls joins once and forks a copy for each call, which
// starts from the game as it joined (joining costs more than most calls'
// rows) and whose end the child takes as its own where it was not normal,
// so that the call is judged by it and the next child goes on after it.
// The joined game goes with the child's last call or end.
void runCallRowsInACopy(const RegisteredCall& call, bool bLast) {
    static std::unique_ptr<HostileServerGame> joined;
    if (!joined) joined = std::make_unique<HostileServerGame>();
    if (!joined->bJoined) {
        std::printf("ERROR: the client did not join\n");
        joined.reset();
        return;
    }
    std::fflush(stdout);
    const pid_t copy = fork();
    if (copy == 0) {
        runCallRows(*joined, call);
        std::fflush(stdout);
        _exit(0);
    }
    int status = 0;
    const bool bEnded = copy > 0 && waitpid(copy, &status, 0) == copy;
    if (bEnded && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        if (bLast) joined.reset();
        return;
    }
    joined.reset();
    if (!bEnded) std::printf("ERROR: the client did not run in a process of its own\n");
    std::fflush(stdout);
    _exit(!bEnded ? 1 : WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
}

// The processor seconds of the child processes that ended so far.
double childProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// Runs body(k) for k = 0 .. count - 1 in turn, in a child process, each
// marked in its output, until one ends the child; the next child goes on
// after that one. judge(k, output, status) takes each one's part of the
// output, with the child's exit status where it ended the child, else 0.
void runEachInChildren(size_t count, const std::function<void(size_t)>& body,
                       const std::function<void(size_t, const std::string&, int)>& judge) {
    for (size_t next = 0; next < count;) {
        const size_t first = next;
        const ChildResult child = runInChild([&] {
            for (size_t k = first; k < count; ++k) {
                std::printf("ITEM\t%zu\n", k);
                std::fflush(stdout);
                body(k);
            }
        });
        size_t at = child.output.find("ITEM\t");
        while (at != std::string::npos) {
            const size_t k = std::strtoul(child.output.c_str() + at + 5, nullptr, 10);
            const size_t after = child.output.find("ITEM\t", at + 5);
            const std::string output = child.output.substr(at, after == std::string::npos ? std::string::npos : after - at);
            next = k + 1;
            judge(k, output, after == std::string::npos ? child.exitStatus : 0);
            at = after;
        }
        // A child that wrote nothing is not asked again.
        if (next == first) {
            ADD_FAILURE() << "a child ended before its first item, status " << child.exitStatus;
            break;
        }
    }
}

// A row for a child's end in what it wrote: a crash or a fatal error, with
// the end of its output.
bool judgeEnd(const std::string& name, const std::string& output, int status) {
    BatteryRow end{name + ", the client's run"};
    const size_t from = output.size() > 600 ? output.size() - 600 : 0;
    end.ended = "status " + std::to_string(status) + ": " + output.substr(from);
    return end.judge(true);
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
    std::vector<size_t> mine;
    for (size_t i = static_cast<size_t>(part); i < calls.size(); i += static_cast<size_t>(parts)) mine.push_back(i);
    // Each call's part of a child's output, judged; the call ran its rows
    // unless it ended the child, where the end is judged too.
    int worldRows = 0;
    int worldRefusals = 0;
    auto judgeCall = [&](const RegisteredCall& call, const std::string& output, int status, const std::string& where) {
        SCOPED_TRACE(call.name());
        for (const BatteryRow& row : readRows(output)) {
            ++rows;
            if (!row.judge(true)) ++missed;
            if (row.name.find(", whole into ") == std::string::npos) continue;
            ++worldRows;
            if (row.bSenderDropped) ++worldRefusals;
        }
        EXPECT_EQ(output.find("ERROR: the client did not"), std::string::npos) << output;
        if (status == 0) return;
        if (output.find("Error: Could not find resource") != std::string::npos) {
            // With the resource's name, up to the line's end.
            const size_t named = output.find("Could not find resource");
            needData += " " + call.name() + " [" + output.substr(named, output.find('\n', named) - named) + "]";
            return;
        }
        ++rows;
        if (!judgeEnd(call.name() + where, output, status)) ++missed;
    };
    const double started = childProcessorSeconds();
    runEachInChildren(
        mine.size(), [&](size_t k) { runCallRowsInACopy(calls[mine[k]], k + 1 == mine.size()); },
        [&](size_t k, const std::string& output, int status) {
            ++ran;
            if (output.find("UNTARGETED") != std::string::npos) untargeted += " " + calls[mine[k]].name();
            judgeCall(calls[mine[k]], output, status, "");
        });
    // Then the worlds, one after the other, each call once into each.
    const double worldsStarted = childProcessorSeconds();
    const size_t n = mine.size();
    runEachInChildren(
        n * std::size(kWorlds), [&](size_t k) { runWorldRow(calls[mine[k % n]], kWorlds[k / n]); },
        [&](size_t k, const std::string& output, int status) {
            judgeCall(calls[mine[k % n]], output, status, std::string(" ") + describeHostileWorld(kWorlds[k / n]));
        });
    const double finished = childProcessorSeconds();
    std::printf("[ battery  ] %d rows in the other worlds, %d of them refused; processor time of the rows: %.1f s "
                "in the full game, %.1f s in the other worlds\n",
                worldRows, worldRefusals, worldsStarted - started, finished - worldsStarted);
    std::printf("[ battery  ] %d of %zu calls a server sends, %d rows, %d missed a bar\n"
                "[ battery  ] without a target:%s\n"
                "[ battery  ] ended on a resource the rig's stand-ins lack:%s\n",
                ran, calls.size(), rows, missed, untargeted.c_str(), needData.c_str());
}

// A class a peer may spawn, spawned into a bare root, then its construct
// calls there, whole.
void runSpawnRow(RuntimeClass* record, const std::vector<RegisteredCall>& calls) {
    HostileServerGame* game = gameIn(HostileWorld::BAREROOT);
    if (!game) return;
    Packet spawn(PACKET_NETWORK, 64);
    writeSpawnNamed(spawn, record, kMadeTargetUID);
    BatteryRow row{wideToUtf8(record->name) + ", spawned " + describeHostileWorld(HostileWorld::BAREROOT)};
    runRow(*game, row, std::vector<uint8_t>(spawn.buffer, spawn.buffer + spawn.usedLength()), 1);
    if (game->client()->exitReason != NetRole::EXIT_NONE || !game->client()->lookupObject(kMadeTargetUID)) return;
    for (const RegisteredCall& call : calls) {
        if (!call.bOnce || !call.bRunsOnClients || !record->isDerivedFrom(call.target) ||
            RegisteredCalls::isTestsOwn(call))
            continue;
        const std::vector<uint8_t> bytes = payloadOf(*game->client(), call, kMadeTargetUID, CallFault{}, 0);
        if (bytes.empty()) continue;
        BatteryRow constructed{wideToUtf8(record->name) + ", " + call.name() + " " +
                               describeHostileWorld(HostileWorld::BAREROOT)};
        runRow(*game, constructed, bytes, 1);
    }
}

}  // namespace

// In parts and two suites, so that two test programs at once share the
// battery.
TEST(ServerCallBattery, CallsPart1Of4) { runServerCalls(0, 4); }
TEST(ServerCallBattery, CallsPart2Of4) { runServerCalls(1, 4); }
TEST(ServerCallBatterySecondHalf, CallsPart3Of4) { runServerCalls(2, 4); }
TEST(ServerCallBatterySecondHalf, CallsPart4Of4) { runServerCalls(3, 4); }

// What a hostile server spawns into a client whose world it left without a
// game: each class, then its construct calls. Each is made or refused, and
// the client's program goes on.
TEST(ServerSpawnBattery, EachClassAndItsConstructCallsIntoABareRoot) {
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    registry->buildClassArray();
    std::vector<RuntimeClass*> classes;
    for (RuntimeClass* record : registry->classArray)
        if (record->factory && record->isDerivedFrom(&OqaBase::classRecord) &&
            !record->isDerivedFrom(&RPC::classRecord) && !RegisteredCalls::isTestsOwn(record))
            classes.push_back(record);
    ASSERT_GE(classes.size(), 100u);
    const std::vector<RegisteredCall> calls = RegisteredCalls::all();
    int rows = 0;
    int missed = 0;
    std::string needData;
    runEachInChildren(
        classes.size(), [&](size_t k) { runSpawnRow(classes[k], calls); },
        [&](size_t k, const std::string& output, int status) {
            const std::string name = wideToUtf8(classes[k]->name);
            SCOPED_TRACE(name);
            for (const BatteryRow& row : readRows(output)) {
                ++rows;
                if (!row.judge(true)) ++missed;
            }
            EXPECT_EQ(output.find("ERROR: the client did not"), std::string::npos) << output;
            if (status == 0) return;
            if (output.find("Error: Could not find resource") != std::string::npos) {
                needData += " " + name;
                return;
            }
            ++rows;
            if (!judgeEnd(name, output, status)) ++missed;
        });
    std::printf("[ battery  ] %zu classes spawned %s, %d rows, %d missed a bar\n"
                "[ battery  ] ended on a resource the rig's stand-ins lack:%s\n",
                classes.size(), describeHostileWorld(HostileWorld::BAREROOT), rows, missed, needData.c_str());
}
