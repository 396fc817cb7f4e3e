#pragma once
// The remote calls of OqaBase; each runs its handler on every peer.
#include <cstdint>

#include "engine/core/object/OqaBase.h"
#include "engine/core/rpc/RPCRecord.h"

// deleteChildren: deletes the target's children.
OQA_RPC(DeleteChildrenRPC, OqaBase, local_deleteChildren, 0xae3f6255, RPC::RUNS_EVERYWHERE);
// addChild: the object becomes the target's last child.
OQA_RPC(AddChildRPC, OqaBase, local_addChild, 0x02468b57, RPC::RUNS_EVERYWHERE, OqaBase*);
// removeChild: the object leaves the target's children.
OQA_RPC(RemoveChildRPC, OqaBase, local_removeChild, 0x98af025c, RPC::RUNS_EVERYWHERE, OqaBase*);
// netPostReplicateAll: the target's netPostReplicate, when it accepts it.
OQA_RPC(PostReplicateRPC, OqaBase, local_postReplicate, 0x67719ab0, RPC::RUNS_EVERYWHERE);
// netPostReplicateLateAll: the target's netPostReplicateLate.
OQA_RPC(PostReplicateLateRPC, OqaBase, netPostReplicateLate, 0x9a4605a1, RPC::RUNS_EVERYWHERE);
// setState: the state at once.
OQA_RPC(SetStateRPC, OqaBase, local_setState, 0x21ae2a05, RPC::RUNS_EVERYWHERE, int32_t);
// gotoState: the state after the delay in seconds.
OQA_RPC(GotoStateRPC, OqaBase, local_gotoState, 0x7b13321b, RPC::RUNS_EVERYWHERE, int32_t, double);
