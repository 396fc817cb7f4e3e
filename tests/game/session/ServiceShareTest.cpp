// What one peer's payloads may take of a network service: once they have
// taken 0.1 s of it, the rest of that peer's complete payloads wait, in
// order, for the next service; a peer whose payloads wait so for more than a
// second is dropped by the server, and a client leaves its server. The work
// of each payload here is a call whose handler moves the rig's clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/net/NetRole.h"
#include "support/GameRig.h"

// A call that takes the seconds it is given, and notes its index and the
// network tick it ran in.
class ShareProbe : public OqaBase {
    OQA_DECLARE_CLASS();

public:
    void local_work(int32_t index, float seconds);
};
OQA_IMPLEMENT_CLASS(ShareProbe, OQA_PARENT(OqaBase), OQA_LINK_FACTORY(ShareProbe))

OQA_RPC(ShareProbeWorkRPC, ShareProbe, local_work, 0x5eed0501, RPC::RUNS_EVERYWHERE | RPC::CALLABLE_FROM_CLIENT,
        int32_t, float);

namespace {

struct ShareRun {
    int32_t index;
    int32_t tick;
};
FakeClock* shareClock = nullptr;
std::vector<ShareRun> shareRuns;

}  // namespace

void ShareProbe::local_work(int32_t index, float seconds) {
    shareRuns.push_back({index, NetRole::getCurrent()->netTickCount});
    shareClock->advance(seconds);
}

namespace {

// The rig with the probe on both roles; the clock is the handlers'.
struct ShareSession {
    GameRig rig;
    ShareProbe* probe = nullptr;

    ShareSession() {
        shareClock = &rig.clock;
        shareRuns.clear();
        rig.onServer([&] {
            probe = new ShareProbe();
            rig.server->registerObject(probe, 0);
        });
        rig.step(2);
        EXPECT_NE(rig.client->lookupObject(probe->objectUID), nullptr);
    }
    ~ShareSession() {
        shareClock = nullptr;
        shareRuns.clear();
    }
    // `count` payloads of one call each, numbered from `first`, sent now
    // from the server to the client, or from the client to the server.
    void send(bool bFromServer, int first, int count, float seconds) {
        NetRole* sender = bFromServer ? static_cast<NetRole*>(rig.server) : static_cast<NetRole*>(rig.client);
        RolePair::as(sender, [&] {
            for (int i = 0; i < count; ++i) {
                Packet payload(PACKET_NETWORK);
                ShareProbeWorkRPC call(probe, first + i, seconds);
                if (!bFromServer) call.target = rig.client->lookupObject(probe->objectUID);
                sender->queueRPC(&call, &payload);
                sender->sendToAll(&payload);
            }
        });
    }
    // Steps until the receiver ran `count` payloads, at most 50 frames; the
    // payloads each of its network ticks ran, in the order they ran, and
    // whether they ran in the order sent.
    std::vector<int> payloadsPerTick(int count, bool* bInOrder) {
        for (int n = 0; n < 50 && static_cast<int>(shareRuns.size()) < count; ++n) rig.step(1);
        std::vector<int> perTick;
        *bInOrder = true;
        for (size_t i = 0; i < shareRuns.size(); ++i) {
            if (i == 0 || shareRuns[i].tick != shareRuns[i - 1].tick)
                perTick.push_back(1);
            else
                ++perTick.back();
            if (shareRuns[i].index != static_cast<int32_t>(i)) *bInOrder = false;
        }
        return perTick;
    }
};

}  // namespace

TEST(ServiceShare, PayloadsPastAPeersShareWaitInOrderForTheNextService) {
    struct Case {
        const char* name;
        int payloads;
        float seconds;
        std::vector<int> perTick;
    };
    const Case cases[] = {

        {"under the share: all at once", 8, 0.01f, {8}},
        {"0.04 s each: three, then two", 5, 0.04f, {3, 2}},
        {"0.03 s each: four at a time", 10, 0.03f, {4, 4, 2}},
        // One is always taken, however long.
        {"0.5 s each: one at a time", 2, 0.5f, {1, 1}},
    };
    for (bool bFromServer : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (bFromServer ? ", server to client" : ", client to server"));
            ShareSession session;
            session.send(bFromServer, 0, c.payloads, c.seconds);
            bool bInOrder = false;
            EXPECT_EQ(session.payloadsPerTick(c.payloads, &bInOrder), c.perTick);
            EXPECT_TRUE(bInOrder);
            EXPECT_EQ(session.rig.client->exitReason, NetRole::EXIT_NONE);
            EXPECT_NE(session.rig.server->findNodeByUID(session.rig.client->hostUID), nullptr);
        }
    }
}

TEST(ServiceShare, APeerWhosePayloadsWaitMoreThanASecondIsRefused) {
    struct Case {
        const char* name;
        bool bFromServer;
        // Payloads of 0.06 s sent each frame, for so many frames.
        int perFrame;
        int frames;
        bool bRefused;
        std::string line;
    };
    const Case cases[] = {
        {"a server's thirty at once", true, 30, 1, true,
         "Leaving the game: the server's payloads needed more than 100 ms of every service for "},
        {"a client's thirty at once", false, 30, 1, true,
         ": its payloads needed more than 100 ms of every service for "},
        // Within the share, with the game's own payloads beside them.
        {"a server's one a frame", true, 1, 30, false, ""},
        {"a client's one a frame", false, 1, 30, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShareSession session;
        GameRig& rig = session.rig;
        for (int f = 0; f < c.frames; ++f) {
            session.send(c.bFromServer, f * c.perFrame, c.perFrame, 0.06f);
            rig.step(1);
        }
        rig.step(40);
        const bool bClientLeft = rig.client->exitReason == NetRole::EXIT_MALFORMED;
        const bool bClientDropped = rig.server->findNodeByUID(rig.client->hostUID) == nullptr;
        EXPECT_EQ(bClientLeft, c.bRefused && c.bFromServer);
        EXPECT_EQ(bClientDropped, c.bRefused && !c.bFromServer);
        const std::string log = rig.readLog();
        if (c.bRefused) {
            EXPECT_NE(log.find(c.line), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            // Two a service, for a second: far from all thirty.
            EXPECT_LT(shareRuns.size(), 30u);
        } else {
            EXPECT_EQ(shareRuns.size(), static_cast<size_t>(c.perFrame * c.frames));
        }
    }
}
