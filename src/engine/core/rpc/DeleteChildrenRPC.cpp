/*
 * Needs no argument beyond the target, so it leaves addArgumentsTo alone; execute dereferences
 * target, which must be set.
 */
#include "engine/core/rpc/DeleteChildrenRPC.h"

#include "engine/core/object/OqaBase.h"

OQA_IMPLEMENT_HASHED_CLASS(DeleteChildrenRPC, 0xae3f6255, OQA_PARENT(RPC), OQA_RPC_FACTORY(DeleteChildrenRPC))

DeleteChildrenRPC::DeleteChildrenRPC(OqaBase* target_) : DeleteChildrenRPC() {
    target = target_;
}

void DeleteChildrenRPC::execute() { target->local_deleteChildren(); }
