// A hostile host against satellites and docks: a docking of a satellite that
// is not drifting ends the client's game with the reason logged (the
// program's own is a bug), and satellites and docks spawned bare, without an
// owner, are copied, ticked, drawn and released without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SatelliteRig.h"
#include "engine/core/io/Packet.h"
#include "engine/net/NetRole.h"
#include "game/attachments/SatelliteDock.h"
#include "game/attachments/SatelliteDockRPCs.h"
#include "game/attachments/SatelliteMicrogun.h"
#include "game/player/PlayerObject.h"
#include "game/session/GameClient.h"
#include "support/ExpectFatal.h"

namespace {

// A ship in play with a microgun in its first dock, and a satellite that
// lies outside the satellite layer.
struct HostileDocking {
    SatelliteGame game;
    Satellite* docked = nullptr;
    Satellite* stray = nullptr;

    HostileDocking() {
        game.intoPlayUnshielded();
        game.steer(Vector(0, 0, 0));
        docked = game.drop(Vector(150, 150, 0), Vector(0, 0, 0), new SatelliteMicrogun());
        game.dock(0, docked);
        game.onServer([&] { stray = registerInOrder(new SatelliteMicrogun(), game.server->root); });
        game.frame(2);
    }
};

}  // namespace

TEST(SatelliteHostile, DockingASatelliteThatIsNotDriftingEndsTheClientsGame) {
    struct Case {
        const char* name;
        int dock;
        std::function<Satellite*(HostileDocking&)> satellite;
    };
    const Case cases[] = {
        {"a satellite docked elsewhere", 2, [](HostileDocking& h) { return h.docked; }},
        {"the dock's own satellite", 0, [](HostileDocking& h) { return h.docked; }},
        {"a satellite outside the satellite layer", 2, [](HostileDocking& h) { return h.stray; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HostileDocking h;
        ASSERT_EQ(h.game.client->exitReason, NetRole::EXIT_NONE);
        Packet payload(PACKET_NETWORK);
        SatelliteDockSetSatelliteRPC call(h.game.serverShip()->getDock(c.dock), c.satellite(h));
        h.game.onServer([&] { h.game.server->queueRPC(&call, &payload); });
        EXPECT_FALSE(RolePair::deliver(payload, h.game.client));
        EXPECT_EQ(h.game.client->exitReason, NetRole::EXIT_MALFORMED);
        const std::string log = h.game.readLog();
        EXPECT_NE(log.find("Leaving the game: malformed packet from the server (the satellite is not drifting in the "
                           "satellite layer)."),
                  std::string::npos)
            << log;
        // Every dock of the client as it was.
        for (int i = 0; i < 6; ++i) {
            Satellite* hosted = h.game.dockOf(h.game.client, i)->hostedSatellite.get();
            EXPECT_EQ(hosted, i == 0 ? h.game.twinOnClient(h.docked) : nullptr) << i;
        }
        EXPECT_EQ(h.game.twinOnClient(h.docked)->pDock.get(), h.game.dockOf(h.game.client, 0));
    }
}

TEST(SatelliteHostileDeathTest, TheProgramDockingADockedSatelliteIsABug) {
    EXPECT_FATAL(
        {
            HostileDocking h;
            h.game.onServer([&] { SatelliteDockSetSatelliteRPC::send(h.game.serverShip()->getDock(2), h.docked); });
        },
        "setSatellite: the satellite is not drifting in the satellite layer\\.");
}

TEST(SatelliteHostile, BareSatellitesAndAnOwnerlessDockAreHarmless) {
    SatelliteGame game;
    Satellite* bare = nullptr;
    Satellite* bareGun = nullptr;
    Satellite* guest = nullptr;
    SatelliteDock* ownerless = nullptr;
    SatelliteDock* unbuilt = nullptr;
    OqaBase* layer = SatelliteGame::satelliteLayer(game.server);
    // Spawned as a host may send them: no construct call, no owner.
    game.onServer([&] {
        bare = registerInOrder(new Satellite(), layer);
        bareGun = registerInOrder(new SatelliteMicrogun(), layer);
        guest = new SatelliteMicrogun();
        guest->velocity = Vector(30, 40, 0);
        guest = registerInOrder(guest, layer);
        unbuilt = registerInOrder(new SatelliteDock(), game.server->root);
        ownerless = createInOrder(new SatelliteDock(), game.server->root, [](SatelliteDock* d) {
            SatelliteDockConstructRPC::send(d, 1, nullptr, nullptr, Vector(-20, 50, 0));
        });
    });
    game.frame(2);
    game.onServer([&] {
        SatelliteDockSetSatelliteRPC::send(ownerless, guest);
        // No ship to kick along: the kick is lost.
        SatelliteSetRecoilRPC::send(guest, -8.0f, 4.0f);
    });
    game.frame(60);
    EXPECT_EQ(ownerless->hostedSatellite.get(), guest);
    EXPECT_EQ(guest->playerOwner.get(), nullptr);
    EXPECT_NEAR(guest->position.x, ownerless->position.x, 0.01f);
    EXPECT_NEAR(guest->position.y, ownerless->position.y, 0.01f);

    // A client that joins gets copies of them all.
    GameClient* late = game.joinLateClient();
    ASSERT_NE(late, nullptr);
    game.frame(10);
    for (OqaBase* object : {static_cast<OqaBase*>(bare), static_cast<OqaBase*>(bareGun),
                            static_cast<OqaBase*>(guest), static_cast<OqaBase*>(ownerless),
                            static_cast<OqaBase*>(unbuilt)}) {
        ASSERT_NE(late->lookupObject(object->objectUID), nullptr);
        ASSERT_NE(game.client->lookupObject(object->objectUID), nullptr);
    }
    auto drawAll = [&](NetRole* role) {
        RolePair::as(role, [&] {
            for (OqaBase* object : {static_cast<OqaBase*>(bare), static_cast<OqaBase*>(bareGun),
                                    static_cast<OqaBase*>(ownerless), static_cast<OqaBase*>(unbuilt)})
                role->lookupObject(object->objectUID)->render();
        });
    };
    for (NetRole* role : {static_cast<NetRole*>(game.server), static_cast<NetRole*>(game.client),
                          static_cast<NetRole*>(late)})
        drawAll(role);

    // Released without an owner it keeps the velocity it has (none on the
    // client that saw only its spawn) and drifts 15 s afresh.
    struct Peer {
        NetRole* role;
        Vector velocity;
    };
    const Peer peers[] = {{game.server, Vector(30, 40, 0)}, {game.client, Vector(0, 0, 0)}, {late, Vector(30, 40, 0)}};
    for (const Peer& p : peers) GameRig::twin<Satellite>(p.role, guest->objectUID)->lifetime = 1.0;
    game.onServer([&] { SatelliteDockSetSatelliteRPC::send(ownerless, nullptr); });
    game.frame(2);
    for (const Peer& p : peers) {
        auto* peer = GameRig::twin<Satellite>(p.role, guest->objectUID);
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->pDock.get(), nullptr);
        EXPECT_EQ(peer->velocity.x, p.velocity.x);
        EXPECT_EQ(peer->velocity.y, p.velocity.y);
        EXPECT_GT(peer->lifetime, 14.9);
        EXPECT_EQ(peer->parent, SatelliteGame::satelliteLayer(p.role));
    }
    game.frame(10);
    drawAll(game.client);
    EXPECT_EQ(game.client->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(late->exitReason, NetRole::EXIT_NONE);
    EXPECT_TRUE(game.inLockStep(false));
}
