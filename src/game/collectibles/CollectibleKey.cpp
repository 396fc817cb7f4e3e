/*
 * Runs the falling key, its glow and what taking it earns. The constructor prepares pictures and
 * glow, and local_construct takes the shared throw before placing the key. After the falling step,
 * clients advance the glow and pick a frame from the phase; render moves the glow to the key and
 * draws it first. Collecting may add to the local profile's key counter, whose value then goes
 * into the bonus record.
 */
#include "game/collectibles/CollectibleKey.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/GodCorona.h"
#include "app/ProfileData.h"
#include "app/Stats.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "game/collectibles/CollectibleKeyRPCs.h"
#include "game/effects/EffectRandom.h"
#include "game/framework/PlayField.h"
#include "game/framework/PlayerInfo.h"
#include "game/framework/PlayerInfoRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(CollectibleKey, 0x0702f9cb, OQA_PARENT(CollectibleGravityBounce),
                           OQA_LINK_FACTORY(CollectibleKey))

CollectibleKey::CollectibleKey() {
    points = 11111;
    keyFrames = findFrames(L"key");
    if (keyFrames && !keyFrames->skins.empty()) pSkin = keyFrames->skins[0];
    // Without a resource service the glow stays null, which is why tick and render test it.
    if (OQA->pResourceManager) {
        const auto* frame = static_cast<const Quad*>(OQA->pResourceManager->find(L"godcorona2:0", true));
        glow = std::make_unique<GodCorona>(frame, 0.0f, 4.0);
        glow->color = 0xffa0ffffu;
        glow->scale = Vector(0.4f, 0.4f, 1.0f);
        glow->updateVisuals();
    }
    phase = randomUnit();
    updateVisuals();
}

CollectibleKey::~CollectibleKey() = default;

void CollectibleKey::construct(const Vector& where) { CollectibleKeyConstructRPC::send(this, where); }

void CollectibleKey::local_construct(Vector where) {
    throwRandomly();
    placeAt(where);
    if (PlayField* pf = playField()) pf->getWaveStats().keysSpawned.add(1);
}

void CollectibleKey::tick(double time, double delta) {
    CollectibleGravityBounce::tick(time, delta);
    if (!onClient()) return;
    if (glow) glow->tick(time, delta);
    // Unlike the other kinds, every frame of the key shows.
    phase = static_cast<float>(std::fmod(phase + delta, 1.0));
    // fmod keeps the sign, so a negative sum is brought back into range.
    if (phase < 0.0f) phase += 1.0f;
    if (!keyFrames || keyFrames->skins.empty()) return;
    const int n = static_cast<int>(keyFrames->skins.size());
    // With 8 frames a phase of 0.3 gives 2.4 and so frame 2. The clamp keeps the index valid
    // should the product round up to 8.
    const int k = std::clamp(static_cast<int>(std::floor(phase * static_cast<float>(n))), 0, n - 1);
    showSkin(keyFrames->skins[static_cast<size_t>(k)]);
}

void CollectibleKey::render() {
    if (glow) {
        // The glow is not a child, so it follows the key only through this copy.
        glow->position = position;
        glow->updateVisuals();
        glow->render();
    }
    GameObject::render();
}

void CollectibleKey::local_collect(CollisionCircle* collector) {
    Collectible::local_collect(collector);
    PlayField* pf = playField();
    if (PlayerInfo* player = playerOfCircle(collector)) {
        ProfileData* profile = Global::currentProfile();
        // Only the collecting player's own machine keeps the key, and only
        // while that player is still in the game.
        if (profile && onClient() && player->isLocal() && !player->bGameOver)
            profile->counters[ProfileData::KEYS_COUNTER].add(1);
        // Read after the add, so on the collector's own machine 4 keys are sent as 5; without a
        // profile it is 0.
        const int32_t keys = profile ? profile->counters[ProfileData::KEYS_COUNTER].get() : 0;
        PlayerInfoGiveBonusRPC::send(player, PlayerInfo::BONUS_KEY, keys);
        if (onClient()) playSound(findSound(L"keyCollect"), 1.0f);
    }
    // Counts the key even when the circle belongs to no player.
    if (pf) pf->getWaveStats().keysCollected.add(1);
}
