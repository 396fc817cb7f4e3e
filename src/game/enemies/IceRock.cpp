/*
 * Runs a falling ice rock from set-up to break-up. Construction draws picture, turn and spin from
 * a shared generator, and tick then integrates gravity and lets the server test terrain and field
 * exit. Two paths lead to smaller rocks: a hard terrain impact goes through local_bounce, a kill
 * through local_onDeath, and both end in makeChunk, which constructs a rock one size down. The
 * chunk size picks the row for scale, points and angles, while the shape picks the picture and the
 * collision circles, so both are range-checked before use.
 */
#include "game/enemies/IceRock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "fx/SoundGroup.h"
#include "fx/SparkEffect.h"
#include "game/collectibles/CollectibleFloatingCoin.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/IceRockRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/PlayField.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/framework/Scenery.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(IceRock, 0xe19c90a0u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(IceRock))

namespace {
constexpr int32_t ROCK_HIT_POINTS = 10;
constexpr float ROCK_DROP_CHANCE = 1.0f / 60.0f;
constexpr int32_t ROCK_POINTS_PER_WAVE = 10;
// The large rock's impact shakes the camera.
constexpr float ROCK_SHAKE_STRENGTH = 0.05f;
constexpr float ROCK_SHAKE_SECONDS = 1.0f;
constexpr int32_t ROCK_COIN_TYPE = 2;
constexpr float ROCK_COIN_SPEED_FACTOR = 0.25f;

// One row per chunk size, indexed 0 to 2. Angles are in radians and are half-widths, applied to
// either side of a heading; the smallest size has zeros because it never splits.
struct RockSizeRow {
    float scale;
    int32_t points;
    float deathHalfAngle;
    float bounceHalfSpread;
    // The death crack's pitch offsets.
    float deathPitchFrom, deathPitchTo;
};
constexpr RockSizeRow ROCK_SIZES[3] = {
    {0.25f, 500, 0.0f, 0.0f, 0.0f, 0.1f},
    {0.5f, 1000, PI / 16.0f, PI / 8.0f, -0.25f, -0.15f},
    {1.0f, 2000, PI / 8.0f, PI / 4.0f, -0.5f, -0.4f},
};

struct RockCircle {
    float x, y, r;
};
// Only the first n entries of c are meaningful; the remainder are zero-filled and must not become
// circles.
struct RockShapeCircles {
    int n;
    RockCircle c[3];
};
constexpr RockShapeCircles ROCK_SHAPE_CIRCLES[IceRock::SHAPES] = {
    {1, {{0.0f, 0.0f, 62.0f}}},
    {2, {{-4.0f, -12.0f, 58.0f}, {28.0f, 46.0f, 30.0f}}},
    {1, {{4.0f, 6.0f, 50.0f}}},
    {3, {{28.0f, 40.0f, 36.0f}, {-10.0f, 8.0f, 50.0f}, {-20.0f, -48.0f, 25.0f}}},
    {3, {{-30.0f, 50.0f, 28.0f}, {-10.0f, 8.0f, 50.0f}, {38.0f, -48.0f, 30.0f}}},
};

// The clamp keeps the lookup inside the table for a stray size: -1 reads the small row and 7 the
// large one.
const RockSizeRow& rockRowOf(int32_t size) { return ROCK_SIZES[std::clamp(size, 0, 2)]; }

float rockSpeedOf(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

void playRockCrack(const Vector& at, float from, float to) {
    if (SoundGroup* rocks = findSoundGroupResource(L"rocks"))
        if (Sound* crack = rocks->pick()) playSoundAt(crack, at, from, to);
}
}  // namespace

// The texture may be missing: local_construct then draws among SHAPES instead, and
// netPostReplicate leaves the picture alone.
IceRock::IceRock() {
    pRockTexture = findTextureResource(L"iceRocks");
    setCarried(DROP_GIFT, 1, ROCK_DROP_CHANCE);
    setCarried(DROP_ATOM, 1, ROCK_DROP_CHANCE);
}

float IceRock::scaleOf(int32_t size) { return rockRowOf(size).scale; }
int32_t IceRock::basePointsOf(int32_t size) { return rockRowOf(size).points; }
float IceRock::deathHalfAngleOf(int32_t size) { return rockRowOf(size).deathHalfAngle; }
float IceRock::bounceHalfSpreadOf(int32_t size) { return rockRowOf(size).bounceHalfSpread; }

// makeChunk builds its rocks through this virtual, so a derived kind that overrides it splits into
// its own kind.
IceRock* IceRock::createChunk() { return new IceRock(); }

// --- Remote calls -------------------------------------------------------------------

void IceRock::construct(int32_t newChunkSize, const Vector& where, float speed, float newHeading) {
    IceRockConstructRPC::send(this, newChunkSize, where, speed, newHeading);
}

void IceRock::local_construct(ReceivedPacket* from, int32_t newChunkSize, Vector where, float depth, float speed,
                              float newHeading) {
    // Both checks come before any state changes or random draws, so a refused call leaves the rock
    // and the generator as they were.
    if (!acceptCondition(from, newChunkSize >= 0 && newChunkSize <= LARGE, L"An ice rock's size is not 0, 1 or 2."))
        return;
    if (!acceptFinite(from, {where.x, where.y, depth, speed, newHeading}, L"An ice rock's place, speed or heading"))
        return;
    Enemy::local_construct(from);
    // Peers stay in step only if they make the same draws in the same order, so adding, skipping
    // or reordering a draw here changes the rocks that follow as well.
    NetRandom& random = enemySharedRandom(from);
    shape = random.getI(pRockTexture ? static_cast<int32_t>(pRockTexture->skins.size()) : SHAPES);
    chunkSize = newChunkSize;
    velocity = Vector(speed * std::cos(newHeading), speed * std::sin(newHeading), 0.0f);
    const Vector at(where.x, where.y, depth);
    setTransform(nullptr, &at, nullptr, nullptr, nullptr);
    const Vector turn(rotation.x, rotation.y, random.getF(TWO_PI));
    setTransform(nullptr, nullptr, &turn, nullptr, nullptr);
    // Shifts a draw from 0 to a half pi down by a quarter pi, giving a spin of up to 45 degrees
    // per second either way.
    spin = random.getF(HALF_PI) - QUARTER_PI;
    PlayField* field = playField();
    // Without a field the zoom counts as 1. A medium rock at zoom 2 gets scale 2 * 0.5 = 1.
    setScale((field ? field->getZoom() : 1.0f) * scaleOf(chunkSize));
    EnemySetHitPointsRPC::send(this, ROCK_HIT_POINTS, -1);
    // The shape was drawn from the texture's picture count, which can differ from SHAPES; this
    // stops a picture without a circle set from indexing past the table.
    if (shape < 0 || shape >= SHAPES) OQA_FATAL(L"Unknown chunk");
    const RockShapeCircles& set = ROCK_SHAPE_CIRCLES[shape];
    for (int i = 0; i < set.n; ++i)
        CollisionCircle::create(this, Vector(set.c[i].x, set.c[i].y, 0.0f), set.c[i].r);
}

void IceRock::makeChunk(const Vector& where, float speed, float newHeading) {
    PlayField* field = playField();
    // Callers must check that chunkSize is above 0, as a small rock would yield -1, which
    // local_construct's range test rejects.
    const int32_t size = chunkSize - 1;
    createInOrder<IceRock>(createChunk(), field ? field->getLayer(LAYER_ENEMIES) : nullptr,
                           [&](IceRock* chunk) { chunk->construct(size, where, speed, newHeading); });
}

void IceRock::local_bounce(ReceivedPacket* from, Vector where, Vector impactVelocity, float normalAngle) {
    if (!acceptFinite(from, {where.x, where.y, impactVelocity.x, impactVelocity.y, normalAngle},
                      L"An ice rock's impact place, velocity or normal"))
        return;
    // Yields two or three chunks at half the impact speed, fanned around the surface normal. The
    // draw r runs from 0 to 2, so r - 1 covers both sides: for a large rock, r = 1.5 turns a chunk
    // 0.5 * 45 = 22.5 degrees off the normal.
    if (chunkSize > 0) {
        NetRandom& random = enemySharedRandom(from);
        const int32_t chunks = 2 + random.getI(2);
        const float speed = 0.5f * rockSpeedOf(impactVelocity);
        const float spread = bounceHalfSpreadOf(chunkSize);
        for (int32_t i = 0; i < chunks; ++i) {
            const float r = random.getF(2.0f);
            makeChunk(where, speed, normalAngle + (r - 1.0f) * spread);
        }
    }
    presentationOnly([&] {
        if (chunkSize >= LARGE) {
            if (Sound* crack = findSoundResource(L"impactRockLarge")) playSoundAt(crack, where, -0.25f, 0.0f);
            if (PlayField* field = playField()) field->shakeCamera(ROCK_SHAKE_STRENGTH, ROCK_SHAKE_SECONDS);
        } else if (chunkSize == 1) {
            if (Sound* crack = findSoundResource(L"impactRockMedium")) playSoundAt(crack, where, 0.0f, 0.0f);
        } else {
            playRockCrack(where, 0.0f, 0.0f);
        }
    });
}

void IceRock::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    serverOnly([&] {
        PlayField* field = playField();
        // Medium and small rocks never give the coin, so one large rock yields at most one however
        // far it is split. It drifts along enemyDownAngle at a quarter of the rock's speed: 80
        // becomes 20.
        if (bDropsCoin && chunkSize == LARGE) {
            const float speed = ROCK_COIN_SPEED_FACTOR * rockSpeedOf(velocity);
            const float away = enemyDownAngle();
            const Vector drift(speed * std::cos(away), speed * std::sin(away), 0.0f);
            createInOrder<CollectibleFloatingCoin>(
                new CollectibleFloatingCoin(), field ? field->getLayer(LAYER_COLLECTIBLES) : nullptr,
                [&](CollectibleFloatingCoin* coin) { coin->construct(ROCK_COIN_TYPE, position, drift); });
        }
        if (chunkSize > 0) {
            // The chunks keep the rock's speed without its fraction, 70.7 becoming 70, and part
            // evenly around its heading: 22.5 degrees each way for a large rock, 11.25 for a
            // medium one.
            const float speed = std::trunc(rockSpeedOf(velocity));
            const float h = std::atan2(velocity.y, velocity.x);
            const float half = deathHalfAngleOf(chunkSize);
            makeChunk(position, speed, h - half);
            makeChunk(position, speed, h + half);
        }
    });
    presentationOnly([&] {
        // Spark distances and size follow the rock's current scale, so small rocks burst smaller.
        const float s = scale.x;
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new SparkEffect(10, 0, position.x, position.y, position.z, 50.0f * s, 200.0f * s, 0.0f,
                                               TWO_PI, 1.0, 1.5f * s));
        const RockSizeRow& row = rockRowOf(chunkSize);
        playRockCrack(position, row.deathPitchFrom, row.deathPitchTo);
    });
}

// --- State --------------------------------------------------------------------------

void IceRock::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // The packet works on local copies: writing sends the current values, and reading touches the
    // members only after the checks pass, so a malformed packet cannot leave the rock half
    // updated.
    Vector v = velocity;
    int32_t size = chunkSize;
    int32_t picture = shape;
    float spinRead = spin;
    // Passes x and y as two adjacent floats. The z component does not travel and is set to 0 on
    // reading.
    packet.doHalfVector2(&v.x);
    packet.doInt(&size);
    packet.doInt(&picture);
    packet.doHalf(&spinRead);
    if (packet.bWriting || packet.hasError()) return;
    if (size < 0 || size > LARGE || picture < 0 || picture >= SHAPES) {
        packet.setError(L"An ice rock's size or shape is out of range.");
        return;
    }
    if (!acceptFiniteState(packet, {v.x, v.y, spinRead}, L"An ice rock's velocity or spin is not a finite number."))
        return;
    velocity = Vector(v.x, v.y, 0.0f);
    chunkSize = size;
    shape = picture;
    spin = spinRead;
}

void IceRock::netPostReplicate() {
    Enemy::netPostReplicate();
    PlayField* field = playField();
    // Points are derived here rather than sent by this class. A medium rock in wave 3 is worth 10
    // * 3 + 1000 = 1030; without a field the wave counts as 0.
    points = ROCK_POINTS_PER_WAVE * (field ? field->getWaveInPlanet() : 0) + basePointsOf(chunkSize);
    // A shape that passed the SHAPES check can still exceed the pictures loaded, hence the second
    // bound.
    if (!pRockTexture || shape < 0 || shape >= static_cast<int32_t>(pRockTexture->skins.size())) return;
    Skin* picture = pRockTexture->skins[static_cast<size_t>(shape)];
    if (picture != pSkin) setTransform(picture, nullptr, nullptr, nullptr, nullptr);
}

// --- Tick ---------------------------------------------------------------------------

void IceRock::server_checkTerrain(const Vector& p) {
    // The first solid terrain the rock is over decides.
    Vector n;
    if (!Scenery::of(playField()).terrainNormalAt(p, &n)) return;
    // A negative dot product means the rock is moving into the surface: velocity (0, -80) against
    // normal (0, 1) gives -80. A rock moving away or along it is left alone, even while over the
    // terrain.
    if (n.x * velocity.x + n.y * velocity.y + n.z * velocity.z < 0.0f) {
        // The bounce is sent before removal is requested and carries the impact velocity. At speed
        // 40 the rock just disappears; at 80 it breaks.
        if (rockSpeedOf(velocity) > BREAK_SPEED) IceRockBounceRPC::send(this, p, velocity, std::atan2(n.y, n.x));
        bDestroyRequested = true;
    }
}

void IceRock::tick(double time, double delta) {
    const float dt = static_cast<float>(delta);
    // Velocity changes before the position uses it. From rest with a step of 0.5, the speed
    // becomes 32 downwards and the rock drops 16 in that same step.
    velocity.y -= GRAVITY * dt;
    const Vector p = position + velocity * dt;
    const Vector turn(0.0f, 0.0f, static_cast<float>(static_cast<double>(rotation.z) + static_cast<double>(spin) * delta));
    setTransform(nullptr, &p, &turn, nullptr, nullptr);
    serverOnly([&] {
        server_checkTerrain(p);
        PlayField* field = playField();
        // Being out of sight is not enough: a rock thrown in from outside the visible rectangle
        // must survive until it arrives, so it also has to be moving away.
        if (field && !isVisible() && isLeavingRect(field->getVisibleRect(), p, velocity)) bDestroyRequested = true;
    });
    Enemy::tick(time, delta);
}
