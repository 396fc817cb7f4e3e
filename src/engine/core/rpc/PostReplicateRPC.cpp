/*
 * Calls netPostReplicate on the target without testing it, so a null target must not reach
 * execute.
 */
#include "engine/core/rpc/PostReplicateRPC.h"

#include "engine/core/object/OqaBase.h"

OQA_IMPLEMENT_HASHED_CLASS(PostReplicateRPC, 0x67719ab0, OQA_PARENT(RPC), OQA_RPC_FACTORY(PostReplicateRPC))

PostReplicateRPC::PostReplicateRPC(OqaBase* target_) : PostReplicateRPC() {
    target = target_;
}

void PostReplicateRPC::execute() { target->netPostReplicate(); }
