/*
 * Calls netPostReplicateLate straight on the target, the only value this record sets; it must not
 * be null when execute runs.
 */
#include "engine/core/rpc/PostReplicateLateRPC.h"

#include "engine/core/object/OqaBase.h"

OQA_IMPLEMENT_HASHED_CLASS(PostReplicateLateRPC, 0x9a4605a1, OQA_PARENT(RPC), OQA_RPC_FACTORY(PostReplicateLateRPC))

PostReplicateLateRPC::PostReplicateLateRPC(OqaBase* target_) : PostReplicateLateRPC() {
    target = target_;
}

void PostReplicateLateRPC::execute() { target->netPostReplicateLate(); }
