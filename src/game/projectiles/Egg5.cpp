/*
 * Moves an egg in a straight line on every peer while the server alone ends it. The requested
 * scale becomes a frame and a leftover scale in frameForScale; local_construct applies both, and
 * netSerializeState carries the frame so that a joining peer shows the right picture. A fall below
 * the floor makes the server send breakEgg and then flag the egg for removal.
 */
#include "game/projectiles/Egg5.h"

#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "game/effects/EggBreak.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/projectiles/Egg5RPCs.h"
#include "game/projectiles/PlayerCircleHit.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Egg5, 0x002799c8u, OQA_PARENT(Bullet), OQA_LINK_FACTORY(Egg5))

Egg5::Egg5() {
    // 1 minus a fraction in [0, 1) lies in (0, 1], so the offset can be -16 but never 0.
    breakOffset = -16.0f * (1.0f - programRandomFraction());
    if (OQA && OQA->pResourceManager) pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"egg:0", true));
    updateVisuals();
}

int Egg5::frameForScale(float requestedScale, int frameCount, bool bEvenFrames, float* remainingScale) {
    // Frames come in pairs, one size each, small to large: every halving of
    // the scale steps to the next larger pair.
    float s = requestedScale;
    int i = 0;
    // With 6 frames, a scale of 4 goes 4, 2, 1 and ends at i = 4 with 1 left. A scale of 8 stops
    // at the same last pair with 2 left, which the caller applies as real scale. The 1.01 keeps a
    // scale a hair above 1 from being halved.
    while (s > 1.01f && i < frameCount - 2) {
        s *= 0.5f;
        i += 2;
    }
    *remainingScale = s;
    // With a frameCount of 0 this still gives 0 or 1, so the caller must compare the index with
    // the count.
    return bEvenFrames ? i : i + 1;
}

// --- Remote calls -------------------------------------------------------------------

void Egg5::construct(bool bEvenFrames, const Vector& where, float z, float angle, float speed, float newScale) {
    Egg5ConstructRPC::send(this, bEvenFrames, Vector(where.x, where.y, 0.0f), z, angle, speed, newScale);
}

void Egg5::local_construct(ReceivedPacket* from, bool bEvenFrames, Vector where, float z, float angle, float speed,
                           float newScale) {
    if (!acceptFinite(from, {where.x, where.y, z, angle, speed, newScale}, L"An egg's position, angle, speed or scale"))
        return;
    setPlayerOwner(nullptr);
    // Heading, place, then the flight and its turn.
    heading = angle;
    headingDir = Vector(std::cos(angle), std::sin(angle), 0.0f);
    // The vector's own z arrives as 0; the height comes from the separate z argument.
    position = Vector(where.x, where.y, z);
    updateVisuals();
    velocity = Vector(headingDir.x * speed, headingDir.y * speed, 0.0f);
    rotation.z = angle;
    updateVisuals();
    // The frame pair of the size, and the scale left over.
    Texture* frames = findTextureResource(L"egg");
    const int n = frames ? static_cast<int>(frames->skins.size()) : 0;
    float remaining = newScale;
    const int index = frameForScale(newScale, n, bEvenFrames, &remaining);
    setScale(remaining);
    // Without the texture n is 0, so this fails for either index: the frame stays as it was and
    // the whole requested scale has gone to setScale.
    if (index < n) {
        frame = index;
        showFrame(frames);
    }
}

void Egg5::breakEgg() { Egg5BreakEggRPC::send(this); }

void Egg5::local_breakEgg() {
    presentationOnly([&] {
        PlayField* field = playField();
        // A missing layer drops the broken shell but not the sound, which is looked up on its own.
        if (OqaBase* layer = field ? field->getLayer(LAYER_EFFECTS_BACK) : nullptr)
            layer->appendChild(new EggBreak(position, position.z));
        if (Sound* splat = findSoundResource(L"eggBreakSound")) playSoundAt(splat, position, -0.25f, 0.0f);
    });
}

void Egg5::netSerializeState(Packet& packet) {
    Bullet::netSerializeState(packet);
    // Reading goes into copies, so a malformed velocity or frame changes neither member; when
    // writing, the copies carry the current values out.
    Vector read = velocity;
    packet.doHalfVector2(&read.x);
    int32_t frameRead = frame;
    packet.doInt(&frameRead);
    if (packet.bWriting || packet.hasError()) return;
    if (!acceptFiniteState(packet, {read.x, read.y}, L"An egg's velocity is not a finite number.")) return;
    Texture* frames = findTextureResource(L"egg");
    // Without the texture only a negative frame can be refused, and showFrame then leaves the skin
    // alone.
    if (frameRead < 0 || (frames && frameRead >= static_cast<int32_t>(frames->skins.size()))) {
        packet.setError(L"An egg's frame is not one of its picture's.");
        return;
    }
    velocity = Vector(read.x, read.y, 0.0f);
    frame = frameRead;
    showFrame(frames);
}

void Egg5::showFrame(Texture* frames) {
    if (!frames || frame < 0 || frame >= static_cast<int32_t>(frames->skins.size())) return;
    Skin* skin = frames->skins[static_cast<size_t>(frame)];
    if (skin == pSkin) return;
    pSkin = skin;
    updateVisuals();
}

// --- Flight -------------------------------------------------------------------------

void Egg5::tick(double, double delta) {
    // Every peer flies; no state machine, no children.
    const float dt = static_cast<float>(delta);
    position = Vector(position.x + velocity.x * dt, position.y + velocity.y * dt, position.z + velocity.z * dt);
    updateVisuals();
    // Runs after the move, so every ending is judged at this tick's position.
    serverOnly([&] { server_tick(); });
}

void Egg5::server_tick() {
    PlayField* field = playField();
    // Off screen: gone without a splash.
    if (!isVisible()) bDestroyRequested = true;
    // Below the floor: the clients' splash, then gone.
    if (field && position.y < field->getGroundLevel() + breakOffset) {
        breakEgg();
        bDestroyRequested = true;
    }
    NetRole* role = NetRole::getCurrent();
    if (!role || !role->isServer())
        oqaAssertFailed(L"Assertion failed.", "THEROLE->isServer()", __func__, __FILE__, __LINE__);
    // The first ship's circle touched takes the hit, even in a tick that
    // already ended the egg.
    if (CollisionCircle* hit = firstPlayerCircleHit(field, position, 0.0f)) collide(hit);
}
