/*
 * Gives the falling coin its value, its spin and its place in the wave's coin counts. Construction
 * only stores the type; netPostReplicate turns it into colour, points and size, so constructed and
 * replicated coins take the same path. The static functions work on a plain GameObject or on no
 * object at all, which lets the floating coin use them without sharing this class's falling
 * motion.
 */
#include "game/collectibles/CollectibleCoin.h"

#include "app/Stats.h"
#include "engine/audio/Sound.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleCoinRPCs.h"
#include "game/framework/PlayField.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleCoin, 0xe75df90b, OQA_PARENT(CollectibleGravityBounce),
                           OQA_LINK_FACTORY(CollectibleCoin))

namespace {
// Points and size of the three coin values; the largest keeps its size.
constexpr int32_t COIN_POINTS[CollectibleCoin::NUM_TYPES] = {100, 1000, 10000};
constexpr float COIN_SCALES[CollectibleCoin::NUM_TYPES] = {0.6f, 0.8f, 0.0f};
}  // namespace

CollectibleCoin::CollectibleCoin() { pFrames = findCoinFrames(this, &animationPhase); }

Texture* CollectibleCoin::findCoinFrames(GameObject* coin, float* phase) {
    Texture* frames = findFrames(L"coin");
    if (frames && !frames->skins.empty()) coin->pSkin = frames->skins[0];
    *phase = programRandomFraction();
    // Null without resources; animateFrames accepts that and shows nothing.
    return frames;
}

void CollectibleCoin::construct(int32_t type, const Vector& where) { CollectibleCoinConstructRPC::send(this, type, where); }

void CollectibleCoin::local_construct(int32_t type, const Vector& where) {
    // The record's range refuses a peer's type at read.
    if (!acceptType(nullptr, type, NUM_TYPES)) return;
    throwRandomly();
    coinType = type;
    placeAt(where);
    countSpawned();
}

void CollectibleCoin::netPostReplicate() {
    CollectibleGravityBounce::netPostReplicate();
    // The type indexes the value tables next, so it must be checked first: an unconstructed coin
    // still holds 3, one past the last entry.
    if (!acceptType(nullptr, coinType, NUM_TYPES)) return;
    applyValue(this, coinType);
}

bool CollectibleCoin::acceptsReplicated(ReceivedPacket* from) {
    // With a packet given, a bad type makes this return false instead of ending the program, so it
    // has to be asked before netPostReplicate.
    return CollectibleGravityBounce::acceptsReplicated(from) && acceptType(from, coinType, NUM_TYPES);
}

void CollectibleCoin::applyValue(GameObject* coin, int32_t value) {
    coin->color = COIN_COLOUR;
    coin->points = COIN_POINTS[value];
    // A scale of 0 in the table means leave the size alone. Value 1 gives 1,000 points and scale
    // 0.8; value 2 gives 10,000 points and no scaling.
    if (COIN_SCALES[value] > 0.0f) coin->setScale(COIN_SCALES[value]);
}

void CollectibleCoin::tick(double time, double delta) {
    CollectibleGravityBounce::tick(time, delta);
    if (onClient()) animateFrames(pFrames, &animationPhase, delta);
}

void CollectibleCoin::local_collect(CollisionCircle* collector) {
    CollectibleGravityBounce::local_collect(collector);
    rewardCollect(position);
}

void CollectibleCoin::rewardCollect(const Vector& where) {
    if (onClient() && OQA->pResourceManager)
        if (auto* sound = dynamic_cast<Sound*>(OQA->pResourceManager->find(L"coinSound", true)))
            playSoundAt(sound, where, 0.0f, 0.3f);
    // Outside the client test, so a server without sound counts the coin too.
    if (PlayField* field = playField()) field->getWaveStats().coinsCollected.add(1);
}

void CollectibleCoin::countSpawned() {
    if (PlayField* field = playField()) field->getWaveStats().coinsSpawned.add(1);
}

void CollectibleCoin::netSerializeState(Packet& packet) {
    CollectibleGravityBounce::netSerializeState(packet);
    packet.doInt(&coinType);
    // Checked on reading only. A coin written before its construct carries 3, and the reader
    // reports an error.
    if (!packet.bWriting && (coinType < 0 || coinType >= NUM_TYPES)) packet.setError(L"Unknown type.");
}
