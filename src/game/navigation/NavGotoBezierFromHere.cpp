/*
 * Rebuilds the first knot of an existing path at begin, so that the curve starts at the position
 * and angle handed over. The other knots are not touched here, and a path must have been supplied
 * beforehand, since this code adds no knots.
 */
#include "game/navigation/NavGotoBezierFromHere.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavGotoBezierFromHereRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierFromHere, 0xbf72c848, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierFromHere))

void NavGotoBezierFromHere::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doHalf(&startTangentLength);
}

void NavGotoBezierFromHere::local_begin(ReceivedPacket* from, Enemy* startFormation, Vector startPosition,
                                        float startAngle) {
    if (hasPath()) {
        const Vector offset(std::cos(startAngle) * startTangentLength, std::sin(startAngle) * startTangentLength,
                            0.0f);
        // This must precede the base begin, which works out the rate from the path's length. Start
        // angle 0 and tangent length 50 give the offset (50, 0, 0).
        path.setKnot(0, startPosition, offset);
    }
    NavGotoBezier::local_begin(from, startFormation, startPosition, startAngle);
}

void NavGotoBezierFromHere::local_construct2(bool bTimeBased_, float speed_, float length) {
    // The construct record passes no packet to this method, so null goes on to the base.
    local_construct(nullptr, bTimeBased_, speed_);
    startTangentLength = length;
}
