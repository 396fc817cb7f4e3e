#pragma once
// The most players a network game holds, the host's own included: the
// configuration's maximum, a LAN host's seats, and the most a master server
// takes from a heartbeat.
#include <cstdint>

constexpr int32_t MAXNETWORKPLAYERS = 4;
