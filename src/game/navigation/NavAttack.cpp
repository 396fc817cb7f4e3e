/*
 * Runs an attack order: beginning it takes the start position and angle as its own target, then on
 * the server passes that position and the attack type to the navigator's owner.
 */
#include "game/navigation/NavAttack.h"

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/navigation/NavAttackRPCs.h"
#include "game/navigation/NavigatorHost.h"

OQA_IMPLEMENT_HASHED_CLASS(NavAttack, 0x1e47c99d, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavAttack))

void NavAttack::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doInt(&attackType);
}

void NavAttack::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float startAngle) {
    // Set before the server call, which reads the member.
    targetPosition = startPosition;
    targetAngle = startAngle;
    serverOnly([this] {
        // Without an owner hostOf gives null and nothing is sent.
        if (NavigatorHost* host = hostOf(getOwner())) host->sendHostAttack(targetPosition, attackType);
    });
}

void NavAttack::local_construct(int32_t type) { attackType = type; }
