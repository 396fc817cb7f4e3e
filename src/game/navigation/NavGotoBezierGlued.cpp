#include "game/navigation/NavGotoBezierGlued.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/GameObject.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierGlued, 0x3af50f26, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierGlued))

namespace {
constexpr int RUNS_EVERYWHERE = RPC::RUNS_ON_SERVER | RPC::RUNS_ON_CLIENTS;
}  // namespace

// construct: speed, then bTimeBased.
OQA_RPC_CALL(NavGotoBezierGluedConstructRPC, NavGotoBezierGlued, 0x1504f40e, RUNS_EVERYWHERE,
             ([](NavGotoBezierGlued* c, float s, bool b) { c->local_construct(b, s); }), float, bool);
// Registered like the base's begin record; the navigator sends the base's.
OQA_RPC_CALL(NavGotoBezierGluedBeginRPC, NavGotoBezierGlued, 0x2346cf1a, RUNS_EVERYWHERE,
             ([](NavGotoBezierGlued* c, Vector p, float a, GameObject* f) { c->local_begin(f, p, a); }), Vector,
             float, GameObject*);

void NavGotoBezierGlued::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doBool(&bGlueFirstPoint);
    packet.doBool(&bGlueLastPoint);
    packet.doBool(&bGlueAllPoints);
    packet.doHalfVector2(&anchorLookPoint.x);
}

void NavGotoBezierGlued::local_begin(GameObject* startFormation, Vector startPosition, float startAngle) {
    Vector lookPoint;
    if (!acceptSceneryLookPoint(&lookPoint)) return;
    const Vector d = lookPoint - anchorLookPoint;
    if (hasPath()) {
        // Knot indices 0 .. segment count; the last is the end point.
        const int last = path.getSegmentCount();
        for (int i = 0; i <= last; ++i) {
            if (!(bGlueAllPoints || (i == 0 && bGlueFirstPoint) || (i == last && bGlueLastPoint))) continue;
            Vector point, tangent;
            path.getKnot(i, &point, &tangent);
            path.setKnot(i, point - d, tangent);
        }
    }
    NavGotoBezier::local_begin(startFormation, startPosition, startAngle);
}

void NavGotoBezierGlued::local_construct(bool bTimeBased_, float speed_) {
    NavMove::local_construct(bTimeBased_, speed_);
    Vector lookPoint;
    if (acceptSceneryLookPoint(&lookPoint)) anchorLookPoint = lookPoint;
}
