// A game on one machine whose process stood still: its server and client
// live in that process and stalled with it, so neither drops the other.
#include <gtest/gtest.h>

#include "engine/net/Node.h"
#include "game/session/GameClient.h"
#include "game/session/GameServer.h"
#include "support/GameRig.h"

TEST(LocalGameStall, ASixSecondStallEndsNothing) {
    GameRig rig;
    rig.step(10);
    ASSERT_EQ(rig.server->getNodeCount(), 1);
    ASSERT_EQ(rig.client->getNodeCount(), 1);
    const Node* fromServer = static_cast<const Node*>(rig.client->nodes.firstChild);
    const int32_t sequenceBefore = fromServer->sequenceIn;

    // One frame of 6 s, through the engine's clock, then the game runs on.
    rig.frameLength = 6.0;
    rig.step(1);
    rig.frameLength = GameRig::FRAME;
    rig.step(300);

    EXPECT_EQ(rig.server->getNodeCount(), 1);
    EXPECT_EQ(rig.client->getNodeCount(), 1);
    EXPECT_EQ(rig.server->exitReason, NetRole::EXIT_NONE);
    EXPECT_EQ(rig.client->exitReason, NetRole::EXIT_NONE);
    // The server's stream still reaches the client.
    ASSERT_EQ(static_cast<const Node*>(rig.client->nodes.firstChild), fromServer);
    EXPECT_GT(fromServer->sequenceIn, sequenceBefore + 100);
    EXPECT_TRUE(rig.inLockStep());
}
