// Time per frame of 300 navigators in one server role, each running a
// looping program of Bezier moves that blend into each other (the work of
// 300 enemies flying a wave's curves), the begin calls included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/net/NetConnection.h"
#include "engine/net/OqaNetwork.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezier.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavGotoBezierWobble.h"
#include "game/navigation/NavGotoBezierWobbleRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/Navigator.h"
#include "game/navigation/NavigatorRPCs.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"

namespace {

constexpr int kNavigators = 300;

// Adds the same three knots to either kind of move. With y = 100 they lie at (-350, 100), (0,
// -100) and (350, 50).
template <class T>
void curve(T* move, float y) {
    NavGotoBezierAddKnotRPC::send(move, Vector(-350.0f, y), Vector(120.0f, 60.0f));
    NavGotoBezierAddKnotRPC::send(move, Vector(0.0f, -y), Vector(90.0f, -80.0f));
    NavGotoBezierAddKnotRPC::send(move, Vector(350.0f, y * 0.5f), Vector(0.0f, 120.0f));
}

// Builds one navigator's program: a jump to the start, a curve there and a wobbling curve back.
// The height repeats after 40 navigators and the move's first construct argument after 7, so a
// pair recurs only after 280. Needs a current role, which the caller's RoleScope sets.
Navigator* program(int i) {
    const float y = static_cast<float>(i % 40) * 5.0f;
    Navigator* n = createInOrder(new Navigator(), nullptr, [](Navigator*) {});
    NavigatorJumpToRPC::send(n, Vector(-400.0f, y), 0.0f, nullptr);
    NavGotoBezier* there = createInOrder(new NavGotoBezier(), nullptr, [&](NavGotoBezier* c) {
        NavMoveConstructRPC::send(c, 150.0f + static_cast<float>(i % 7) * 10.0f, false);
        NavMoveSetCurveEasingRPC::send(c, 6);
        curve(c, y);
    });
    NavSetInfluenceRPC::send(there, 6, 2.0f);
    NavigatorAppendCommandRPC::send(n, there);
    NavGotoBezierWobble* back = createInOrder(new NavGotoBezierWobble(), nullptr, [&](NavGotoBezierWobble* c) {
        NavGotoBezierWobbleConstructRPC::send(c, 0.4f, true, 15.0f, 5.0, 0.0f, 0.5f);
        // The range is passed as 1 down to 0, while the knots are added in the same order as for
        // the first move.
        NavGotoBezierSetCurveRangeRPC::send(c, 1.0f, 0.0f);
        curve(c, y);
    });
    NavSetInfluenceRPC::send(back, 1, 3.0f);
    NavigatorAppendCommandRPC::send(n, back);
    NavigatorSetLoopModeRPC::send(n, 1);
    return n;
}

void BM_Navigators300(benchmark::State& state) {
    Oqa engine{Oqa::BareTag{}};
    engine.pNetwork = new OqaNetwork();
    // Done before the server and its objects are made.
    RuntimeClassManager::getInstance()->buildClassArray();
    {
        GameServer server(L"QV5demo", L"Host", 0, 4, nullptr, 5.05);
        server.connection = new NetConnection(NetAddress(L"localhost", 0));
        server.bOwnsConnection = true;
        server.start();
        std::vector<Navigator*> navigators;
        {
            RoleScope scope(&server);
            for (int i = 0; i < kNavigators; ++i) navigators.push_back(program(i));
        }
        // Drops what the setup queued, so the first timed frame does not carry it.
        server.clearOutgoing();
        double time = 0.0;
        for (auto _ : state) {
            RoleScope scope(&server);
            // Time runs on across iterations in steps of 0.02, so 50 frames make one second and
            // the navigators travel through their whole program instead of repeating one moment.
            time += 0.02;
            for (Navigator* n : navigators) n->tick(time, 0.02);
            benchmark::DoNotOptimize(navigators.back()->position);
            // Without this the messages sent by the ticks would pile up from frame to frame.
            server.clearOutgoing();
        }
        // Cleared while the server still exists; the end of the block destroys it.
        THEROLE = nullptr;
    }
    // Freed only after the block above has destroyed the server.
    delete engine.pNetwork;
    engine.pNetwork = nullptr;
}
BENCHMARK(BM_Navigators300)->Unit(benchmark::kMicrosecond);

}  // namespace
