/*
 * Runs a popcorn piece from construction to collection. The constructor takes the spin from
 * programRandom, while local_construct draws the frame from the play field's shared generator, so
 * that draw has to keep its place in the order on each peer. Of the two, only the frame is
 * serialized. Falling is left to the base tick, and collecting starts with the base handler.
 */
#include "game/collectibles/CollectiblePopcorn.h"

#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "game/collectibles/CollectiblePopcornRPCs.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectiblePopcorn, 0xf7fd01a3, OQA_PARENT(CollectibleGravityBounce),
                           OQA_LINK_FACTORY(CollectiblePopcorn))

CollectiblePopcorn::CollectiblePopcorn() {
    pFrames = findFrames(L"popcorn");
    // The sign from the first step's low bit, the size from the second.
    const float sign = (programRandom() & 1u) ? 1.0f : -1.0f;
    // A draw of 32768 gives 0.25 + 0.75 * 0.5 = 0.625 radians per second before the sign.
    spin = sign * (0.25f + 0.75f * static_cast<float>(programRandom()) / 65536.0f);
    bBounce = false;
    points = 1000;
}

int32_t CollectiblePopcorn::frameCount() const {
    return pFrames && !pFrames->skins.empty() ? static_cast<int32_t>(pFrames->skins.size()) : 1;
}

void CollectiblePopcorn::construct(const Vector& where, float size) {
    CollectiblePopcornConstructRPC::send(this, where, size);
}

void CollectiblePopcorn::local_construct(Vector where, float size) {
    throwRandomly();
    // Without a play field or shared generator the frame stays as it was, 0 on a new piece.
    if (PlayField* field = playField())
        if (NetRandom* random = field->getSharedRandom()) frame = random->getI(frameCount());
    placeAt(where);
    setScale(size);
}

void CollectiblePopcorn::netPostReplicate() {
    CollectibleGravityBounce::netPostReplicate();
    if (pFrames && frame >= 0 && frame < frameCount()) showSkin(pFrames->skins[static_cast<size_t>(frame)]);
}

void CollectiblePopcorn::tick(double time, double delta) {
    CollectibleGravityBounce::tick(time, delta);
    if (!onClient()) return;
    // Pieces of one spin turn in step.
    rotation.z = spin * static_cast<float>(time);
    updateVisuals();
}

void CollectiblePopcorn::local_collect(CollisionCircle* collector) {
    CollectibleGravityBounce::local_collect(collector);
    // The record carries the new total, not an increment: a player with 4 food is sent 5. A circle
    // without a player sends nothing.
    if (bCountsAsFood)
        if (PlayerInfo* player = playerOfCircle(collector)) PlayerInfoSetFoodRPC::send(player, player->food + 1);
    if (onClient() && OQA->pResourceManager)
        if (auto* sound = dynamic_cast<Sound*>(OQA->pResourceManager->find(L"eatSmall1", true)))
            playSoundAt(sound, position, -0.25f, 0.25f);
}

void CollectiblePopcorn::netSerializeState(Packet& packet) {
    CollectibleGravityBounce::netSerializeState(packet);
    packet.doInt(&frame);
    // Checked on reading only: with four skins 0 to 3 pass and 4 sets the packet's error.
    if (!packet.bWriting && (frame < 0 || frame >= frameCount())) packet.setError(L"Unknown popcorn frame.");
}
