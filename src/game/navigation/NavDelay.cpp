/*
 * Holds the position and angle received at begin as a fixed target; nothing here moves them
 * afterwards, and the duration sent at construction, counted by NavCommand, ends the wait.
 */
#include "game/navigation/NavDelay.h"

#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavCommandRPCs.h"
#include "game/navigation/NavDelayRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavDelay, 0x3f2858d4, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavDelay))

void NavDelay::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float startAngle) {
    targetPosition = startPosition;
    targetAngle = startAngle;
}

void NavDelay::local_construct(double delay) { NavSetDurationRPC::send(this, delay); }
