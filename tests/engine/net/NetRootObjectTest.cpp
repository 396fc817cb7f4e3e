/*
 * Checks how a root object carries a role's nextObjectUID between server and client. The counter
 * belongs to the role, not to the root, so each root is built and serialised inside RolePair::as
 * for the role whose counter is meant. The property tree and full serialisation of NetRootObject
 * include the counter; its netSerializeState leaves it out, and MyRootObject's appends it.
 */
#include "engine/net/NetRootObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "game/session/MyRootObject.h"
#include "support/RolePair.h"

namespace {

std::vector<uint8_t> bytesOf(const Packet& packet) {
    return std::vector<uint8_t>(packet.buffer, packet.buffer + packet.usedLength());
}

}  // namespace

TEST(NetRootObject, NextObjectUIDIsOneUnsignedProperty) {
    RolePair pair;
    RolePair::as(pair.server, [&] {
        NetRootObject root;
        std::unique_ptr<PropertyContainer> tree(root.makePropertyTree());
        int found = 0;
        for (BasicLink* link = tree->firstChild; link; link = link->next) {
            Property* property = static_cast<Property*>(link);
            if (property->name != L"THEROLE->nextObjectUID") continue;
            ++found;
            EXPECT_EQ(property->getRuntimeClass(), &PropertyInt::classRecord);
            EXPECT_EQ(property->flags, 0x40);
        }
        EXPECT_EQ(found, 1);

        // The base's state is OqaBase's alone: the empty child list.
        Packet state(PACKET_NETWORK);
        // A nonzero counter, so that writing it here by mistake would add bytes after the 0x00.
        pair.server->nextObjectUID = 300;
        root.netSerializeState(state);
        EXPECT_EQ(bytesOf(state), (std::vector<uint8_t>{0x00}));
    });
}

TEST(NetRootObject, GameRootStateEndsWithTheNextObjectUID) {
    RolePair pair;
    Packet state(PACKET_NETWORK);
    RolePair::as(pair.server, [&] {
        MyRootObject root;
        pair.server->nextObjectUID = 300;
        root.netSerializeState(state);
    });
    // The empty child list, no controller, player list or overlay, then 300 once.
    EXPECT_EQ(bytesOf(state), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0xAC, 0x02}));
}

TEST(NetRootObject, ReceivedNextObjectUIDIsChecked) {
    // The root's full serialisation carries the counter through the property.
    struct Case {
        int32_t sent;
        bool bError;
    };
    // 2 is the smallest value taken here and 1 the largest low one refused; 0x40000000 is refused
    // as too high.
    const Case cases[] = {{300, false}, {2, false}, {0, true}, {1, true}, {0x40000000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        RolePair pair;
        Packet written(PACKET_NETWORK);
        RolePair::as(pair.server, [&] {
            NetRootObject root;
            pair.server->nextObjectUID = c.sent;
            root.netSerialize(written);
        });
        const int32_t before = pair.client->nextObjectUID;
        std::unique_ptr<Packet> reading = RolePair::copyForReading(written);
        RolePair::as(pair.client, [&] {
            NetRootObject twin;
            twin.netSerialize(*reading);
        });
        EXPECT_EQ(reading->hasError(), c.bError);
        // A refused value must leave the client's counter as it was, besides marking the packet as
        // bad.
        EXPECT_EQ(pair.client->nextObjectUID, c.bError ? before : c.sent);
    }
}
