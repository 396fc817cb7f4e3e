#include "game/navigation/NavVelocity.h"

#include <cmath>

#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecordCall.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"
#include "game/framework/PlayField.h"
#include "game/navigation/NavVelocityRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(NavVelocity, 0xe0b1b0de, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavVelocity))

void NavVelocity::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    packet.doHalfVector2(&velocity.x);
    packet.doBool(&bRemoveOutside);
}

void NavVelocity::step(double, double delta) {
    const float dt = static_cast<float>(delta);
    targetPosition.x += velocity.x * dt;
    targetPosition.y += velocity.y * dt;
    targetPosition.z += velocity.z * dt;
    if (bRemoveOutside) serverOnly([this] { server_removeOutside(); });
}

void NavVelocity::server_removeOutside() {
    GameObject* owner = getOwner();
    const PlayField* field = PlayField::getCurrent();
    if (!owner || !field || owner->isVisible()) return;
    const float* visible = field->getVisibleRect();
    const float left = visible[0], top = visible[1];
    const float right = visible[2], bottom = visible[3];
    // Standing still counts as moving outward on every side.
    const Vector& p = targetPosition;
    if ((p.x > right && velocity.x >= 0.0f) || (p.x < left && velocity.x <= 0.0f) ||
        (p.y > top && velocity.y >= 0.0f) || (p.y < bottom && velocity.y <= 0.0f))
        owner->bDestroyRequested = true;
}

void NavVelocity::local_begin(ReceivedPacket*, Enemy*, Vector startPosition, float) {
    targetPosition = startPosition;
    targetAngle = std::atan2(velocity.y, velocity.x);
}

void NavVelocity::local_construct(bool bRemove, Vector newVelocity) {
    bRemoveOutside = bRemove;
    velocity = newVelocity;
}
