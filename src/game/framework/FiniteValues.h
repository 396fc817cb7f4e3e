#pragma once
// Values a host sends that the game would turn into endless loops or
// undefined conversions: positions, angles, speeds, scales and factors must
// be finite numbers.
#include <initializer_list>
#include <span>

#include "engine/core/math/Vector.h"

class Packet;
class ReceivedPacket;

// True when every value is finite. Otherwise the command the context
// carries is refused (its packet is malformed) and false returned; in the
// program's own call (NULL) it is the fatal error "<what> is not a finite
// number.".
bool acceptFinite(ReceivedPacket* from, std::initializer_list<float> values, const wchar_t* what);
// The same for x, y and z of a point.
bool acceptFinite(ReceivedPacket* from, const Vector& point, const wchar_t* what);

// Seconds a host sends: finite and not negative; otherwise refused or fatal
// as above ("<what> is not a time in seconds.").
bool acceptTimes(ReceivedPacket* from, std::initializer_list<double> values, const wchar_t* what);
// A peer's command that breaks the condition is refused (false); in the
// program's own call the reason is the fatal error.
bool acceptCondition(ReceivedPacket* from, bool bHolds, const wchar_t* reason);

// Replicated state read from a host: true when every value is finite;
// otherwise the packet is marked malformed with the reason (the peer is
// dropped) and false returned, so the caller keeps its old state.
bool acceptFiniteState(Packet& packet, std::initializer_list<double> values, const wchar_t* reason);
bool acceptFiniteState(Packet& packet, std::span<const float> values, const wchar_t* reason);
