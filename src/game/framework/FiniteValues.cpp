/*
 * Screens numbers that arrive from a peer and decides how a bad one fails. Command checks try
 * ReceivedPacket::refuse first and raise a fatal error when it declines; state checks mark the
 * packet instead. The value checks stop at the first bad one, and callers must not use the values
 * after false.
 */
#include "game/framework/FiniteValues.h"

#include <cmath>
#include <string>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/net/ReceivedPacket.h"

namespace {

// Why a value is not finite; "" when every one is.
std::wstring whyNotFinite(std::initializer_list<float> values, const wchar_t* what) {
    for (float v : values)
        if (!std::isfinite(v)) return std::wstring(what) + L" is not a finite number.";
    return std::wstring();
}

}  // namespace

bool acceptFinite(ReceivedPacket* from, std::initializer_list<float> values, const wchar_t* what) {
    const std::wstring reason = whyNotFinite(values, what);
    if (reason.empty()) return true;
    if (ReceivedPacket::refuse(from, reason)) return false;
    OQA_FATAL(L"%ls", reason.c_str());
}

bool acceptFinite(ReceivedPacket* from, const Vector& point, const wchar_t* what) {
    return acceptFinite(from, {point.x, point.y, point.z}, what);
}

bool acceptTimes(ReceivedPacket* from, std::initializer_list<double> values, const wchar_t* what) {
    for (double v : values) {
        // Both tests are needed: infinity would pass v >= 0.0, and -1.0 is finite.
        if (std::isfinite(v) && v >= 0.0) continue;
        const std::wstring reason = std::wstring(what) + L" is not a time in seconds.";
        return acceptCondition(from, false, reason.c_str());
    }
    return true;
}

bool acceptCondition(ReceivedPacket* from, bool bHolds, const wchar_t* reason) {
    if (bHolds) return true;
    if (ReceivedPacket::refuse(from, reason)) return false;
    // The reason is passed as an argument, not as the format, so a percent sign in it is printed
    // as it stands.
    OQA_FATAL(L"%ls", reason);
    return false;
}

namespace {

// Shared by the double and the float overload; an empty set of values passes.
template <class Values>
bool acceptFiniteValues(Packet& packet, const Values& values, const wchar_t* reason) {
    for (auto v : values) {
        if (std::isfinite(v)) continue;
        packet.setError(reason);
        return false;
    }
    return true;
}

}  // namespace

bool acceptFiniteState(Packet& packet, std::initializer_list<double> values, const wchar_t* reason) {
    return acceptFiniteValues(packet, values, reason);
}

bool acceptFiniteState(Packet& packet, std::span<const float> values, const wchar_t* reason) {
    return acceptFiniteValues(packet, values, reason);
}
