/*
 * Joins a server and a client and checks two things about the pair: that comparing their object
 * maps accepts equal ones and names the UID where they differ, and that a delivery leaves the
 * sender's packet empty. A fresh pair is made for every case, so objects registered in one case
 * are gone in the next.
 */
#include "support/RolePair.h"

#include <gtest/gtest.h>

#include "engine/core/object/OqaBasePointer.h"
#include "engine/net/NetRootObject.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/ProbeObject.h"

TEST(RolePair, ObjectMapComparison) {
    struct Case {
        const char* name;
        // Registers objects on the client after the join.
        std::function<void(RolePair&)> change;
        bool bSame;
        std::string message;
    };
    const Case cases[] = {
        {"joined", [](RolePair&) {}, true, ""},
        {"an extra UID on the client",
         [](RolePair& p) { p.client->registerObject(new ProbeObject(), 500); }, false,
         "UID 500 (ProbeObject) only in the second"},
        {"another class under a UID",
         [](RolePair& p) {
             OqaBase* o = new OqaBasePointer();
             p.server->registerObject(o, 600);
             p.client->registerObject(new ProbeObject(), 600);
         },
         false, "UID 600: OqaBasePointer vs ProbeObject"},
        {"a UID only on the server",
         [](RolePair& p) { p.server->registerObject(new ProbeObject(), 700); }, false,
         "UID 700 (ProbeObject) only in the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RolePair pair;
        // ASSERT_TRUE returns from the test body, so a failed join ends the remaining cases too.
        ASSERT_TRUE(pair.join());
        c.change(pair);
        // The server goes in first, so "first" in the messages means the server (UID 700) and
        // "second" the client (UID 500).
        testing::AssertionResult result = RolePair::sameObjectMaps(*pair.server, *pair.client);
        EXPECT_EQ(static_cast<bool>(result), c.bSame);
        EXPECT_NE(std::string(result.message()).find(c.message), std::string::npos) << result.message();
    }
}

TEST(RolePair, DeliveryEmptiesTheSendersPacket) {
    RolePair pair;
    ASSERT_TRUE(pair.join());
    // The join delivered the seed call; a new one waits until delivered.
    EXPECT_EQ(pair.server->outPacket->usedLength(), 0);
    RolePair::as(pair.server, [&] { pair.server->getRoot()->seedRandom(5); });
    EXPECT_GT(pair.server->outPacket->usedLength(), 0);
    EXPECT_TRUE(pair.deliverToClient());
    EXPECT_EQ(pair.server->outPacket->usedLength(), 0);
    // The role taken for the call above must have been given back by now.
    EXPECT_EQ(NetRole::getCurrent(), nullptr);
}
