#pragma once
// The remote calls of BubbleShield; each runs on the server and every
// client, registered under the hash of "RPC_BubbleShield_" + the sender's
// name. The tick sends the death record; hits arrive through Enemy's records
// and state changes through GameObject's, so those two senders stay unused.
#include "engine/core/math/Vector.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/enemies/BubbleShield.h"
#include "game/framework/GameObject.h"

// bound, partner, radius, delay, shown time, popped time.
OQA_RPC_NAMED(BubbleShieldConstructRPC, BubbleShield, construct, RPC::RUNS_EVERYWHERE | RPC::ONCE, Enemy*, Enemy*, float, double,
              double, double);
OQA_RPC_NAMED(BubbleShieldOnZeroDamageTakenRPC, BubbleShield, onZeroDamageTaken, RPC::RUNS_EVERYWHERE, GameObject*,
              Vector);
OQA_RPC_NAMED(BubbleShieldOnStateChangeRPC, BubbleShield, onStateChange, RPC::RUNS_EVERYWHERE);
OQA_RPC_NAMED(BubbleShieldOnDeathRPC, BubbleShield, onDeath, RPC::RUNS_EVERYWHERE, GameObject*);
