#include "game/navigation/NavGotoBezierCustom.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/net/NetRole.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavGotoBezierCustomRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierCustom, 0x097f367f, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierCustom))

void NavGotoBezierCustom::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doFloat(&targetBoxA[0]);
    packet.doFloat(&targetBoxA[1]);
    packet.doFloat(&targetBoxB[0]);
    packet.doFloat(&targetBoxB[1]);
    packet.doHalf(&tangentLength);
    packet.doBool(&bAbsolute);
}

void NavGotoBezierCustom::local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition,
                                      float startAngle) {
    // A fresh path.
    path.clear();
    // The end point from the box, drawn alike on every peer.
    NetRole* role = NetRole::getCurrent();
    OQA_ASSERT(role != nullptr);
    const float x1 = targetBoxA[0], y1 = targetBoxA[1], x2 = targetBoxB[0], y2 = targetBoxB[1];
    Vector p;
    p.x = x1 + role->netRandom.getF(x2 - x1);
    p.y = y2 + role->netRandom.getF(y1 - y2);
    // Relative bounds span the visible play field from -1 to 1.
    if (!bAbsolute) {
        float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
        if (const PlayField* field = PlayField::getCurrent()) field->getPlayfieldBounds(&left, &top, &right, &bottom);
        p.x *= (right - left) / 2.0f;
        p.y *= (top - bottom) / 2.0f;
    }
    // The start counts only in the command's own frame.
    const Vector s = startFormation == referenced(pAttachedFormation) ? startPosition : Vector();
    // Leave along the start heading, arrive along the line from S to P.
    const float a1 = std::atan2(p.y - s.y, p.x - s.x);
    const float l = tangentLength;
    local_addKnot(from, s, Vector(std::cos(startAngle) * l, std::sin(startAngle) * l, 0.0f));
    local_addKnot(from, Vector(p.x, p.y, 0.0f), Vector(std::cos(a1) * l, std::sin(a1) * l, 0.0f));
    // The path begins like any other.
    NavGotoBezier::local_begin(from, startFormation, startPosition, startAngle);
}

void NavGotoBezierCustom::local_construct2(bool bTimeBased_, float speed_, float x1, float y1, float x2, float y2,
                                           float length) {
    local_construct(nullptr, bTimeBased_, speed_);
    targetBoxA[0] = x1;
    targetBoxA[1] = y1;
    targetBoxB[0] = x2;
    targetBoxB[1] = y2;
    tangentLength = length;
    bAbsolute = std::fabs(x1) > RELATIVE_LIMIT || std::fabs(y1) > RELATIVE_LIMIT || std::fabs(x2) > RELATIVE_LIMIT ||
                std::fabs(y2) > RELATIVE_LIMIT;
}
