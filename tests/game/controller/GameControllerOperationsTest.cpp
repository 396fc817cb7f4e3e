// The controller's remote operations: their records, what their handlers do
// on each peer, what a client drops from a hostile host, and the drops.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/OqaAudio.h"
#include "engine/audio/SoundStream.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/gfx/Context.h"
#include "fx/CameraMove.h"
#include "fx/ContextBlender.h"
#include "fx/ShakeCamera.h"
#include "fx/TextLabel.h"
#include "game/collectibles/CollectibleAtom.h"
#include "game/collectibles/CollectibleGift.h"
#include "game/controller/GameController.h"
#include "game/controller/GameControllerRPCs.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/program/GameGlobal.h"
#include "game/framework/GameObject.h"
#include "game/hud/ContextHud.h"
#include "game/hud/TextDisplay.h"
#include "game/scenery/ContextBackground.h"
#include "support/ExpectFatal.h"
#include "support/GameRig.h"
#include "support/OggFixtures.h"
#include "support/TempHome.h"

namespace {

// An enemy stand-in that counts the damage it takes.
class Struck : public GameObject {
    OQA_DECLARE_CLASS();

public:
    int hits = 0;
    // Counts calls and ignores the amount, so AreaDamageHitsEachAdjacentOwnerOnce can tell one hit
    // from two. No state besides the counter changes here, so even a hit of 10000 leaves the
    // object in place for the checks that follow.
    int takeDamage(ReceivedPacket*, GameObject*, int32_t amount, int32_t, bool, CollisionCircle*,
                   const Vector&) override {
        ++hits;
        return amount;
    }
};

// Runs a drop on every peer, as the game flow does.
OQA_RPC_CALL(DropOnEveryPeerRPC, GameController, 0x5eed3210, RPC::RUNS_EVERYWHERE,
             ([](GameController* gc, int32_t kind) {
                 // One signed argument selects between two drop methods: a negative kind drops a
                 // powerup, and 0 or more is passed on as the gift's kind, which the drop test
                 // later finds in weaponType.
                 if (kind < 0)
                     gc->getDrops().dropPowerup(nullptr);
                 else
                     gc->getDrops().dropGift(kind);
             }),
             int32_t);

// The setup for each rig in these tests. The two tests that build a bare Oqa engine do without it.
GameRig::Setup fullGame() {
    GameRig::Setup setup;
    setup.bShellController = false;
    return setup;
}

GameController* serverGC(GameRig& rig) { return GameRig::controllerOf(rig.server); }
GameController* clientGC(GameRig& rig) { return GameRig::controllerOf(rig.client); }

// The server's pending packet with the record, handed to the client.
template <class Record>
bool sendToClient(GameRig& rig, Record& record) {
    // Queueing a record directly bypasses the checks in the sending methods, so a test can deliver
    // values for which the server's own setters would stop fatally. The result tells two outcomes
    // apart: false when the client refuses the record itself, true when it accepts the record,
    // even if the handler then logs and drops the values.
    rig.onServer([&] { record.queue(); });
    return rig.deliverToClient();
}

// The last camera move queued on a context's camera.
CameraMove* lastMove(Context* context) {
    // Gives null for a missing context, a missing camera, a camera without children, or a last
    // child that is not a CameraMove. Callers therefore assert on the result before they read the
    // move.
    Camera* camera = context ? context->pCamera : nullptr;
    return camera && camera->lastChild ? dynamic_cast<CameraMove*>(camera->lastChild) : nullptr;
}

}  // namespace

OQA_IMPLEMENT_CLASS_ID(Struck, 0x5eed3201, OQA_PARENT(GameObject), OQA_LINK_FACTORY(Struck))

TEST(GameControllerOperations, TheTwentyRecordsAreRegisteredForTheServerToSend) {
    struct Case {
        // The ID is the lookup key, and the name is checked against the record found under it.
        // bOnServer is the one flag that differs between the calls: each of them runs on clients
        // and none may be called from a client.
        uint32_t id;
        const wchar_t* name;
        bool bOnServer;
    };
    const Case cases[] = {
        {0xaf993106, L"_af993106", true},  {0x500586f2, L"_500586f2", false}, {0x63db844d, L"_63db844d", false},
        {0xe4a7457f, L"_e4a7457f", true},  {0xf7af2f18, L"_f7af2f18", true},  {0xfc462912, L"_fc462912", true},
        {0xee3192e6, L"_ee3192e6", true},  {0x76e817c5, L"_76e817c5", true},  {0xbb8a5bde, L"_bb8a5bde", true},
        {0x252b5500, L"_252b5500", true},  {0xde571ec5, L"_de571ec5", true},  {0x25e2f3ed, L"_25e2f3ed", false},
        {0xaa92024f, L"_aa92024f", true},  {0xf7ffe8d1, L"_f7ffe8d1", true},  {0xe1e98d2f, L"_e1e98d2f", true},
        {0xe784396c, L"_e784396c", true},  {0x5197ea11, L"_5197ea11", true},  {0x24bd01e0, L"_24bd01e0", true},
        {0xe048e9cc, L"_e048e9cc", false}, {0xc8e80232, L"_c8e80232", false},
    };
    for (const Case& c : cases) {
        // The trace prints the ID in decimal, so a failure in the first row shows 2946052358 for
        // 0xaf993106.
        SCOPED_TRACE(c.id);
        RuntimeClass* record = RuntimeClassManager::getInstance()->findClass(c.id);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::wstring(record->name), c.name);
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        // The object comes from the class record's factory, with no constructor named here, so
        // this also proves that each record can be created from its ID alone.
        RPC* call = static_cast<RPC*>(record->createObject());
        ASSERT_NE(call, nullptr);
        EXPECT_EQ(call->bRunsOnServer, c.bOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), &GameController::classRecord);
        // The caller owns what createObject returns. The null assertion above is the only early
        // exit after creation, so no object is left behind.
        delete call;
    }
}

TEST(GameControllerOperations, ArgumentsAreDescribedAsUnnamedProperties) {
    // No peers are needed to describe arguments, just an engine. It is declared first so that it
    // is destroyed last, after the calls and containers that are used under it.
    Oqa engine{Oqa::BareTag{}};
    GameControllerSetCameraRailPositionRPC rail;
    PropertyContainer described(L"", 0);
    rail.addArgumentsTo(&described);
    // The five are the node, the distance along its segment, the distance along the rail, the
    // speed and the stopping flag. The target controller is not counted among them.
    EXPECT_EQ(described.getChildCount(), 5u);
    GameControllerSetMessageForPlayerRPC message;
    PropertyContainer messageArguments(L"", 0);
    message.addArgumentsTo(&messageArguments);
    // Also five: the player's host UID, the messenger, the text ID, the text and the duration.
    EXPECT_EQ(messageArguments.getChildCount(), 5u);
}

TEST(GameControllerOperationsDeathTest, DescribingTheRawTalliesIsUnsupported) {
    Oqa engine{Oqa::BareTag{}};
    GameControllerSetAwardTalliesRPC call;
    PropertyContainer described(L"", 0);
    // The tallies travel as one raw block, which has no description as properties, so the attempt
    // must end fatally. The expected message is a pattern, hence the escaped dot.
    EXPECT_FATAL(call.addArgumentsTo(&described), "Unsupported\\.");
}

TEST(GameControllerOperations, SetZoomMovesBothCamerasOnEveryPeer) {
    // Open space recedes half as far as the play field; other kinds keep their depth.
    struct Case {
        // Zoom 3 puts the play field camera at -1200, which is 400 units per zoom step. Measured
        // from -400 at zoom 1, the field recedes by 800; open space (kind 1) recedes by half of
        // that, 400, and ends at -800, while kind 3 stays at -400.
        int32_t kind;
        float playfieldZ, backgroundZ;
    };
    const Case cases[] = {{1, -1200.0f, -800.0f}, {3, -1200.0f, -400.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameRig rig(fullGame());
        // The scenery kind is set by hand on both peers because the call carries just the zoom and
        // its rate. Each peer works out the depth of its own background from its own kind.
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) gc->getBackground()->sceneryKind = c.kind;
        rig.onServer([&] { GameControllerSetZoomRPC::send(serverGC(rig), 3.0f, 0.5f); });
        rig.step(2);
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
            // The controller's zoom takes the new value at once, while the cameras get there
            // through queued moves. That is why the depths below are read from the moves' end
            // points and not from the cameras.
            EXPECT_EQ(gc->getView().getZoom(), 3.0f);
            CameraMove* field = lastMove(gc->getPlayfieldBlender());
            CameraMove* back = lastMove(gc->getBackground());
            ASSERT_NE(field, nullptr);
            ASSERT_NE(back, nullptr);
            EXPECT_FLOAT_EQ(field->eye.z, c.playfieldZ);
            EXPECT_FLOAT_EQ(back->eye.z, c.backgroundZ);
            EXPECT_EQ(field->eye.x, 0.0f);
            EXPECT_EQ(field->eye.y, 0.0f);
            // The duration is the reciprocal of the value sent: 1 / 0.5 gives 2.
            EXPECT_DOUBLE_EQ(field->duration, 2.0);
            EXPECT_DOUBLE_EQ(back->duration, 2.0);
        }
    }
}

TEST(GameControllerOperations, TheZoomTravelsExactly) {
    GameRig rig(fullGame());
    // The client's zoom is compared bit for bit, so the value has to travel as a full float. An
    // encoding with fewer bits would round away the last digits of 1.2345678.
    rig.onServer([&] { GameControllerSetZoomRPC::send(serverGC(rig), 1.2345678f, 1.0f); });
    rig.step(2);
    EXPECT_EQ(clientGC(rig)->getView().getZoom(), 1.2345678f);
}

TEST(GameControllerOperations, ScrollDirectionEasesTowardsTheExactAngle) {
    GameRig rig(fullGame());
    // 1.0000001f is the float directly above 1, so losing even the lowest bit on the way would
    // turn it into 1 and fail the exact comparison below.
    rig.onServer([&] { GameControllerSetScrollDirectionRPC::send(serverGC(rig), 1.0000001f, 0.25f); });
    rig.step(2);
    for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
        // Checks the angle being eased towards, because the current angle may still be on its way
        // there. The speed gets the usual few units of rounding tolerance, unlike the angle.
        EXPECT_EQ(gc->getScrollDirection().to, 1.0000001f);
        EXPECT_FLOAT_EQ(gc->getScrollDirection().speed, 0.25f);
    }
}

TEST(GameControllerOperations, ShakeCameraShakesBothCamerasOnClientsOnly) {
    GameRig rig(fullGame());
    rig.onServer([&] { GameControllerShakeCameraRPC::send(serverGC(rig), 0.5f, 2.0f); });
    rig.step(1);
    // The static_cast relies on both contexts of a full game having a ShakeCamera as their camera.
    // The duration reads 0 on a camera that was never told to shake, which is how the server's
    // side is checked.
    auto shakeOf = [](Context* context) { return static_cast<ShakeCamera*>(context->pCamera)->shakeDuration; };
    EXPECT_EQ(shakeOf(serverGC(rig)->getBackground()), 0.0);
    EXPECT_EQ(shakeOf(serverGC(rig)->getPlayfieldBlender()), 0.0);
    EXPECT_DOUBLE_EQ(shakeOf(clientGC(rig)->getBackground()), 2.0);
    EXPECT_DOUBLE_EQ(shakeOf(clientGC(rig)->getPlayfieldBlender()), 2.0);
}

TEST(GameControllerOperations, AreaDamageHitsEachAdjacentOwnerOnce) {
    // Owners of the circles in list order; P marks a passive circle, x an
    // intangible owner, o a circle off screen.
    struct Case {
        // Any letter other than B belongs to owner A, so the P, o and x circles are A's as well.
        const char* circles;
        int hitsA, hitsB;
    };
    // Neighbouring circles of one owner count as a single hit, but the owner is hit again once
    // another owner's circle came between: ABA gives A two hits and B one. Passive and off-screen
    // circles deal none, so PB hits B alone and oo hits nobody.
    const Case cases[] = {
        {"AA", 1, 0}, {"APA", 1, 0}, {"ABA", 2, 1}, {"AoA", 1, 0}, {"xA", 0, 0}, {"oo", 0, 0}, {"PB", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.circles);
        GameRig rig(fullGame());
        GameController* gc = serverGC(rig);
        // Everything happens in one block on the server, so no frame runs between setting the
        // flags and dealing the damage, and nothing can move the circles or change the flags
        // meanwhile.
        rig.onServer([&] {
            Struck* a = createInOrder(new Struck(), gc->getLayer(LAYER_ENEMIES), [](Struck*) {});
            Struck* b = createInOrder(new Struck(), gc->getLayer(LAYER_ENEMIES), [](Struck*) {});
            for (const char* p = c.circles; *p; ++p) {
                Struck* owner = *p == 'B' ? b : a;
                CollisionCircle* circle = CollisionCircle::create(owner, Vector(), 10.0f);
                circle->bOnScreen = *p != 'o';
                circle->bPassive = *p == 'P';
                // Intangibility belongs to the owner and not to the circle, so in xA the second,
                // ordinary circle is spared too.
                if (*p == 'x') owner->bIntangible = true;
                // Entries are appended in the order of the string, which makes the string the list
                // order that the hit rule depends on.
                gc->getEnemyCircles()->appendChild(new CollisionCircleEntry(circle));
            }
            gc->damageAllEnemies(nullptr, 10000, 0, Vector(1.0f, 2.0f));
            EXPECT_EQ(a->hits, c.hitsA);
            EXPECT_EQ(b->hits, c.hitsB);
        });
    }
}

TEST(GameControllerOperations, AwardTalliesReachTheClientsUnchanged) {
    GameRig rig(fullGame());
    int32_t saved[GameController::NUM_TALLIES];
    int32_t running[GameController::NUM_TALLIES];
    // The two arrays get different patterns, so swapped blocks or shifted entries would show. The
    // steps of 1000003 spread the values over several bytes, and the negative ones test the sign.
    for (int i = 0; i < GameController::NUM_TALLIES; i++) {
        saved[i] = i * 1000003 - 7;
        running[i] = -i;
    }
    // The extremes sit in the first and last of the 44 tallies, where a block cut short or a
    // narrower integer would show first.
    saved[0] = INT32_MIN;
    saved[43] = INT32_MAX;
    rig.onServer([&] {
        serverGC(rig)->getAwards().setSavedAwardTallies(saved);
        serverGC(rig)->getAwards().setAwardTallies(running);
    });
    rig.step(2);
    for (int i = 0; i < GameController::NUM_TALLIES; i++) {
        EXPECT_EQ(clientGC(rig)->getAwards().savedTallies[i], saved[i]) << i;
        EXPECT_EQ(clientGC(rig)->getAwards().tallies[i], running[i]) << i;
        // Clients only.
        EXPECT_EQ(serverGC(rig)->getAwards().savedTallies[i], 0) << i;
    }
}

TEST(GameControllerOperations, DeferredEnemiesWaitIntangibleOutsideTheTree) {
    GameRig rig(fullGame());
    GameController* gc = serverGC(rig);
    Struck* wreck = nullptr;
    rig.onServer([&] {
        // Created without a parent, so the enemy is in no layer when the deferred call receives
        // it.
        wreck = createInOrder(new Struck(), nullptr, [](Struck*) {});
        GameControllerAddEnemyDeferredRPC::send(gc, wreck);
    });
    // Held until the controller's next frame.
    ASSERT_EQ(gc->getDeferredEnemies()->firstChild, wreck);
    // Checked before any step: the handler has already run on the server inside send. Until the
    // enemy joins its layer it is intangible, so area damage passes over it.
    EXPECT_TRUE(wreck->bIntangible);
    EXPECT_EQ(wreck->parent, gc->getDeferredEnemies());
    // That frame lets it join the enemy layer on every peer, tangible again.
    rig.step(2);
    for (GameController* peer : {serverGC(rig), clientGC(rig)}) {
        EXPECT_EQ(peer->getDeferredEnemies()->firstChild, nullptr);
        // The client has its own copy of the enemy, found through the shared object UID. The cast
        // gives both branches of the conditional a common role type.
        auto* joined = GameRig::twin<Struck>(peer == gc ? static_cast<NetRole*>(rig.server) : rig.client,
                                             wreck->objectUID);
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->parent, peer->getLayer(LAYER_ENEMIES));
        EXPECT_FALSE(joined->bIntangible);
    }
    EXPECT_TRUE(rig.inLockStep());
}

TEST(GameControllerOperations, StopMusicClearsTheNumberEverywhere) {
    GameRig rig(fullGame());
    // Both peers start from 3, set directly, so the 0 found afterwards can only come from the stop
    // call and not from a number that was never set.
    serverGC(rig)->setMusicNumber(3);
    clientGC(rig)->setMusicNumber(3);
    rig.onServer([&] { GameControllerStopMusicRPC::send(serverGC(rig), 1.0f); });
    rig.step(2);
    EXPECT_EQ(serverGC(rig)->getMusicNumber(), 0);
    EXPECT_EQ(clientGC(rig)->getMusicNumber(), 0);
}

namespace {

// The words a line shows as labels, joined by spaces.
std::wstring wordsOf(const TextDisplay& line) {
    std::wstring words;
    for (BasicLink* link = line.firstChild; link; link = link->next)
        if (auto* label = dynamic_cast<TextLabel*>(link)) words += (words.empty() ? L"" : L" ") + label->text;
    return words;
}

}  // namespace

TEST(GameControllerOperations, MessagesGoToTheClientsHudLines) {
    GameRig rig(fullGame());
    ContextHud* serverHud = serverGC(rig)->getHud();
    ContextHud* clientHud = clientGC(rig)->getHud();
    // A text ID of 0 shows the given text; 5 shows its language text ("Yes") instead.
    rig.onServer([&] { serverGC(rig)->getMessages().setMessage(9, 0, L"Fly safe", 3.0f); });
    rig.step(2);
    EXPECT_EQ(wordsOf(clientHud->messageLine9), L"Fly safe");
    // The handler runs on clients alone, so the server's own line stays empty although the server
    // sent the message.
    EXPECT_EQ(wordsOf(serverHud->messageLine9), L"");
    // A text ID other than 0 wins over the text sent with it, so this word must never appear.
    rig.onServer([&] { serverGC(rig)->getMessages().setMessage(9, 5, L"ignored", 3.0f); });
    rig.step(2);
    EXPECT_EQ(wordsOf(clientHud->messageLine9), L"Yes");
    // Messengers 1 to 3 are the three message lines.
    rig.onServer([&] { serverGC(rig)->getMessages().setMessage(2, 0, L"Wave", 3.0f); });
    rig.step(2);
    EXPECT_EQ(clientHud->messageLine1.firstChild, nullptr);
    EXPECT_NE(clientHud->messageLine2.firstChild, nullptr);
    EXPECT_EQ(clientHud->messageLine3.firstChild, nullptr);
    // An empty text clears the line.
    rig.onServer([&] { serverGC(rig)->getMessages().setMessage(2, 0, L"", 3.0f); });
    rig.step(2);
    EXPECT_EQ(clientHud->messageLine2.firstChild, nullptr);
}

TEST(GameControllerOperations, APlayersMessageShowsOnlyOnItsOwnPeer) {
    GameRig rig(fullGame());
    ContextHud* clientHud = clientGC(rig)->getHud();
    // The message for another player goes first, while the line is still empty. Were it sent
    // second, the text of the first message could hide a wrong result.
    rig.onServer(
        [&] { serverGC(rig)->getMessages().setMessageForPlayer(rig.client->hostUID + 1, 9, 0, L"Not you", 10.0f); });
    rig.step(2);
    EXPECT_EQ(wordsOf(clientHud->messageLine9), L"");
    rig.onServer(
        [&] { serverGC(rig)->getMessages().setMessageForPlayer(rig.client->hostUID, 9, 0, L"Out of lives", 10.0f); });
    rig.step(2);
    EXPECT_EQ(wordsOf(clientHud->messageLine9), L"Out of lives");
}

TEST(GameControllerOperationsDeathTest, TheSenderRefusesAnUnknownMessenger) {
    GameRig rig(fullGame());
    // The setters take messengers 1 to 3 and 9; 4 falls in the gap. The server stops fatally on
    // its own bad values, whereas a client that receives the same values logs and drops them, as a
    // later test shows.
    EXPECT_FATAL(rig.onServer([&] { serverGC(rig)->getMessages().setMessage(4, 0, L"boo", 1.0f); }),
                 "Unknown messenger\\.");
    EXPECT_FATAL(rig.onServer([&] { serverGC(rig)->playMusic(9); }), "Should not be here\\.");
}

TEST(GameControllerOperations, MusicKeepsPlayingForTheSameNumberAndRestartsAfterAStop) {
    GameRig rig(fullGame());
    // In-game music has to be switched on, or playMusic would change the number and start no
    // stream.
    rig.global->config.bPlanetMusic = true;
    writeFileBytes(rig.getHome()->path() + "/game1.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 22050, 220.0, 0.5)));
    // The file holds about one second of sound. Looping keeps it from running out during the
    // steps, so an ended stream cannot be mistaken for a stopped or restarted one.
    SoundStream stream(L"game1.ogg", SoundStream::FLAG_LOOP);
    // Music number 1 is looked up under this name, so the stream must be registered before
    // playMusic is called. The resource manager gets the address of a local variable here.
    rig.resources->addResource(L"musicGame1", &stream);

    rig.onServer([&] { serverGC(rig)->playMusic(1); });
    rig.step(2);
    EXPECT_EQ(rig.audio->pMusic, &stream);
    ASSERT_TRUE(stream.isPlaying());
    // The channel serves as the identity of this playback: it stays the same while the music goes
    // on and differs after a restart, which isPlaying alone could not tell.
    const int first = stream.channelId;
    // The same number again: the music goes on.
    rig.onServer([&] { serverGC(rig)->playMusic(1); });
    rig.step(2);
    EXPECT_EQ(stream.channelId, first);
    // After a stop it starts again from its beginning.
    rig.onServer([&] { GameControllerStopMusicRPC::send(serverGC(rig), 0.5f); });
    rig.step(2);
    // The stop takes the stream off the audio system as well as clearing the number. Without the
    // cleared number the next playMusic(1) would count as the same music and start nothing.
    EXPECT_EQ(rig.audio->pMusic, nullptr);
    EXPECT_EQ(clientGC(rig)->getMusicNumber(), 0);
    rig.onServer([&] { serverGC(rig)->playMusic(1); });
    rig.step(2);
    EXPECT_EQ(rig.audio->pMusic, &stream);
    EXPECT_NE(stream.channelId, first);
    EXPECT_EQ(clientGC(rig)->getMusicNumber(), 1);
    // The stream is declared after the rig and so is destroyed before it. Stopping everything here
    // keeps the audio system from holding on to a stream that no longer exists.
    rig.audio->stopAll();
}

TEST(GameControllerOperations, WithoutInGameMusicOnlyTheNumberChanges) {
    GameRig rig(fullGame());
    rig.global->config.bPlanetMusic = false;
    writeFileBytes(rig.getHome()->path() + "/game2.ogg", encodeOgg(1, 22050, sineFrames(1, 22050, 22050, 220.0, 0.5)));
    SoundStream stream(L"game2.ogg", SoundStream::FLAG_LOOP);
    // The stream is registered although it must not play. That way the silence comes from the
    // setting and not from a missing resource.
    rig.resources->addResource(L"musicGame2", &stream);
    rig.onServer([&] { serverGC(rig)->playMusic(2); });
    rig.step(2);
    EXPECT_EQ(serverGC(rig)->getMusicNumber(), 2);
    EXPECT_EQ(clientGC(rig)->getMusicNumber(), 2);
    EXPECT_EQ(rig.audio->pMusic, nullptr);
}

// --- Camera rail ------------------------------------------------------------------

namespace {

// The values that vary between the tests; railLevel gives every node the same acceleration, zoom
// and zoom rate.
struct RailNode {
    float x, y;
    int32_t type;
    float speed;
    float direction;
};

// A level of those rail nodes, numbered as after loading.
EditorLevel* railLevel(const std::vector<RailNode>& nodes) {
    EditorLevel* level = new EditorLevel();
    // The structure comes first because the loop below appends to the level's rail node list.
    level->local_buildLevelStructure();
    for (const RailNode& n : nodes) {
        auto* node = new EditorCameraRailNode();
        node->position = Vector(n.x, n.y, 0.0f);
        node->nodeType = n.type;
        node->cameraSpeed = n.speed;
        node->cameraAcceleration = 7.0f;
        node->cameraZoomFactor = 2.0f;
        node->cameraZoomTimeFactor = 0.5f;
        node->directionOfTravel = n.direction;
        node->updateVisuals();
        level->cameraRailNodeList->appendChild(node);
    }
    // Numbering has to wait until all nodes are in the list. The node numbers used in the calls
    // then follow the order of the vector, starting at 0.
    level->numberCameraRail();
    return level;
}

// Both peers get their own copy of the level. The contexts' frames then take
// no time, so the controller's frame leaves the camera where the calls put it.
void giveLevel(GameRig& rig, const std::vector<RailNode>& nodes) {
    // railLevel runs once per controller, so the two peers never share a level object.
    for (GameController* gc : {serverGC(rig), clientGC(rig)}) gc->getSceneryLoader().take(railLevel(nodes));
    rig.engine.maxFrameDuration = 0.0;
}

}  // namespace

TEST(GameControllerOperations, ARailPositionTakesTheNodesSpeedDirectionAndZoom) {
    // Direction -10 follows the rail: towards the next node, at the last
    // node from its predecessor; a set direction stays.
    struct Case {
        std::vector<RailNode> nodes;
        int32_t node;
        float direction;
    };
    const float automatic = -10.0f;
    // Node 0 looks from (0, 0) to (0, 300), a quarter turn or 1.5708. Node 1 looks along x, which
    // is 0. The last node uses the segment that leads to it, from (0, 300) to (300, 600), and gets
    // 0.7854. A lone node has no neighbour to follow and gets 0.
    const Case cases[] = {
        {{{0, 0, 2, 40, automatic}, {0, 300, 1, 60, automatic}, {300, 300, 2, 80, automatic}}, 0, 1.5707964f},
        {{{0, 0, 2, 40, automatic}, {0, 300, 1, 60, automatic}, {300, 300, 2, 80, automatic}}, 1, 0.0f},
        {{{0, 0, 2, 40, automatic}, {0, 300, 1, 60, automatic}, {300, 600, 2, 80, automatic}}, 2, 0.7853982f},
        {{{0, 0, 2, 40, automatic}, {0, 300, 1, 60, 3.0f}, {300, 300, 2, 80, automatic}}, 1, 3.0f},
        {{{50, 50, 2, 40, automatic}}, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node * 10 + static_cast<int>(c.nodes.size()));
        GameRig rig(fullGame());
        giveLevel(rig, c.nodes);
        // The distances 12 and 345 do not match the rail's geometry, which shows that they are
        // stored as sent and not recomputed from the node.
        rig.onServer([&] { serverGC(rig)->getCameraRail().setPosition(c.node, 12.0f, 345.0f, 20.0f, true); });
        rig.step(2);
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
            EXPECT_EQ(gc->getCameraRail().node, c.node);
            EXPECT_EQ(gc->getCameraRail().segmentDistance, 12.0f);
            EXPECT_EQ(gc->getCameraRail().distance, 345.0f);
            EXPECT_EQ(gc->getCameraRail().speed, 20.0f);
            EXPECT_TRUE(gc->getCameraRail().bStopping);
            // Two speeds are in play: the current one comes from the call, here 20, and the target
            // comes from the node. The acceleration of 7 and the zoom of 2 also come from the
            // node, so each peer needs the level to carry out the call.
            EXPECT_EQ(gc->getCameraRail().targetSpeed, c.nodes[static_cast<size_t>(c.node)].speed);
            EXPECT_EQ(gc->getCameraRail().acceleration, 7.0f);
            EXPECT_NEAR(gc->getScrollDirection().to, c.direction, 1e-5f);
            EXPECT_EQ(gc->getScrollDirection().speed, 1.0f);
            EXPECT_EQ(gc->getView().getZoom(), 2.0f);
        }
    }
}

TEST(GameControllerOperations, RewindPlacesTheCameraUnlessItIsUpTo200UnitsShort) {
    // Rail: 0 -> 1000 -> 2000 at 100 units/s; the wave-1 node is the third.
    // Eight seconds before it is 1200, on the segment from the second node.
    const std::vector<RailNode> rail = {{0, 0, 2, 100, 0}, {1000, 0, 1, 100, 0}, {2000, 0, 2, 100, 0}};
    struct Case {
        // The camera's distance before the rewind. The goal is 2000 minus seconds times 100: 8
        // seconds give 1200, which is 200 past the node at 1000, and 15 seconds give 500, on the
        // first segment. 25 seconds would need 2500 units, more than the 2000 there are.
        float railDistance;
        double seconds;
        bool bMoves;
        int32_t node;
        float segmentDistance, position;
    };
    // The limit of 200 is inclusive: with the camera at 1400 and the goal at 1200 it stays, and at
    // 1450 it moves. The tolerance works in one direction, since a goal 100 units ahead of a
    // camera at 1100 does move it.
    const Case cases[] = {
        {1350.0f, 8.0, false, 0, 0, 0},       // 150 behind: stays
        {1400.0f, 8.0, false, 0, 0, 0},       // 200 behind: stays
        {1450.0f, 8.0, true, 1, 200, 1200},   // 250 behind
        {1100.0f, 8.0, true, 1, 200, 1200},   // ahead of the camera
        {1450.0f, 15.0, true, 0, 500, 500},   // back onto the first segment
        {1450.0f, 25.0, false, 0, 0, 0},      // longer than the rail: no start node
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.railDistance << " " << c.seconds);
        GameRig rig(fullGame());
        giveLevel(rig, rail);
        // Both peers need the same starting state, because each decides for itself whether to move
        // and would otherwise end at a different place.
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
            gc->setWaveInPlanet(1);
            gc->getCameraRail().node = 1;
            gc->getCameraRail().distance = c.railDistance;
            gc->getCameraRail().targetSpeed = 100.0f;
        }
        rig.onServer([&] { serverGC(rig)->getCameraRail().rewind(1, c.seconds); });
        rig.step(3);
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
            if (c.bMoves) {
                EXPECT_EQ(gc->getCameraRail().node, c.node);
                EXPECT_FLOAT_EQ(gc->getCameraRail().segmentDistance, c.segmentDistance);
                EXPECT_FLOAT_EQ(gc->getCameraRail().distance, c.position);
                EXPECT_EQ(gc->getCameraRail().speed, 100.0f);
                EXPECT_FALSE(gc->getCameraRail().bStopping);
            } else {
                // In the cases that stay, the distance is compared exactly: nothing may have
                // touched it, and the contexts' zero-length frames add no travel.
                EXPECT_EQ(gc->getCameraRail().node, 1);
                EXPECT_EQ(gc->getCameraRail().distance, c.railDistance);
            }
        }
    }
}

TEST(GameControllerOperations, AClientDropsRailCallsItsLevelCannotServe) {
    GameRig rig(fullGame());
    const std::vector<RailNode> rail = {{0, 0, 2, 100, 0}, {1000, 0, 1, 100, 0}};
    serverGC(rig)->getSceneryLoader().take(railLevel(rail));
    GameController* gc = serverGC(rig);
    // Node 5 of a two-node rail, and a client without a level at all.
    GameControllerSetCameraRailPositionRPC outside(gc, 5, 0.0f, 10.0f, 1.0f, false);
    EXPECT_TRUE(sendToClient(rig, outside));
    // The client has no level at this point, so the rewind finds no rail to work on. The record
    // itself is well formed, which is why delivery still succeeds.
    GameControllerRewindCameraRailRPC rewind(gc, 0, 4.0);
    EXPECT_TRUE(sendToClient(rig, rewind));
    clientGC(rig)->getSceneryLoader().take(railLevel(rail));
    EXPECT_TRUE(sendToClient(rig, outside));
    // Node and distance still have their starting values. The distance of 10 in the dropped call
    // would show if any part of it had been applied.
    EXPECT_EQ(clientGC(rig)->getCameraRail().node, 0);
    EXPECT_EQ(clientGC(rig)->getCameraRail().distance, 0.0f);
    const std::string log = rig.readLog();
    EXPECT_NE(log.find("rail node 5 dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("rewind without a camera rail dropped"), std::string::npos) << log;
}

// --- What a client drops from its host --------------------------------------------

TEST(GameControllerOperations, AClientLogsAndDropsValuesOutsideItsTables) {
    GameRig rig(fullGame());
    GameController* gc = serverGC(rig);
    // A number that is neither the rejected 9 nor the 0 of stopped music, so any reaction to the
    // bad call would change it.
    clientGC(rig)->setMusicNumber(2);
    GameControllerSetMessageRPC messenger4(gc, 4, 0, WideString<256>(L"boo"), 3.0f);
    EXPECT_TRUE(sendToClient(rig, messenger4));
    // Messenger 1 is valid here, which leaves the text ID as the only reason to drop the message.
    GameControllerSetMessageRPC badText(gc, 1, 5000, WideString<256>(L""), 3.0f);
    EXPECT_TRUE(sendToClient(rig, badText));
    GameControllerPlayMusicRPC music9(gc, 9);
    EXPECT_TRUE(sendToClient(rig, music9));
    EXPECT_EQ(clientGC(rig)->getMusicNumber(), 2);

    const std::string log = rig.readLog();
    EXPECT_NE(log.find("unknown messenger 4 dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown text ID 5000 dropped"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown music 9 dropped"), std::string::npos) << log;
}

TEST(GameControllerOperations, AClientRefusesRecordsWithObjectsOfTheWrongClass) {
    GameRig rig(fullGame());
    GameController* gc = serverGC(rig);
    // A layer is no game object.
    GameControllerAddEnemyDeferredRPC deferred(gc, nullptr);
    // The constructor gets null and the argument is replaced afterwards in the tuple, because a
    // layer is not the game object that the parameter stands for. The client must check the class
    // when it reads the record, before the handler could use the pointer.
    std::get<0>(deferred.arguments) = gc->getLayer(LAYER_ENEMIES);
    EXPECT_FALSE(sendToClient(rig, deferred));
    GameControllerDamageAllEnemiesRPC damage(gc, nullptr, 1, 0, Vector());
    std::get<0>(damage.arguments) = gc->getHud();
    EXPECT_FALSE(sendToClient(rig, damage));
    // Numbers the play field cannot take.
    GameControllerSetZoomRPC infiniteZoom(gc, FullFloat(INFINITY), 1.0f);
    EXPECT_FALSE(sendToClient(rig, infiniteZoom));
    GameControllerSetScrollDirectionRPC nanAngle(gc, FullFloat(NAN), 1.0f);
    EXPECT_FALSE(sendToClient(rig, nanAngle));
    // The records were queued and not called, so the server's zoom is still untouched and serves
    // as the reference for the client's.
    EXPECT_EQ(clientGC(rig)->getView().getZoom(), serverGC(rig)->getView().getZoom());
    // A target that is not the controller.
    GameControllerSetWaveRPC wave(gc->getLayer(LAYER_ENEMIES), 3);
    EXPECT_FALSE(sendToClient(rig, wave));
    EXPECT_EQ(clientGC(rig)->getDeferredEnemies()->firstChild, nullptr);
    EXPECT_EQ(clientGC(rig)->getWaveIndex(), serverGC(rig)->getWaveIndex());
}

TEST(GameControllerOperations, AClientRefusesShortTallies) {
    GameRig rig(fullGame());
    GameController* gc = serverGC(rig);
    int32_t values[GameController::NUM_TALLIES];
    for (int i = 0; i < GameController::NUM_TALLIES; i++) values[i] = 77;
    GameControllerSetAwardTalliesRPC call(gc, AwardTallies(values));
    Packet written(PACKET_NETWORK);
    // netSerialize writes or reads depending on the packet it is given, so the same method serves
    // both ends. It runs under the matching role on each side.
    rig.onServer([&] { call.netSerialize(written); });
    // The target and 100 of the 176 bytes.
    std::unique_ptr<Packet> in = RolePair::copyForReading(written, written.usedLength() - 76);
    GameControllerSetAwardTalliesRPC received;
    rig.onClient([&] { received.netSerialize(*in); });
    EXPECT_TRUE(in->hasError());
    // The 100 bytes that remain hold 25 complete tallies of 77, so the first one could be read. It
    // must stay 0 all the same: a short block is not applied in part.
    EXPECT_EQ(clientGC(rig)->getAwards().tallies[0], 0);
}

// --- Drops ------------------------------------------------------------------------

TEST(GameControllerOperations, DropsEnterAheadOnTheGrownPlayFieldEdge) {
    // Zoom 1: (-450, 290, 450, -290); zoom 3: (-1250, 770, 1250, -770).
    struct Case {
        // The edges fit half sizes of 400 by 240 per zoom step plus a margin of 50: at zoom 3 that
        // is 3 * 400 + 50 = 1250 and 3 * 240 + 50 = 770.
        float zoom;
        float top;
        int32_t kind;
    };
    const Case cases[] = {{1.0f, 290.0f, -1}, {1.0f, 290.0f, 4}, {3.0f, 770.0f, -1}, {3.0f, 770.0f, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zoom * 100 + c.kind);
        GameRig rig(fullGame());
        // The pictures the gifts and atoms look up.
        rig.addDataSetStubs();
        rig.onServer([&] { GameControllerSetZoomRPC::send(serverGC(rig), c.zoom, 1.0f); });
        rig.step(2);
        std::vector<int32_t> uids;
        // Twelve drops sample the spread of entry angles, and a difference between the peers in
        // any of them would show in the UIDs or the lock-step check.
        for (int i = 0; i < 12; i++) {
            rig.onServer([&] {
                DropOnEveryPeerRPC call(serverGC(rig), c.kind);
                call.call();
                // Where it enters, before it drifts.
                auto* drop = dynamic_cast<GameObject*>(serverGC(rig)->getLayer(LAYER_COLLECTIBLES)->lastChild);
                ASSERT_NE(drop, nullptr);
                // The angle is taken from the centre and must lie within an eighth of pi on either
                // side of straight up. At the limit a drop on the edge at 290 is about 120 units
                // off centre, far inside the 450 of half width, so every drop enters through the
                // top edge.
                const float angle = std::atan2(drop->position.y, drop->position.x);
                EXPECT_NEAR(drop->position.y, c.top, 0.01f);
                EXPECT_GE(angle, 3.0f * 3.14159265f / 8.0f - 1e-4f);
                EXPECT_LE(angle, 5.0f * 3.14159265f / 8.0f + 1e-4f);
            });
            rig.step(2);
        }
        // The server has to come first: its pass collects the UIDs that the client's pass then
        // compares, position by position.
        for (GameController* gc : {serverGC(rig), clientGC(rig)}) {
            OqaBase* layer = gc->getLayer(LAYER_COLLECTIBLES);
            int count = 0;
            for (BasicLink* link = layer->firstChild; link; link = link->next) {
                auto* drop = dynamic_cast<GameObject*>(link);
                ASSERT_NE(drop, nullptr);
                EXPECT_TRUE(c.kind < 0 ? dynamic_cast<CollectibleAtom*>(drop) != nullptr
                                       : dynamic_cast<CollectibleGift*>(drop) != nullptr);
                if (auto* gift = dynamic_cast<CollectibleGift*>(drop)) {
                    EXPECT_EQ(gift->weaponType, c.kind);
                }
                if (gc == serverGC(rig)) {
                    uids.push_back(drop->objectUID);
                } else {
                    EXPECT_EQ(drop->objectUID, uids[count]);
                }
                ++count;
            }
            EXPECT_EQ(count, 12);
        }
        EXPECT_TRUE(rig.inLockStep());
    }
}

TEST(GameControllerOperations, DropsFollowTheTargetNotTheEasedDirection) {
    GameRig rig(fullGame());
    rig.addDataSetStubs();
    // Still easing from 0 towards straight down.
    for (GameController* gc : {serverGC(rig), clientGC(rig)}) gc->getScrollDirection().setValue(0.0f);
    rig.onServer([&] {
        GameControllerSetZoomRPC::send(serverGC(rig), 1.0f, 1.0f);
        GameControllerSetScrollDirectionRPC::send(serverGC(rig), -1.5707964f, 0.01f);
    });
    rig.step(2);
    rig.onServer([&] {
        DropOnEveryPeerRPC(serverGC(rig), -1).call();
        // Where it enters, before it drifts.
        auto* drop = dynamic_cast<GameObject*>(serverGC(rig)->getLayer(LAYER_COLLECTIBLES)->firstChild);
        ASSERT_NE(drop, nullptr);
        // The bottom edge at zoom 1. Had the eased angle of about 0 been used, the drop would have
        // entered at the right edge, at most about 186 units above or below the centre.
        EXPECT_NEAR(drop->position.y, -290.0f, 0.01f);
    });
    rig.step(2);
    EXPECT_NE(clientGC(rig)->getLayer(LAYER_COLLECTIBLES)->firstChild, nullptr);
}

TEST(GameControllerOperationsDeathTest, ADropWithoutARoleIsFatal) {
    GameRig rig(fullGame());
    GameController* gc = serverGC(rig);
    // Called outside onServer, so no peer's role is current. A drop needs one, and both methods
    // must stop with the assertion instead of creating an object that belongs to no peer.
    EXPECT_FATAL(gc->getDrops().dropPowerup(nullptr), "THEROLE!=NULL");
    EXPECT_FATAL(gc->getDrops().dropGift(1), "THEROLE!=NULL");
}
