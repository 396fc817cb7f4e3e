// Navigation records a client cannot apply come from a hostile or broken
// server: the client refuses the packet and ends its game, without a crash.
// The program's own code meeting the same is a fatal error.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Oqa.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavGotoBezierRPCs.h"
#include "game/navigation/NavMoveRPCs.h"
#include "game/navigation/NavRig.h"
#include "game/navigation/NavStatic.h"
#include "game/navigation/NavStaticJITRPCs.h"
#include "game/navigation/NavStaticRPCs.h"
#include "game/navigation/NavigatorRPCs.h"
#include "support/ExpectFatal.h"

namespace {

// Holds the server's pointers of one built program; the client's objects are reached from them
// through NavRig::twin(). Each member stays null until build() has run on the server.
struct MalformedProgram {
    Navigator* navigator = nullptr;
    Navigator* other = nullptr;
    NavStatic* queued = nullptr;
    NavStatic* foreign = nullptr;
    NavGotoBezier* empty = nullptr;
    NavGotoBezier* full = nullptr;
    NavStaticJIT* scenic = nullptr;
};

// Two navigators, each with a static queued; a path move without knots and
// one with as many segments as a peer may send.
MalformedProgram build() {
    // Runs once on each peer inside NavRig::onBoth, so the order of the create calls must be the
    // same on both for the twins to share a UID.
    MalformedProgram p;
    p.navigator = NavRig::create<Navigator>([](Navigator*) {});
    p.other = NavRig::create<Navigator>([](Navigator*) {});
    p.queued = NavRig::create<NavStatic>([](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), 0.0f); });
    p.foreign = NavRig::create<NavStatic>([](NavStatic* c) { NavStaticConstructRPC::send(c, Vector(), 0.0f); });
    NavigatorAppendCommandRPC::send(p.navigator, p.queued);
    NavigatorAppendCommandRPC::send(p.other, p.foreign);
    p.empty = NavRig::create<NavGotoBezier>([](NavGotoBezier* c) { NavMoveConstructRPC::send(c, 1.0f, true); });
    p.full = NavRig::create<NavGotoBezier>([](NavGotoBezier* c) { NavMoveConstructRPC::send(c, 1.0f, true); });
    // Made, not constructed: there is no scenery level.
    p.scenic = NavRig::create<NavStaticJIT>([](NavStaticJIT*) {});
    // The bound is inclusive because n segments need n + 1 knots: i runs from 0 to
    // maxPeerSegments, which leaves the path exactly full, and one more knot goes over the cap.
    for (int i = 0; i <= BezierPath::maxPeerSegments; ++i)
        p.full->local_addKnot(nullptr, Vector(static_cast<float>(i), 0.0f), Vector());
    return p;
}

}  // namespace

TEST(NavigationRecords, RefusedFromAServer) {
    struct Case {
        const char* name;
        // Queues the record on the server without running it there.
        std::function<void(const MalformedProgram&)> send;
        bool bRefused;
    };
    // Where a range has an edge, the last accepted value stands beside the first refused one:
    // styles 2 and 3, curves 17 and 18. A limit moved by one in either direction therefore fails a
    // case.
    const Case cases[] = {
        {"a current command in the queue",
         [](const MalformedProgram& p) { NavigatorSetCurrentCommandRPC(p.navigator, p.queued).queue(); }, false},
        {"a current command of another navigator",
         [](const MalformedProgram& p) { NavigatorSetCurrentCommandRPC(p.navigator, p.foreign).queue(); }, true},
        {"path style 2", [](const MalformedProgram& p) { NavGotoBezierSetStyleRPC(p.empty, 2).queue(); }, false},
        {"path style 3", [](const MalformedProgram& p) { NavGotoBezierSetStyleRPC(p.empty, 3).queue(); }, true},
        {"path style -1", [](const MalformedProgram& p) { NavGotoBezierSetStyleRPC(p.empty, -1).queue(); }, true},
        {"blend curve 17", [](const MalformedProgram& p) { NavSetInfluenceRPC(p.queued, 17, 1.0f).queue(); }, false},
        {"blend curve 18", [](const MalformedProgram& p) { NavSetInfluenceRPC(p.queued, 18, 1.0f).queue(); }, true},
        {"a path move begun without segments",
         [](const MalformedProgram& p) { NavBeginRPC(p.empty, Vector(), 0.0f, nullptr).queue(); }, true},
        {"a scenery command without a scenery level",
         [](const MalformedProgram& p) { NavStaticJITConstructRPC(p.scenic, Vector(), 0.0f).queue(); }, true},
        {"a knot past the path cap",
         [](const MalformedProgram& p) { NavGotoBezierAddKnotRPC(p.full, Vector(), Vector()).queue(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, since a refused packet ends the client's game and the pair
        // could not carry the next record.
        NavRig rig;
        MalformedProgram program;
        rig.onBoth([&] {
            MalformedProgram p = build();
            // The lambda runs on both peers; only the server's pointers are kept, as the record is
            // queued there and twin() looks up by the server object's UID.
            if (NetRole::getCurrent()->isServer()) program = p;
        });
        // onBoth() has already delivered the build, so the next delivery brings the client this
        // record with every object it names in place.
        RolePair::as(rig.pair.server, [&] { c.send(program); });
        // The delivery reports false when the client refuses the packet, and the exit reason below
        // tells that refusal from any other ending.
        EXPECT_EQ(rig.pair.deliverToClient(), !c.bRefused);
        EXPECT_EQ(rig.pair.client->exitReason, c.bRefused ? NetRole::EXIT_MALFORMED : NetRole::EXIT_NONE);
        // The client's objects are as they were or took the call.
        NavGotoBezier* empty = rig.twin(program.empty);
        // Checked for every case, also those that touch another object. Style 2 is applied and
        // stays in range; 3 and -1 must not have been written before the refusal.
        EXPECT_GE(empty->style, 0);
        EXPECT_LE(empty->style, 2);
        EXPECT_LE(rig.twin(program.full)->path.getSegmentCount(), BezierPath::maxPeerSegments);
    }
}

TEST(NavigationRecords, FatalInTheProgramsOwnCode) {
    Oqa engine{Oqa::BareTag{}};
    NavGotoBezier move;
    // send() is the path of the program's own calls, unlike the bare queue() above. The value 3
    // that makes a client leave its game stops the program here.
    EXPECT_FATAL(NavGotoBezierSetStyleRPC::send(&move, 3), "Should not be here\\.");
    EXPECT_FATAL(NavSetInfluenceRPC::send(&move, 18, 1.0f), "Unknown InterpolatedValue type \\(18\\)");
    Navigator navigator;
    NavStatic stranger;
    // The stranger was never appended to the navigator, which is the same condition as the foreign
    // command in the refused records.
    EXPECT_FATAL(NavigatorSetCurrentCommandRPC::send(&navigator, &stranger),
                 "The current command must be queued in its navigator\\.");
    NavStaticJIT scenic;
    EXPECT_FATAL(NavStaticJITConstructRPC::send(&scenic, Vector(), 0.0f), "A scenery command needs a scenery level\\.");
}
