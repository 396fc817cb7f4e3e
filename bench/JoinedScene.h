#pragma once
// A game in the bench window: a server and a client joined over the emulated
// localhost, the engine's clock advanced by a fixed frame and the client's
// frames drawn and waited for. The derived scene calls join() from its
// constructor (so that its own step() runs while joining) and then builds
// what it measures; ready() once joined the stage is there.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <type_traits>

#include "AllocationCounter.h"
#include "MenuBenchScene.h"
#include "engine/net/NetRole.h"

class GameClient;
class GameController;
class GameServer;
class NetRole;
class TimeKeeper;

class JoinedScene : public MenuBenchScene {
public:
    // The engine's frame the benches advance by, in seconds.
    static constexpr double kFrame = 0.02;

    std::unique_ptr<GameServer> server;
    std::unique_ptr<GameClient> client;
    // The sound groups' pick of their next sound reads the engine's clock.
    std::unique_ptr<TimeKeeper> timeKeeper;
    // Only for ready(): the frames are the client's own.
    Context* stage = nullptr;
    double time = 0.0;
    bool bJoined = false;

    JoinedScene();
    ~JoinedScene();

    // The role's game controller, null before it has one.
    static GameController* controllerOf(NetRole* role);
    GameController* gs() const;
    GameController* gc() const;

    void advanceClock();
    void tickServer();
    void tickClient();
    // One frame of the clock, the server's tick, then the client's.
    virtual void step();
    // The client's frame drawn, the rasteriser waited for.
    virtual void drawClient();

protected:
    // Starts the server (reset, no story or planet start) and the client,
    // stepping until the client has the controller; no-op without a window.
    void join();
    // join() at high detail; true once joined, false without a window.
    bool joinAtHighDetail();
    Context* screen() const override { return stage; }
};

// Wall microseconds per frame of the client's tick and of its drawing, and
// when counted, the heap allocations of each over the frames after the first
// (the first may fill a cache or a pool).
struct ClientFrameCost {
    double tickUs = 0.0;
    double drawUs = 0.0;
    long tickAllocations = 0;
    long drawAllocations = 0;
};

enum class HeapCount { Off, On };

// No check between the measured frames.
struct NoFrameCheck {
    void operator()() const {}
};

// One client frame per iteration: the clock advanced and the server ticked
// outside the timing, then the client's tick and its drawing timed apart;
// afterFrame runs outside the timing after each frame. Sets the counters
// "tick_us" and "draw_us".
template <class AfterFrame = NoFrameCheck>
ClientFrameCost measureClientFrames(benchmark::State& state, JoinedScene& scene, HeapCount heap = HeapCount::Off,
                                    AfterFrame afterFrame = {}) {
    using Clock = std::chrono::steady_clock;
    using Micro = std::chrono::duration<double, std::micro>;
    ClientFrameCost cost;
    double ticking = 0.0, drawing = 0.0;
    bool bFirst = true;
    for (auto _ : state) {
        // The server's frame and its packets are not the client's cost.
        state.PauseTiming();
        scene.advanceClock();
        scene.tickServer();
        state.ResumeTiming();
        const long before = heap == HeapCount::On ? heapAllocations() : 0;
        const auto start = Clock::now();
        scene.tickClient();
        const auto ticked = Clock::now();
        const long afterTick = heap == HeapCount::On ? heapAllocations() : 0;
        scene.drawClient();
        const auto drawn = Clock::now();
        if (heap == HeapCount::On) {
            if (!bFirst) {
                cost.tickAllocations += afterTick - before;
                cost.drawAllocations += heapAllocations() - afterTick;
            }
            bFirst = false;
        }
        ticking += Micro(ticked - start).count();
        drawing += Micro(drawn - ticked).count();
        if constexpr (!std::is_same_v<AfterFrame, NoFrameCheck>) {
            state.PauseTiming();
            afterFrame();
            state.ResumeTiming();
        }
    }
    const double n = double(state.iterations());
    cost.tickUs = n > 0 ? ticking / n : 0.0;
    cost.drawUs = n > 0 ? drawing / n : 0.0;
    state.counters["tick_us"] = cost.tickUs;
    state.counters["draw_us"] = cost.drawUs;
    return cost;
}

// One server frame per iteration: the clock advanced and the client ticked
// (so that the server's packets do not pile up) outside the timing, the
// server's tick timed. Sets the counter "tick_us" and returns it.
inline double measureServerFrames(benchmark::State& state, JoinedScene& scene) {
    double ticking = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.advanceClock();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        scene.tickServer();
        ticking += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        scene.tickClient();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    const double tickUs = n > 0 ? ticking / n : 0.0;
    state.counters["tick_us"] = tickUs;
    return tickUs;
}

// Runs code as a role's state-change call does: the role current, executing
// on the server and on the clients at once.
class OnEveryPeer {
public:
    explicit OnEveryPeer(NetRole* role)
        : scope(role), r(role), savedServer(role->bExecutesOnServer), savedClient(role->bExecutesOnClient) {
        r->bExecutesOnServer = r->bExecutesOnClient = true;
    }
    ~OnEveryPeer() {
        r->bExecutesOnServer = savedServer;
        r->bExecutesOnClient = savedClient;
    }
    OnEveryPeer(const OnEveryPeer&) = delete;
    OnEveryPeer& operator=(const OnEveryPeer&) = delete;

private:
    RoleScope scope;
    NetRole* r;
    bool savedServer, savedClient;
};
