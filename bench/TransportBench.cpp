// The datagram layer under load: a 256 KB payload cut into fragments, sent
// over the emulated localhost with 0 % and 5 % loss, and put back together
// on the other side (network ticks of 0.05 s and wall time to complete);
// and the bytes a full state of 1,000 objects costs in a payload and on the
// wire.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/net/EmulatedPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetHost.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/Server.h"
#include "platform/NetAddress.h"

namespace {

constexpr int32_t kPayload = 256 * 1024;
constexpr double kTick = 0.05;

// Simulated seconds shared by every NetWorld in the process; it is never reset, so code may rely
// on differences between readings but not on a start at zero.
double benchNow = 0;
// Each reading moves time on by a microsecond, so two readings never return the same instant and a
// loop that waits on the clock still gets forward.
double benchClock() { return benchNow += 1e-6; }
// Sleeping only moves the simulated time: 50 ms adds 0.05 and costs no wall time.
void benchSleep(int ms) { benchNow += ms / 1000.0; }

// An engine with a time keeper on a clock the benchmark moves, and the
// network service.
class NetWorld {
public:
    Oqa engine{Oqa::BareTag{}};
    // Both hooks are saved by the member initialisers, before the constructor's body replaces
    // them.
    TimeKeeper::Clock savedClock = TimeKeeper::clock;
    TimeKeeper::Sleep savedSleep = TimeKeeper::sleep;
    std::unique_ptr<TimeKeeper> timeKeeper;

    NetWorld() {
        // The hooks go in before the time keeper is built, so any reading it takes belongs to the
        // simulated clock.
        TimeKeeper::clock = benchClock;
        TimeKeeper::sleep = benchSleep;
        timeKeeper = std::make_unique<TimeKeeper>();
        engine.pTimeKeeper = timeKeeper.get();
        engine.pNetwork = new OqaNetwork();
    }
    // The network goes while the engine still has its time keeper, and the static hooks are put
    // back last, so that the next user of TimeKeeper finds what was there before.
    ~NetWorld() {
        THEROLE = nullptr;
        delete engine.pNetwork;
        engine.pNetwork = nullptr;
        engine.pTimeKeeper = nullptr;
        timeKeeper.reset();
        TimeKeeper::clock = savedClock;
        TimeKeeper::sleep = savedSleep;
    }
};

class Peer : public NetHost {
public:
    int64_t received = 0;
    explicit Peer(uint32_t uid) : NetHost(L"QV5demo", L"Peer", 2, true, 5.05) {
        hostUID = uid;
        maxNodes = 1;
        connection = new NetConnection(NetAddress(L"localhost", 0));
        bOwnsConnection = true;
    }
    // Counts bytes only; the contents are not compared with what was sent.
    void processPacket(Packet* packet) override { received += packet->usedLength(); }
    // Makes the other peer a known node without a handshake: a blank packet supplies its address
    // and the UID is set by hand. Each side must meet the other before either sends.
    Node* meet(const Peer& other) {
        Packet from(PACKET_NETWORK, 0);
        from.address = other.connection->address;
        Node* node = addNode(&from, L"Other");
        node->nodeUID = other.hostUID;
        return node;
    }
};

// Draws one number per queued datagram from a linear congruential generator kept by the caller, so
// the losses repeat from run to run. The upper bits are used because the low ones have short
// cycles. From state 1 the next is 1103527590, whose upper half 16838 gives 38: kept at 5 % loss,
// where only 0 to 4 drop. At 0 % nothing drops.
void dropSome(OqaNetwork& network, uint32_t& state, int lossPercent) {
    for (BasicLink* l = network.emulatedQueue.firstChild; l;) {
        // Read first, as the link may be deleted below.
        BasicLink* following = l->next;
        state = state * 1103515245u + 12345u;
        if (static_cast<int>((state >> 16) % 100) < lossPercent) delete l;
        l = following;
    }
}

void BM_FragmentAndReassemble(benchmark::State& state) {
    const int lossPercent = static_cast<int>(state.range(0));
    NetWorld world;
    Packet payload(PACKET_NETWORK, kPayload);
    for (int32_t i = 0; i < kPayload; ++i) {
        uint8_t b = static_cast<uint8_t>(i * 31);
        payload.doBytes(&b, 1);
    }
    Packet empty(PACKET_NETWORK, 16);
    int64_t ticks = 0, runs = 0, datagrams = 0;
    // Seeded once, outside the loop, so successive iterations meet different losses.
    uint32_t lcg = 1;
    for (auto _ : state) {
        Peer a(0x0A0A0A0Au), b(0x0B0B0B0Bu);
        Node* toB = a.meet(b);
        Node* toA = b.meet(a);
        a.sendToNode(toB, &payload);
        int tick = 0;
        // Each network tick: both sides send (acknowledgements and resend
        // requests ride on empty payloads) and take in what arrived.
        while (b.received < kPayload && tick < 100000) {
            // Losses are drawn before each side's service, since a datagram already taken in can
            // no longer be lost.
            dropSome(*world.engine.pNetwork, lcg, lossPercent);
            b.service();
            b.sendToNode(toA, &empty);
            dropSome(*world.engine.pNetwork, lcg, lossPercent);
            a.service();
            a.sendToNode(toB, &empty);
            benchNow += kTick;
            ++tick;
        }
        if (b.received < kPayload) state.SkipWithError("the payload did not arrive");
        ticks += tick;
        // Only the sending side is counted; the datagrams b answers with are left out.
        datagrams += a.connection->getStatistics()->packetsOut + a.connection->statisticsTotals.packetsOut;
        ++runs;
        // The queue belongs to the engine and outlives both peers; leftovers would otherwise reach
        // the next iteration.
        world.engine.pNetwork->emulatedQueue.deleteAllChildren();
    }
    state.counters["ticks"] = runs ? static_cast<double>(ticks) / runs : 0;
    state.counters["datagrams_out"] = runs ? static_cast<double>(datagrams) / runs : 0;
    state.SetBytesProcessed(state.iterations() * kPayload);
}
BENCHMARK(BM_FragmentAndReassemble)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

class BenchServer : public Server {
public:
    BenchServer() : Server(L"QV5demo", L"Host", 2, 4, 5.05, 0.05) {}
    NetRootObject* createRoot() override { return new NetRootObject(); }
};

void BM_FullStateOf1000Objects(benchmark::State& state) {
    NetWorld world;
    RuntimeClassManager::getInstance()->buildClassArray();
    BenchServer server;
    server.connection = new NetConnection(NetAddress(L"localhost", 0));
    server.bOwnsConnection = true;
    server.start();
    for (int i = 0; i < 1000; ++i) {
        RoleScope scope(&server);
        OqaBase* o = new OqaBase();
        server.registerObject(o, 0);
        server.root->appendChild(o);
    }
    server.clearOutgoing();
    THEROLE = nullptr;
    Packet from(PACKET_NETWORK, 0);
    from.address = NetAddress(0x7F000001u, 999);
    Node* node = server.addNode(&from, L"Guest");
    int64_t bytes = 0, wire = 0, fragments = 0;
    for (auto _ : state) {
        Packet full(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
        server.writeFullState(&full);
        bytes = full.usedLength();
        // The number of datagrams is the advance of the node's sequence number over this one send.
        const int32_t before = node->sequenceOut;
        server.sendToNode(node, &full);
        fragments = node->sequenceOut - before;
        wire = 0;
        for (BasicLink* l = world.engine.pNetwork->emulatedQueue.firstChild; l; l = l->next)
            wire += static_cast<EmulatedPacket*>(l)->length + NetConnection::HEADERBYTES;
        world.engine.pNetwork->emulatedQueue.deleteAllChildren();
        // The guest never acknowledges, so without this the unacknowledged list would grow with
        // every iteration.
        node->outQunacked.deleteAllChildren();
    }
    // These are the last iteration's values, not averages.
    state.counters["state_bytes"] = static_cast<double>(bytes);
    state.counters["datagrams"] = static_cast<double>(fragments);
    state.counters["wire_bytes"] = static_cast<double>(wire);
}
BENCHMARK(BM_FullStateOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
