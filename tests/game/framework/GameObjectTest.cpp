/*
 * Checks the rules of game objects and their collision circles one at a time: points, state on the
 * wire, crash tests, sounds, call records, damage, visibility and debug drawing. Tests that need
 * roles start a GameRig, act inside onServer or onClient, and step the rig when the client has to
 * catch up before its twin is read. The others use a bare engine and local objects with no role
 * current. A server-side send takes effect on the server at once, so only checks on the client
 * wait for steps.
 */
#include "game/framework/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Quad.h"
#include "game/controller/GameController.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CollisionCircleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/GameObjectRPCs.h"
#include "game/framework/PlayerInfo.h"
#include "game/session/MyRootObject.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/GraphicsScene.h"

namespace {

// A game object whose construct call, run on every peer, gives it one circle
// of the radius; it notes the crashes it hears of.
class Body : public GameObject {
    OQA_DECLARE_CLASS();

public:
    // Pairs of own circle and other circle as this peer heard them; on a client they are the
    // client's own objects.
    std::vector<std::pair<CollisionCircle*, CollisionCircle*>> crashes;

    void construct(float r);
    // Makes the one circle at the body's centre, so the circle's world position equals the body's
    // position.
    void local_construct(float r) { CollisionCircle::create(this, Vector(0.0f, 0.0f), r); }
    void local_onCrash(ReceivedPacket*, CollisionCircle* own, CollisionCircle* other) override {
        crashes.push_back({own, other});
    }
    // Relies on local_construct having made the list's first child; not for use after that circle
    // has been deleted.
    CollisionCircle* circle() { return static_cast<CollisionCircle*>(collisionCircles.firstChild); }
};

OQA_IMPLEMENT_CLASS_ID(Body, 0x5eed2320, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Body))
OQA_RPC(BodyConstructRPC, Body, local_construct, 0x5eed2321, RPC::RUNS_EVERYWHERE | RPC::ONCE, float);

void Body::construct(float r) { BodyConstructRPC(this, r).call(); }

// On the server: a body of radius r at (x, y), under the controller.
Body* makeBody(GameRig& rig, float r, float x, float y) {
    Body* body = nullptr;
    rig.onServer([&] {
        body = createInOrder(new Body(), GameRig::controllerOf(rig.server), [r](Body* b) { b->construct(r); });
        // Sent after the body has its circle, so the move also places the circle and settles
        // whether it is on screen.
        GameObjectSetPositionRPC::send(body, Vector(x, y));
    });
    return body;
}

// The y axis points up, so top is the larger number: the tests pass 240 for the top and -240 for
// the bottom.
void setVisibleRect(GameController* controller, float left, float top, float right, float bottom) {
    const float rect[4] = {left, top, right, bottom};
    controller->getView().setVisibleRect(rect);
}

}  // namespace

TEST(GameObject, FinalPointsByDifficulty) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    // Base points of 10 are multiplied by 1, 3 and 9, that is by three for each step of
    // difficulty.
    const int32_t expected[] = {10, 30, 90};
    for (int32_t difficulty = 0; difficulty <= 2; ++difficulty) {
        GameRig::controllerOf(rig.server)->setDifficulty(difficulty);
        // Needs the server's role current, since the difficulty is read from the game of the
        // current role.
        rig.onServer([&] { EXPECT_EQ(GameObject::calcFinalPoints(nullptr, 10), expected[difficulty]); });
    }
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others.
TEST(GameObjectDeathTest, FatalAssertions) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    // The setter takes 3 without complaint; it is the code that later uses the difficulty that
    // insists on 2 at most.
    GameRig::controllerOf(rig.server)->setDifficulty(3);
    EXPECT_FATAL(rig.onServer([] { GameObject::calcFinalPoints(nullptr, 10); }),
                 "Assertion failed\\.\n Statement: GC->difficulty<=2");
    // The player's record checks the same, written the same way.
    EXPECT_FATAL(rig.onServer([] { PlayerInfo().local_construct(0, 0, L"Ann"); }),
                 "Assertion failed\\.\n Statement: GC->difficulty<=2\n Function: local_construct\\(\\)");
    // Belongs to no player and no game. Asking for its player is fatal instead of giving null, so
    // callers have to know that an owner is set.
    GameObject loose;
    EXPECT_FATAL(loose.getPlayerOwner(), "Statement: playerOwner!=NULL");
    // Crash tests are the server's work; the client's role is made current here to break that
    // rule.
    EXPECT_FATAL(rig.onClient([&] { loose.checkCrashCollisions(); }), "Statement: THEROLE->isServer\\(\\)");
    // createInOrder has two preconditions: some role is current, which fails here, and that role
    // still takes new objects, which fails below once the flag is cleared.
    EXPECT_FATAL(createInOrder(new GameObject(), nullptr, [](GameObject*) {}), "Statement: THEROLE!=NULL");
    rig.server->bAllowNewObjectRegistations = false;
    EXPECT_FATAL(rig.onServer([] { createInOrder(new GameObject(), nullptr, [](GameObject*) {}); }),
                 "Statement: THEROLE->bAllowNewObjectRegistations");
}

TEST(GameObject, StateReadBackIsFlat) {
    Oqa engine{Oqa::BareTag{}};
    GameObject sent;
    // Sets z, the x and y rotation and the z scale to values a flat object cannot have, to show
    // that none of them survives the trip.
    sent.position = Vector(12.5f, -3.25f, 5.0f);
    sent.rotation = Vector(0.3f, 0.2f, 1.0f);
    sent.scale = Vector(2.0f, 3.0f, 4.0f);
    sent.heading = 0.5f;
    sent.bIntangible = true;
    Packet written(PACKET_NETWORK);
    sent.netSerializeState(written);

    GameObject received;
    // The receiver starts with a depth and a tilt of its own, so the reader has to overwrite them;
    // leaving them untouched would fail below.
    received.position.z = 7.0f;
    received.rotation = Vector(1.0f, 1.0f, 0.0f);
    std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
    received.netSerializeState(*reading);
    ASSERT_FALSE(reading->hasError());
    // Nothing may be left over: the reader takes exactly as much as the writer put in.
    EXPECT_EQ(reading->remaining(), 0);
    EXPECT_EQ(received.position, Vector(12.5f, -3.25f, 0.0f));
    EXPECT_EQ(received.rotation, Vector(0.0f, 0.0f, 1.0f));
    // The z scale comes back as 1, not 0: flat means unscaled in depth, while position and
    // rotation fall to 0.
    EXPECT_EQ(received.scale, Vector(2.0f, 3.0f, 1.0f));
    EXPECT_EQ(received.heading, 0.5f);
    // The direction is worked out from the heading on reading: cos 0.5 is about 0.8776 and sin 0.5
    // about 0.4794. The sender only had its heading assigned.
    EXPECT_FLOAT_EQ(received.headingDir.x, 0.87758256f);
    EXPECT_FLOAT_EQ(received.headingDir.y, 0.47942554f);
    EXPECT_EQ(received.headingDir.z, 0.0f);
    EXPECT_TRUE(received.bIntangible);
}

// A peer's state names the owner: a player record is taken, any other
// object makes the state malformed and leaves no owner.
TEST(GameObject, StateTakesOnlyAPlayerRecordAsOwner) {
    GameRig rig;
    // The server's own record of its first player, an object that the client knows too.
    auto* record = static_cast<OqaBase*>(rig.serverRoot()->playerInfoList->firstChild);
    ASSERT_NE(dynamic_cast<PlayerInfo*>(record), nullptr);
    struct Case {
        const char* name;
        OqaBase* owner;
        bool bMalformed;
    };
    const Case cases[] = {
        {"a player record", record, false},
        {"the controller", rig.serverController(), true},
        {"none", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject sent;
        // setTarget accepts any object, which lets the sender name an owner of the wrong class.
        sent.playerOwner.setTarget(c.owner);
        Packet written(PACKET_NETWORK);
        // Written under the server's role and read under the client's, so the owner is looked up
        // among the client's objects.
        rig.onServer([&] { sent.netSerializeState(written); });
        GameObject received;
        std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
        rig.onClient([&] { received.netSerializeState(*reading); });
        EXPECT_EQ(reading->hasError(), c.bMalformed);
        // A valid owner is the client's object with the same UID. The controller is also known to
        // the client, yet null is expected for it, because its class is wrong.
        const OqaBase* expected = c.owner && !c.bMalformed ? rig.client->lookupObject(c.owner->objectUID) : nullptr;
        EXPECT_EQ(received.playerOwner.target, expected);
    }
}

TEST(GameObject, CrashTestIgnoresUnfitEntriesAndReportsTheFirstHit) {
    GameRig rig;
    GameController* controller = GameRig::controllerOf(rig.server);
    setVisibleRect(controller, -400, 240, 400, -240);
    // Radius 10 at the right edge of the view. The off-screen body at 408 is 13 away, less than
    // the radii's sum of 15, but its left edge at 403 lies beyond 400.
    Body* ship = makeBody(rig, 10, 395, 0);
    // In list order: each of the first four would hit, but is unfit.
    Body* offScreen = makeBody(rig, 5, 408, 0);
    // This one and the next two are each 5 away from the ship and on screen, so only the flag or
    // the deletion below can rule them out.
    Body* disabled = makeBody(rig, 5, 395, 5);
    Body* intangible = makeBody(rig, 5, 395, -5);
    Body* deleted = makeBody(rig, 5, 390, 0);
    Body* first = makeBody(rig, 5, 390, 3);
    // Nearer than the first, about 4.2 against 5.8, but later in the list: the report goes by list
    // order and not by distance.
    Body* second = makeBody(rig, 5, 392, -3);
    rig.step(2);
    rig.onServer([&] {
        // The order of this loop is the order of the list, which decides which of two fit circles
        // is reported.
        for (Body* enemy : {offScreen, disabled, intangible, deleted, first, second})
            enemy->registerCollisionCircles(controller->getEnemyCircles());
        CircleSetEnabledRPC::send(disabled->circle(), false);
        GameObjectSetIntangibleRPC::send(intangible, true);
        // Only marks the circle for now: the list still counts six entries below, so the crash
        // test itself has to pass over one that is being deleted.
        deleted->circle()->requestDelete();
        // The ship stands still: its previous position becomes its position.
        GameObjectSetPositionRPC::send(ship, Vector(395, 0));
    });
    ASSERT_EQ(controller->getEnemyCircles()->getChildCount(), 6u);
    // Confirms the setup, so that the off-screen body is skipped for the reason the test means.
    EXPECT_FALSE(offScreen->circle()->bOnScreen);
    EXPECT_TRUE(first->circle()->bOnScreen);

    rig.onServer([&] { ship->checkCrashCollisions(); });
    // One report although two fit circles overlap the ship: the search ends at the first hit.
    ASSERT_EQ(ship->crashes.size(), 1u);
    EXPECT_EQ(ship->crashes[0].first, ship->circle());
    EXPECT_EQ(ship->crashes[0].second, first->circle());
    // The call runs on the client too, with its own circles.
    rig.step(2);
    // The twin hears the crash through the call, as it may not run the crash test itself.
    Body* twin = rig.twinOnClient(ship);
    ASSERT_EQ(twin->crashes.size(), 1u);
    EXPECT_EQ(twin->crashes[0].second, rig.twinOnClient(first)->circle());

    // A disabled own circle never reports.
    rig.onServer([&] {
        CircleSetEnabledRPC::send(ship->circle(), false);
        ship->checkCrashCollisions();
    });
    // Still the one crash from before; the same enemies overlap the ship, but its only circle is
    // now off.
    EXPECT_EQ(ship->crashes.size(), 1u);
}

TEST(GameObject, CircleOnScreenAndPreviousPosition) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    setVisibleRect(GameRig::controllerOf(rig.server), -400, 240, 400, -240);
    struct Case {
        const char* name;
        float x, y;
        // Touching counts as on screen. At x = -405 the circle's right side is at -400, exactly
        // the edge; at -405.25 it stops a quarter short. Quarters are exact in binary, so rounding
        // cannot blur the limit.
        bool bOnScreen;
    };
    // Radius 5.
    const Case cases[] = {
        {"touching the left edge", -405, 0, true},
        {"just left of it", -405.25f, 0, false},
        {"touching the right edge", 405, 0, true},
        {"above the top", 0, 245.25f, false},
        {"touching the bottom", 0, -245, true},
        {"below the bottom", 0, -245.25f, false},
    };
    Body* body = makeBody(rig, 5, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No step is needed before the check, since the move refreshes the server's circle at
        // once.
        rig.onServer([&] { GameObjectSetPositionRPC::send(body, Vector(c.x, c.y)); });
        EXPECT_EQ(body->circle()->bOnScreen, c.bOnScreen);
    }
    // Two moves in one frame keep the previous frame's position.
    rig.onServer([&] { GameObjectSetPositionRPC::send(body, Vector(10, 20)); });
    // Ends the frame, which makes (10, 20) the position of the frame before the two moves.
    rig.step();
    rig.onServer([&] {
        GameObjectSetPositionRPC::send(body, Vector(30, 20));
        GameObjectSetPositionRPC::send(body, Vector(50, 20));
    });
    // If every move stored the place it left, this would be (30, 20), and a sweep from there would
    // miss the first part of the frame's path.
    EXPECT_EQ(body->circle()->previousPosition, Vector(10, 20, 0));
    EXPECT_EQ(body->circle()->worldPosition, Vector(50, 20, 0));
}

TEST(GameObject, SoundsByRole) {
    GameRig rig;
    Sound* sound = rig.addSound(L"beep");
    struct Case {
        const char* name;
        int role;  // 0 server, 1 client, 2 second local client, 3 none
        // How many times the sound is expected to start on this machine, where server and clients
        // share one process.
        int starts;
    };
    const Case cases[] = {
        {"server", 0, 0},
        {"client", 1, 1},
        {"second local client", 2, 0},
        {"no role", 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same sound serves all cases, so each one counts from where the last ended.
        const int before = rig.soundStarts(sound);
        auto play = [&] { playSound(sound, 0.5f); };
        if (c.role == 0) rig.onServer(play);
        if (c.role == 1) rig.onClient(play);
        if (c.role == 2) {
            // The flag is set just for this call, so that the rig's client counts as the first one
            // again afterwards. A second local client stays silent, or the sound would be heard
            // twice.
            rig.client->bSecondaryClient = true;
            rig.onClient(play);
            rig.client->bSecondaryClient = false;
        }
        // With no role current the sound simply plays.
        if (c.role == 3) play();
        EXPECT_EQ(rig.soundStarts(sound) - before, c.starts);
    }
    // The flag the sound functions clear is restored afterwards.
    rig.client->bExecutesOnServer = true;
    // The flag was set to true beforehand, because a flag that was already false could not show
    // whether it had been restored.
    rig.onClient([&] { playSound(sound, 1.0f); });
    EXPECT_TRUE(rig.client->bExecutesOnServer);
}

TEST(GameObject, PlaySoundAtDrawsARateInItsRange) {
    GameRig rig;
    Sound* sound = rig.addSound(L"chirp");
    rig.onClient([&] {
        // The two bounds are added to the normal rate of 1, giving rates from 0.75 up to but not
        // including 1.25.
        for (int i = 0; i < 20; ++i) playSoundAt(sound, Vector(100, 0), -0.25f, 0.25f);
    });
    const std::vector<float> rates = rig.soundRates(sound);
    ASSERT_EQ(rates.size(), 20u);
    for (size_t i = 0; i < rates.size(); ++i) {
        EXPECT_GE(rates[i], 0.75f);
        EXPECT_LT(rates[i], 1.25f);
        // Catches a rate that is drawn once and reused, which would pass the range checks.
        if (i > 0) {
            EXPECT_NE(rates[i], rates[i - 1]);
        }
    }
}

TEST(GameObject, RecordsDescribeTheirArguments) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    // What one argument's property must look like: its class, its flags and, for a pointer, the
    // class it may point to.
    struct Arg {
        RuntimeClass* kind;
        int flags;
        RuntimeClass* pointerClass;  // PropertyPointer only
    };
    const Arg pointerToPlayer{&PropertyPointer::classRecord, 0, &PlayerInfo::classRecord};
    const Arg pointerToCircle{&PropertyPointer::classRecord, 0, &CollisionCircle::classRecord};
    const Arg pointerToObject{&PropertyPointer::classRecord, 0, &GameObject::classRecord};
    const Arg boolean{&PropertyBool::classRecord, 0, nullptr};
    const Arg integer{&PropertyInt::classRecord, 0, nullptr};
    // Flag 4 marks a float sent as a half. In a vector the container itself has no flags and its x
    // and y carry the 4.
    const Arg halfFloat{&PropertyFloat::classRecord, 4, nullptr};
    const Arg vector2{&PropertyContainer::classRecord, 0, nullptr};
    struct Case {
        const wchar_t* recordName;
        std::vector<Arg> arguments;
    };
    const Case cases[] = {
        {L"RPC_GameObject_setPlayerOwner", {pointerToPlayer}},
        {L"RPC_GameObject_setIntangible", {boolean}},
        {L"RPC_GameObject_setPosition", {vector2}},
        {L"RPC_GameObject_onStateChange", {}},
        {L"RPC_GameObject_onCrash", {pointerToCircle, pointerToCircle}},
    };
    // Brings both kinds of case into one form: records listed by name are found by the hash of the
    // name, the rest directly by id.
    struct IdCase {
        uint32_t id;
        std::vector<Arg> arguments;
    };
    std::vector<IdCase> all;
    for (const Case& c : cases) all.push_back({hashClassName(c.recordName), c.arguments});
    all.push_back({0x37802968, {pointerToObject, vector2, halfFloat}});
    all.push_back({0x9CBDAD4B, {boolean}});
    all.push_back({0x5B4FA9D5, {boolean}});
    all.push_back({0xD9551433, {boolean}});
    all.push_back({0xD03C4A96, {halfFloat}});
    all.push_back({0x2377703A, {pointerToObject, integer, integer, boolean, vector2}});
    for (const IdCase& c : all) {
        SCOPED_TRACE(c.id);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        // A blank call with no target is enough, as the argument list belongs to the record's type
        // and not to its values.
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        // All of these run on the server and on the clients, and none may be started by a client.
        EXPECT_TRUE(call->bRunsOnServer && call->bRunsOnClients && !call->bCallableFromClient);
        PropertyContainer described(L"", 0);
        call->addArgumentsTo(&described);
        // Has to hold before the loop, which uses the same index for the expected and the
        // described arguments.
        ASSERT_EQ(described.getChildCount(), c.arguments.size());
        for (size_t i = 0; i < c.arguments.size(); ++i) {
            auto* p = static_cast<Property*>(described.getChild(static_cast<int>(i)));
            EXPECT_EQ(p->getRuntimeClass(), c.arguments[i].kind);
            EXPECT_EQ(p->flags, c.arguments[i].flags);
            EXPECT_EQ(p->name, L"");
            // Only pointer properties have a pointer class, so the cast below is limited to them.
            if (c.arguments[i].pointerClass) {
                EXPECT_EQ(static_cast<PropertyPointer*>(p)->pointerClass, c.arguments[i].pointerClass);
            }
            if (p->getRuntimeClass() == &PropertyContainer::classRecord) {
                ASSERT_EQ(p->getChildCount(), 2u);
                EXPECT_EQ(static_cast<Property*>(p->getChild(0))->name, L"x");
                EXPECT_EQ(static_cast<Property*>(p->getChild(1))->name, L"y");
                EXPECT_EQ(static_cast<Property*>(p->getChild(0))->flags, 4);
            }
        }
    }
    EXPECT_EQ(GameController::classRecord.name, L"_ff6c9f1e");
    EXPECT_EQ(CollisionCircle::classRecord.name, L"_988f6700");
}

namespace {

// Damage scaled by the hit circle's factor, as enemies take it.
class Target : public GameObject {
public:
    // The running total of damage after scaling, across direct and broadcast hits.
    int32_t taken = 0;
    CollisionCircle* lastCircle = nullptr;
    int takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t, bool, CollisionCircle* hitCircle,
                   const Vector&) override {
        lastCircle = hitCircle;
        // Cut toward zero, so 5 at a factor of 0.5 deals 2. The hit circle is read without a
        // check, so this override has to be given one.
        const int dealt = static_cast<int>(static_cast<float>(amount) * hitCircle->damageFactor);
        taken += dealt;
        return dealt;
    }
};

}  // namespace

TEST(GameObject, DamageGoesThroughTheCircleToItsOwnerOnly) {
    Oqa engine{Oqa::BareTag{}};
    // The circle sits in one object's container but is attached to another.
    GameObject holder;
    CollisionCircle* circle = new CollisionCircle();
    holder.collisionCircles.appendChild(circle);
    // On the heap because the test deletes it while the circle lives on.
    Target* owner = new Target();
    owner->position = Vector(10, 20, 0);
    owner->updateVisuals();
    // The circle's place follows the attached owner, not the container: 10 + 1 gives x = 11, while
    // the holder stays at the origin.
    CircleAttachRPC::send(circle, owner, Vector(1, 0, 0), 5.0f);
    CircleSetDamageFactorRPC::send(circle, 0.5f);
    EXPECT_EQ(circle->worldPosition, Vector(11, 20, 0));
    EXPECT_EQ(circle->damageOwner(nullptr, nullptr, 10, 1, false, Vector()), 5);
    CircleBroadcastDamageRPC::send(circle, nullptr, 20, 1, false, Vector());
    // 5 from the direct call, 10 × 0.5, and 10 from the broadcast, 20 × 0.5. The holder has no
    // part in it.
    EXPECT_EQ(owner->taken, 15);
    EXPECT_EQ(owner->lastCircle, circle);

    // The owner dies first: the circle keeps its place and takes no damage.
    delete owner;
    // The circle's link empties itself when the owner dies, and the calls below rely on finding
    // null there.
    EXPECT_EQ(circle->pOwner.get(), nullptr);
    // Starts a new frame, so that the update below is not a repeat within the frame of the attach.
    ++engine.frameCount;
    circle->updateWorldPosition();
    EXPECT_EQ(circle->worldPosition, Vector(11, 20, 0));
    EXPECT_EQ(circle->worldRadius, 5.0f);
    // Without an owner the damage dealt is 0, and the call returns normally.
    EXPECT_EQ(circle->damageOwner(nullptr, nullptr, 10, 1, false, Vector()), 0);
    CircleBroadcastDamageRPC::send(circle, nullptr, 10, 1, false, Vector());
}

TEST(GameObject, VisibilityIsComputedOncePerFrame) {
    Oqa engine{Oqa::BareTag{}};
    GameObject object;
    // Outside a context everything is visible.
    EXPECT_TRUE(object.isVisible());
    // Plants a wrong answer in the stored flag. It is given back for the rest of the frame, which
    // shows that nothing is recomputed until the frame count moves.
    object.bVisible = false;
    EXPECT_FALSE(object.isVisible());
    ++engine.frameCount;
    EXPECT_TRUE(object.isVisible());
    // Hidden: the flag stays as it is.
    object.bHidden = true;
    object.bVisible = false;
    // Even in a new frame a hidden object is not recomputed; otherwise the flag would turn true
    // again, as it did above.
    ++engine.frameCount;
    EXPECT_FALSE(object.isVisible());
}

TEST(GameObject, CircleDebugDrawingUsesTheDebugSkin) {
    GameRig rig(GameRig::Setup{.joinFrames = 0});
    Body* body = makeBody(rig, 5, 0, 0);
    // The circle, and its damage factor as text when that is not 1.
    struct Case {
        float factor;
        // How many renderables one call adds: 1 for the circle alone, 2 with the text. A factor of
        // 0 gets its text too, since the test is for a value other than 1.
        int drawn;
    };
    const Case cases[] = {{1.0f, 1}, {0.5f, 2}, {0.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        rig.onServer([&] { CircleSetDamageFactorRPC::send(body->circle(), c.factor); });
        // The engine's counter keeps growing, so each case measures only its own increase.
        const int before = rig.engine.renderablesConsidered;
        body->circle()->renderDebug();
        EXPECT_EQ(rig.engine.renderablesConsidered, before + c.drawn);
    }
}

TEST(GameObjectDeathTest, CircleDebugDrawingWithoutTheSkinIsFatal) {
    Oqa engine{Oqa::BareTag{}};
    ResourceManager resources;
    // An empty manager is installed so that the failure is the missing resource and not a missing
    // manager.
    engine.pResourceManager = &resources;
    CollisionCircle circle;
    EXPECT_FATAL(circle.renderDebug(), "Could not find resource 'debugCircle:0'\\.");
    // The manager is declared after the engine and so is destroyed before it; clearing the pointer
    // keeps the engine from holding a dead one while it shuts down.
    engine.pResourceManager = nullptr;
}
