// The one creation path: the steps of a made object in their order, a holder
// registered without post-replication, a registration the role refuses, and
// whom the registration checks name.
#include "game/framework/CreateInOrder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object/ObjectReference.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/GameObject.h"
#include "game/navigation/Navigator.h"
#include "game/player/PlayerObject.h"
#include "game/vocabulary/ControllerState.h"
#include "platform/WideText.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/ProbeObject.h"

namespace {

// What a step sees of the object made: registered, post-replication calls
// so far, and whether the parent holds it yet.
std::string sightOf(const char* step, const ProbeObject* made, const OqaBase* parent) {
    return std::string(step) + (made->objectUID > 0 ? " registered" : " unregistered") + " post " +
           std::to_string(made->postReplicateCount) + "/" + std::to_string(made->postReplicateLateCount) +
           (made->parent == parent ? " in parent" : " outside");
}

// A circle made through the circles' own helper.
void makeLooseCircle() {
    GameObject owner;
    CollisionCircle::create(&owner, Vector(), 4.0f);
}

}  // namespace

TEST(CreateInOrder, StepsRunInTheirOrderOnEveryPeer) {
    GameRig rig;
    ProbeObject* holder = nullptr;
    ProbeObject* made = nullptr;
    std::vector<std::string> seen;
    rig.onServer([&] {
        holder = registerInOrder(new ProbeObject(), rig.serverController());
        made = createInOrder<ProbeObject>(
            new ProbeObject(), holder, [&](ProbeObject* p) { seen.push_back(sightOf("construct", p, holder)); },
            [&](ProbeObject* p) { seen.push_back(sightOf("configure", p, holder)); });
    });
    ASSERT_NE(made, nullptr);
    const std::vector<std::string> expected = {"construct registered post 0/0 outside",
                                               "configure registered post 1/1 outside"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(made->parent, holder);
    // The holder is registered and in the tree, without post-replication.
    EXPECT_GT(holder->objectUID, 0);
    EXPECT_EQ(holder->parent, rig.serverController());
    EXPECT_EQ(holder->postReplicateCount, 0);
    EXPECT_EQ(holder->postReplicateLateCount, 0);

    rig.step(3);
    EXPECT_TRUE(rig.inLockStep(false)) << GameRig::describeTree(*rig.client, false);
    ProbeObject* copy = rig.twinOnClient(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent, rig.twinOnClient(holder));
}

TEST(CreateInOrder, ARefusedRegistrationKeepsNothing) {
    struct Case {
        const char* path;
        std::function<OqaBase*(ProbeObject* object, OqaBase* parent, int& steps)> make;
    };
    const Case cases[] = {
        {"createInOrder",
         [](ProbeObject* object, OqaBase* parent, int& steps) {
             return createInOrder<ProbeObject>(
                 object, parent, [&](ProbeObject*) { ++steps; }, [&](ProbeObject*) { ++steps; });
         }},
        {"registerInOrder", [](ProbeObject* object, OqaBase* parent, int&) { return registerInOrder(object, parent); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameRig rig;
        GameController* parent = rig.clientController();
        ASSERT_NE(parent, nullptr);
        const unsigned children = parent->getChildCount();
        auto* probe = new ProbeObject();
        ObjectRef<OqaBase> watch(nullptr);
        watch.set(probe);
        OqaBase* result = probe;
        int steps = 0;
        // The client's counter points at a UID it holds: the registration is refused.
        rig.onClient([&] {
            rig.client->nextObjectUID = parent->objectUID;
            result = c.make(probe, parent, steps);
        });
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(watch.get(), nullptr) << "the object is deleted";
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(parent->getChildCount(), children);
        EXPECT_EQ(rig.client->lookupObject(parent->objectUID), parent);
        EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_MALFORMED);
        EXPECT_NE(rig.readLog().find(wideToUtf8(formatString(L"Object ID %d is registered twice.", parent->objectUID))),
                  std::string::npos);
    }
}

// The registration checks are reported as the creating function's, in its
// file, whichever helper makes the object.
TEST(CreateInOrderDeathTest, RegistrationChecksNameTheCreatorAndItsFile) {
    struct Case {
        const char* name;
        std::function<void()> create;
        const char* report;
    };
    const Case cases[] = {
        {"the controller's contexts", [] { GameController().local_construct(); },
         "Function: local_construct()\n File: GameController.cpp\n"},
        {"a planet's story in the state change",
         [] {
             GameController gc;
             gc.state = GC_PLANETSTART;
             gc.local_onStateChange(nullptr);
         },
         "Function: local_onStateChange()\n File: GameController.cpp\n Line: 2144"},
        {"the ship's super weapon", [] { PlayerObject().local_construct(nullptr); },
         "Function: local_construct()\n File: PlayerObject.cpp\n"},
        {"a navigator's jump", [] { Navigator().local_jumpTo(nullptr, Vector(1, 2, 0), 0.5f); },
         "Function: local_jumpTo()\n File: Navigator.cpp\n"},
        {"a circle", makeLooseCircle, "Function: makeLooseCircle()\n File: CreateInOrderTest.cpp\n"},
    };
    GameRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No role is current outside the rig's peers.
        EXPECT_FATAL(c.create(), regexLiteral(std::string("Statement: THEROLE!=NULL\n ") + c.report));
    }
}
