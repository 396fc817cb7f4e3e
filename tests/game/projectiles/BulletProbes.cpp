/*
 * Notes the stop and hit calls of a hyper-gun shot in one static list that the server and the
 * client of a local game share. The base's method runs first, then an entry is added with the side
 * whose role is current, so count() can tell the peers apart.
 */
#include "BulletProbes.h"

#include "engine/net/NetRole.h"

OQA_IMPLEMENT_CLASS_ID(CountingHyperShot, 0x5eed4801, OQA_PARENT(BulletHyperGun1), OQA_LINK_FACTORY(CountingHyperShot))
OQA_IMPLEMENT_CLASS_ID(ProbeShot, 0x5eed4802, OQA_PARENT(Bullet), OQA_LINK_FACTORY(ProbeShot))

std::vector<CountingHyperShot::Call> CountingHyperShot::calls;

namespace {

bool shotRunsOnServer() {
    NetRole* role = NetRole::getCurrent();
    return role && role->isServer();
}

}  // namespace

int CountingHyperShot::count(int32_t uid, bool bOnServer, char kind) {
    int n = 0;
    for (const Call& c : calls)
        if (c.uid == uid && c.bOnServer == bOnServer && c.kind == kind) ++n;
    return n;
}

void CountingHyperShot::local_stopAt(float distance) {
    BulletHyperGun1::local_stopAt(distance);
    calls.push_back({shotRunsOnServer(), objectUID, 's', distance});
}

void CountingHyperShot::local_onCollideAt(ReceivedPacket* from, CollisionCircle* circle, Vector at) {
    BulletHyperGun1::local_onCollideAt(from, circle, at);
    // A hit keeps just the x of its point, in the field that holds the distance for a stop.
    calls.push_back({shotRunsOnServer(), objectUID, 'h', at.x});
}
