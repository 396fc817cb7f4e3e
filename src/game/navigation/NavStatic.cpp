#include "game/navigation/NavStatic.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/navigation/NavStaticRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavStatic, 0x483a8b4d, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavStatic))

void NavStatic::local_construct(Vector position, float angle) {
    targetPosition = position;
    targetAngle = angle;
}
