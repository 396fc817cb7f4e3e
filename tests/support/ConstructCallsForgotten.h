#pragma once
// Every object of the role as if it had not had its construct calls: a
// hostile construct call on one is then refused by its handler's own checks
// of the arguments, not as a repeat (RPC::ONCE).
#include "engine/core/object/OqaBase.h"
#include "engine/net/NetRole.h"

inline void forgetConstructCalls(NetRole& role) {
    for (const auto& entry : role.objectMap) entry.second->onceCallsTaken.clear();
}
