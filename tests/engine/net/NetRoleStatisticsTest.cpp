/*
 * Builds a server with one node and one sent packet, closes a statistics second, and compares the
 * display's lines with expected texts and positions. The left column starts at the given x and the
 * right one 150 units further, so -400 gives -250. Both begin 20 below the given y, at 280 for
 * 300.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRole.h"
#include "engine/net/Node.h"
#include "game/session/GameServer.h"
#include "platform/NetAddress.h"
#include "platform/WideText.h"
#include "support/NetworkRig.h"
#include "support/RolePair.h"

// The statistics display's text: two columns going down from the position,
// sections opened 20 units below the previous line, other lines 10.
TEST(NetRoleStatistics, LinesAndTheirPlaces) {
    // Declared before the server so that it is destroyed after it.
    NetworkRig net;
    GameServer server(L"QV5demo", L"Host", 2, 4, nullptr, 5.05);
    RolePair::attachConnection(&server);
    server.start();
    // A fixed value makes the line predictable, and its leading zeros show that eight hex digits
    // are printed.
    server.hostUID = 0x00C0FFEEu;
    // Drops the commands queued by the start, yet their count stays in the statistics, as the
    // SPAWNOBJ check below relies on.
    server.clearOutgoing();
    Node* node = RolePair::makeNode(&server, 0xABCDEF01u, L"Guest", NetAddress(0x0A000002u, 23016));
    // An empty payload: one datagram of 12 bytes.
    Packet payload(PACKET_NETWORK, 16);
    server.sendToNode(node, &payload);
    // Close the second so that the totals hold it.
    net.advance(2.0);
    server.connection->getStatistics();
    // The constructor made this server the current role; with none set, the lines have to come
    // from the object itself.
    THEROLE = nullptr;

    const std::vector<NetRole::StatisticsLine> lines = server.getStatisticsLines(-400, 300);
    struct Expected {
        // Borrowed text: the two composed strings below must outlive the table.
        const char* text;
        float x, y;
    };
    const std::string objects = "--- SERVER objectMap (" + std::to_string(server.objectMap.size()) + ") ---";
    // The root's start announced its objects.
    const std::string spawns =
        "SPAWNOBJ: " + std::to_string(server.connection->statisticsTotals.commandCounts[0]) + " ";
    // Makes sure that the SPAWNOBJ line is compared with a real count and not with zero.
    EXPECT_GT(server.connection->statisticsTotals.commandCounts[0], 0);
    const Expected expected[] = {
        {"OQA (tick/render)", -250, 280},
        {"renderablesVisible:    0    0", -250, 270},
        {"collisionChecks:    0    0", -250, 210},
        {"hostUID: 00c0ffee", -400, 280},
        {"STATS (in/out)", -400, 260},
        {"packets:        0        1", -400, 250},
        {"bytes:          0       40", -400, 240},
        {"packetsLost: 0", -400, 230},
        {"resendRequests: 0", -400, 220},
        {"resends: 0", -400, 210},
        {"outOfOrder: 0", -400, 200},
        {"STATE: 0", -400, 180},
        {objects.c_str(), -400, 160},
        {"--- PACKET CONTENTS ---", -400, 140},
        {spawns.c_str(), -400, 130},
        {"  -- inQsimulated 0", -400, 90},
        {"--- 1 NODES ---", -400, 70},
        {"nodeUID: abcdef01 (10.0.0.2:23016) ping: 0.250", -400, 60},
        {"  -- sequenceIn 0", -400, 50},
        {"  -- outQunacked 1", -400, 40},
        {"  -- inQarrived 0", -400, 30},
        {"  -- inQcontiguous 0", -400, 20},
        {"  -- inQready 0", -400, 10},
        {"OUTGOING RPCs", -400, -10},
    };
    // The table may leave out lines and their order is not compared, but a text that occurs more
    // than once must have the expected place each time.
    for (const Expected& e : expected) {
        bool bFound = false;
        for (const NetRole::StatisticsLine& line : lines) {
            if (wideToUtf8(line.text) != e.text) continue;
            bFound = true;
            EXPECT_FLOAT_EQ(line.x, e.x) << e.text;
            EXPECT_FLOAT_EQ(line.y, e.y) << e.text;
        }
        EXPECT_TRUE(bFound) << e.text;
    }
    // With no RPC counted, the heading is the end of the list.
    EXPECT_EQ(wideToUtf8(lines.back().text), "OUTGOING RPCs");
}
