/*
 * Carries two independent sets of start, stop and curve kind, off-centre and squeeze, on top of a
 * Bezier move. Each setter has the curve kind checked by acceptCurve before it replaces its own
 * set, and the serialiser appends both sets after the base's fields. The motion itself is left to
 * the base class.
 */
#include "game/navigation/NavGotoBezierOffset.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "engine/gfx/Interpolation.h"
#include "game/navigation/NavGotoBezierOffsetRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGotoBezierOffset, 0x56db75a2, OQA_PARENT(NavGotoBezier),
                           OQA_LINK_FACTORY(NavGotoBezierOffset))

void NavGotoBezierOffset::netSerializeState(Packet& packet) {
    NavGotoBezier::netSerializeState(packet);
    packet.doHalf(&offCenterStart);
    packet.doHalf(&offCenterStop);
    serializeCurve(packet, &offCenterInterpolation);
    packet.doHalf(&squeezeStart);
    packet.doHalf(&squeezeStop);
    serializeCurve(packet, &squeezeInterpolation);
}

void NavGotoBezierOffset::local_setOffCenter(ReceivedPacket* from, int32_t interpolation, float start, float stop) {
    // A refused kind returns before the first assignment, so the earlier start, stop and curve
    // stay together.
    if (!acceptCurve(from, interpolation)) return;
    offCenterStart = start;
    offCenterStop = stop;
    offCenterInterpolation = interpolation;
}

void NavGotoBezierOffset::local_setSqueeze(ReceivedPacket* from, int32_t interpolation, float start, float stop) {
    if (!acceptCurve(from, interpolation)) return;
    squeezeStart = start;
    squeezeStop = stop;
    squeezeInterpolation = interpolation;
}
