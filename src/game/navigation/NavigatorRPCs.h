#pragma once
// The remote calls of Navigator; each runs its handler on every peer.
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommand.h"
#include "game/navigation/Navigator.h"

OQA_RPC(NavigatorSetOwnerRPC, Navigator, local_setOwner, 0x98e01313, RPC::RUNS_EVERYWHERE, Enemy*);
OQA_RPC(NavigatorClearCommandsRPC, Navigator, local_clearCommands, 0xee385d80, RPC::RUNS_EVERYWHERE);
// jumpTo: the position and angle, then the formation.
OQA_RPC_CALL(NavigatorJumpToRPC, Navigator, 0x42073fad, RPC::RUNS_EVERYWHERE,
             ([](Navigator* n, Vector p, float a, Enemy* f) { n->local_jumpTo(f, p, a); }), Vector, float, Enemy*);
OQA_RPC(NavigatorSetLoopModeRPC, Navigator, local_setLoopMode, 0xb32cc7d9, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(NavigatorSetOrientationRPC, Navigator, local_setOrientation, 0x1378ca46, RPC::RUNS_EVERYWHERE, int32_t);
OQA_RPC(NavigatorSetCurrentCommandRPC, Navigator, local_setCurrentCommand, 0x789b7b31, RPC::RUNS_EVERYWHERE,
        NavCommand*);
OQA_RPC(NavigatorAppendCommandRPC, Navigator, local_appendCommand, 0xf5ee1196, RPC::RUNS_EVERYWHERE, NavCommand*);
OQA_RPC(NavigatorSetPreviousCommandRPC, Navigator, local_setPreviousCommand, 0x25ac1621, RPC::RUNS_EVERYWHERE,
        NavCommand*);
