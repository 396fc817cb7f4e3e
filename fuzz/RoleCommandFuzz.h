#pragma once
// A network role's readers as the fuzz target and the seeded test drive them.
//
// Input layout: byte 0 bits 0-1 choose the reader, bit 2 clears the role's
// bSerializeState; the rest is the payload:
//   0  a client executes it as a packet from its server;
//   1  a server executes it as a packet from its one node;
//   2  the object-graph reader reads one object from it on the server (a
//      saved game is restored there);
//   3  the client's root object reads its netSerialize from it.
// Each run gets fresh roles and a small world: a server with its root (UID 1)
// and two objects under it, and a client that received that world.
//
// Checked on every input: the run ends, nothing leaks (LeakSanitizer), and
// the role either takes the payload or reports it malformed: a rejected
// packet carries its error, a client ends its game with EXIT_MALFORMED, a
// server drops the node that sent it. Afterwards no role is current and no
// sender is recorded.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/net/Client.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetConnection.h"
#include "engine/net/NetRootObject.h"
#include "engine/net/Node.h"
#include "engine/net/OqaNetwork.h"
#include "engine/net/Server.h"
#include "platform/NetAddress.h"

namespace rolefuzz {

enum Reader { CLIENT_PACKET, SERVER_PACKET, OBJECT_GRAPH, ROOT_SERIALIZE };

// A server that counts the nodes it drops.
class FuzzServer : public Server {
public:
    int drops = 0;
    FuzzServer() : Server(L"fuzz", L"Host", 0, 4, 1.0, 0.05) {}
    NetRootObject* createRoot() override { return new NetRootObject(); }
    void onDisconnect(Node* node) override {
        ++drops;
        Server::onDisconnect(node);
    }
};

// The engine's network service, fresh roles and their world; the previous
// service is put back after.
class World {
public:
    OqaNetwork* previousNetwork;
    std::unique_ptr<FuzzServer> server;
    std::unique_ptr<Client> client;
    // The client's node on the server; the server owns it and deletes it
    // when it drops it.
    Node* node = nullptr;

    // Every world hands out the same UIDs, so seeds fit every run.
    static constexpr int32_t FIRSTUID = 100;

    World() : previousNetwork(OQA->pNetwork) {
        OQA->pNetwork = new OqaNetwork();
        server = std::make_unique<FuzzServer>();
        server->connection = new NetConnection(NetAddress(L"localhost", 0));
        server->bOwnsConnection = true;
        server->nextObjectUID = FIRSTUID;
        server->start();
        for (int k = 0; k < 2; ++k) {
            RoleScope scope(server.get());
            OqaBase* o = new OqaBase();
            server->registerObject(o, 0);
            server->root->appendChild(o);
        }
        server->clearOutgoing();
        client = std::make_unique<Client>(L"fuzz", L"Guest", 0, 1.0, 0.05);
        client->connection = new NetConnection(NetAddress(L"localhost", 0));
        client->bOwnsConnection = true;
        node = new Node();
        node->nodeUID = 0x12345678u;
        node->name = L"Guest";
        node->address = client->connection->address;
        node->host = server.get();
        server->nodes.appendChild(node);
        Packet state(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
        server->writeFullState(&state);
        state.rewindToRead();
        client->processPacket(&state);
        client->nextObjectUID = server->nextObjectUID;
        THEROLE = nullptr;
    }
    ~World() {
        THEROLE = nullptr;
        client.reset();
        server.reset();
        delete OQA->pNetwork;
        OQA->pNetwork = previousNetwork;
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;
};

// A reading packet holding the bytes.
template <class P>
std::unique_ptr<P> readingPacket(int32_t flags, const uint8_t* data, size_t size) {
    auto packet = std::make_unique<P>(flags, static_cast<int32_t>(size) + 16);
    if (size) packet->doBytes(const_cast<uint8_t*>(data), static_cast<int32_t>(size));
    packet->rewindToRead();
    return packet;
}

// NULL when every check held, else what failed. `malformed` (optional)
// tells whether the payload was reported malformed.
inline const char* runRoleReader(const uint8_t* data, size_t size, bool* malformed = nullptr) {
    if (size == 0) return nullptr;
    const int reader = data[0] & 3;
    World world;
    world.server->bSerializeState = world.client->bSerializeState = (data[0] & 4) == 0;
    ++data;
    --size;
    bool bMalformed = false;
    switch (reader) {
        case CLIENT_PACKET:
        case SERVER_PACKET: {
            NetRole* role = reader == CLIENT_PACKET ? static_cast<NetRole*>(world.client.get()) : world.server.get();
            auto packet = readingPacket<Packet>(PACKET_NETWORK, data, size);
            packet->sender = world.node;
            const bool bTaken = role->executePacket(packet.get(), true);
            bMalformed = !bTaken;
            if (bTaken == packet->hasError()) return "the packet's error flag disagrees with the role";
            if (reader == CLIENT_PACKET && bMalformed != (world.client->exitReason == NetRole::EXIT_MALFORMED))
                return "a client did not end its game for a malformed packet";
            if (reader == SERVER_PACKET && bMalformed != (world.server->drops == 1))
                return "a server did not drop the node of a malformed packet";
            if (role->senderConnectionID != -1) return "a sender is recorded after the packet";
            break;
        }
        case OBJECT_GRAPH: {
            auto packet = readingPacket<LocalPacket>(0, data, size);
            RoleScope scope(world.server.get());
            OqaBase* read = nullptr;
            packet->doPointer2(&read);
            bMalformed = packet->hasError();
            if (bMalformed && read) return "a malformed graph gave an object";
            if (!bMalformed) packet->finishRead();
            // Registered objects go with the role, the rest with their parent.
            if (read && !read->isValidUID() && !read->parent) delete read;
            break;
        }
        case ROOT_SERIALIZE: {
            auto packet = readingPacket<Packet>(PACKET_NETWORK, data, size);
            RoleScope scope(world.client.get());
            world.client->root->netSerialize(*packet);
            bMalformed = packet->hasError();
            const int32_t next = world.client->nextObjectUID;
            if (!bMalformed && (next < 2 || next >= NetRole::MAXOBJECTUID))
                return "a next object UID out of range was taken";
            break;
        }
    }
    if (NetRole::getCurrent() != nullptr) return "a role stays current";
    if (malformed) *malformed = bMalformed;
    return nullptr;
}

// Well-formed inputs for each reader, written by the roles of a world.
inline std::vector<std::vector<uint8_t>> makeSeeds() {
    std::vector<std::vector<uint8_t>> seeds;
    World world;
    auto seed = [&](int reader, const Packet& packet) {
        std::vector<uint8_t> bytes{static_cast<uint8_t>(reader)};
        bytes.insert(bytes.end(), packet.buffer, packet.buffer + packet.usedLength());
        seeds.push_back(bytes);
    };
    RoleScope scope(world.server.get());
    {
        // Every object's state; a server drops it (clients may only call).
        Packet state(PACKET_NETWORK, NetRole::OUTPACKETSIZE);
        for (const auto& entry : world.server->objectMap) world.server->sendCopyObject(entry.second, &state);
        seed(CLIENT_PACKET, state);
        seed(SERVER_PACKET, state);
    }
    {
        // A new object, then a remote call that deletes it on every peer.
        OqaBase* o = new OqaBase();
        world.server->registerObject(o, 0);
        world.server->root->appendChild(o);
        static_cast<NetRootObject*>(world.server->root)->netDelete(o);
        seed(CLIENT_PACKET, *world.server->outPacket);
        world.server->clearOutgoing();
    }
    {
        LocalPacket graph(0);
        OqaBase* root = world.server->root;
        graph.doPointer2(&root);
        seed(OBJECT_GRAPH, graph);
    }
    {
        Packet root(PACKET_NETWORK);
        world.server->root->netSerialize(root);
        seed(ROOT_SERIALIZE, root);
    }
    return seeds;
}

}  // namespace rolefuzz
