#include "game/navigation/NavGotoBezierFromHere.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/GameObject.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierFromHere, 0xbf72c848, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierFromHere))

namespace {
constexpr int RUNS_EVERYWHERE = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;
}  // namespace

// construct: speed, bTimeBased, the tangent length.
OQA_RPC_CALL(NavGotoBezierFromHereConstructRPC, NavGotoBezierFromHere, 0x88b87ab0, RUNS_EVERYWHERE,
             ([](NavGotoBezierFromHere* c, float s, bool b, float length) { c->local_construct2(b, s, length); }),
             float, bool, float);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierFromHereBeginRPC, NavGotoBezierFromHere, 0x73dfd7bc, RUNS_EVERYWHERE,
             ([](NavGotoBezierFromHere* c, Vector p, float a, GameObject* f) { c->local_begin(f, p, a); }), Vector,
             float, GameObject*);

void NavGotoBezierFromHere::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doHalf(&startTangentLength);
}

void NavGotoBezierFromHere::local_begin(GameObject* startFormation, Vector startPosition, float startAngle) {
    if (hasPath()) {
        const Vector offset(std::cos(startAngle) * startTangentLength, std::sin(startAngle) * startTangentLength,
                            0.0f);
        path.setKnot(0, startPosition, offset);
    }
    NavGotoBezier::local_begin(startFormation, startPosition, startAngle);
}

void NavGotoBezierFromHere::local_construct2(bool bTimeBased_, float speed_, float length) {
    local_construct(bTimeBased_, speed_);
    startTangentLength = length;
}

void NavGotoBezierFromHere::construct(bool bTimeBased_, float speed_, float length) {
    NavGotoBezierFromHereConstructRPC call(this, speed_, bTimeBased_, length);
    call.call();
}
