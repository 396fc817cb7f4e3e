/*
 * Shapes two lattices, body and tentacles, from one number, phase, which a client advances in
 * tick() and the server leaves at 0. The constructor builds both meshes and hands them to their
 * renderables; animate() then reshapes them in place. tick() moves the jellyfish along its
 * navigator first and animates afterwards, because the tentacles are placed through the body's
 * current transform. Hits and deaths go through Enemy's handlers first and then add sound and
 * bubbles.
 */
#include "game/enemies/Jellyfish.h"

#include <cmath>

#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Quad.h"
#include "fx/SoundGroup.h"
#include "game/effects/AirBubbleEmitter.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/JellyfishRPCs.h"
#include "game/framework/CollisionCircle.h"
#include "game/framework/FiniteValues.h"
#include "game/framework/GameResource.h"
#include "game/framework/PresentationBlock.h"
#include "game/framework/ResourceLookup.h"
#include "game/navigation/Navigator.h"
#include "game/paths/MeshSkin.h"
#include "game/vocabulary/DropKind.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(Jellyfish, 0x6037bdeau, OQA_PARENT(Enemy), OQA_LINK_FACTORY(Jellyfish))

namespace {
constexpr int32_t JELLYFISH_HIT_POINTS = 2000;
constexpr int32_t JELLYFISH_POINTS = 7000;
constexpr float JELLYFISH_KEY_GLOW = 200.0f;
constexpr float JELLYFISH_DROP_CHANCE = 1.0f / 30.0f;
constexpr float JELLYFISH_RADIUS = 25.0f;
// The body's bumps: width, bulge, shift and the fade-out window.
constexpr float JELLYFISH_BUMP_WIDTH = 1.0f;
constexpr float JELLYFISH_BUMP_BULGE = 0.25f;
constexpr float JELLYFISH_BUMP_SHIFT = -0.2f;
constexpr float JELLYFISH_FADE_FROM = 0.9f;
constexpr float JELLYFISH_FADE_TO = 1.0f;
// The tentacles' wave and where they hang from the body.
constexpr float JELLYFISH_WAVE_AMPLITUDE = 15.0f;
constexpr float JELLYFISH_TENTACLE_X = 5.0f;
// Keypad alignments: the middle of the left and of the right edge.
constexpr unsigned JELLYFISH_ALIGN_LEFT = 4;
constexpr unsigned JELLYFISH_ALIGN_RIGHT = 6;
constexpr int32_t JELLYFISH_BUBBLES = 50;

// Returns a new mesh that the caller must take over; the constructor does so through the bOwnsSkin
// flags. If the quad is not found the mesh is still laid out, so animate() has a lattice to work
// on either way.
MeshSkin* makeJellyfishLattice(const wchar_t* quadName, int32_t rows) {
    auto* mesh = new MeshSkin();
    mesh->init(Jellyfish::BODY_COLUMNS, rows);
    if (const Quad* quad = findGameResource<Quad>(quadName)) mesh->setFromQuad(quad, false, false, false);
    mesh->layoutRectangle(-1.0f, -1.0f);
    return mesh;
}
}  // namespace

Jellyfish::Jellyfish() {
    MeshSkin* bodyMesh = makeJellyfishLattice(L"jellyfish:0", BODY_ROWS);
    bodyMesh->buildStripIndices();
    pSkin = bodyMesh;
    bOwnsSkin = true;
    MeshSkin* tentacleLattice = makeJellyfishLattice(L"jellyfish:1", TENTACLE_ROWS);
    tentacleLattice->setOriginAlignment(JELLYFISH_ALIGN_RIGHT);
    // The rest shape each frame starts again from.
    tentacleLattice->freezeGrid();
    tentacleLattice->buildStripIndices();
    tentacles.pSkin = tentacleLattice;
    tentacles.bOwnsSkin = true;
    bMayCarryKey = true;
    keyGlowSize = JELLYFISH_KEY_GLOW;
    points = JELLYFISH_POINTS;
    setCarried(DROP_ATOM, 1, JELLYFISH_DROP_CHANCE);
    setCarried(DROP_GIFT, 1, JELLYFISH_DROP_CHANCE);
    // Clients' own phase: jellyfish do not pulse in step.
    clientOnly([&] { phase = static_cast<float>(programRandom()) / 65536.0f; });
    // Comes last because it needs both skins and, on clients, the phase just drawn.
    animate();
}

// The cast holds because the constructor puts a MeshSkin into pSkin; giving the body another kind
// of skin would break animate(). The same goes for the tentacles below.
MeshSkin* Jellyfish::body() const { return static_cast<MeshSkin*>(pSkin); }
MeshSkin* Jellyfish::tentacleMesh() const { return static_cast<MeshSkin*>(tentacles.pSkin); }

float Jellyfish::wrapFraction(float x) {
    // For x = -0.25 the floor is -1, which gives 0.75.
    const float f = x - std::floor(x);
    // A tiny negative x rounds up to 1.
    return f >= 1.0f ? 0.0f : f;
}

void Jellyfish::construct() { JellyfishConstructRPC::send(this); }

void Jellyfish::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    EnemySetHitPointsRPC::send(this, JELLYFISH_HIT_POINTS, -1);
    CollisionCircle::create(this, Vector(0.0f, 0.0f, 0.0f), JELLYFISH_RADIUS);
}

void Jellyfish::animate() {
    const float a = wrapFraction(phase);
    const float b = wrapFraction(phase - 0.5f);
    // Two bumps run half a cycle apart. A centre goes from 1.5 at fraction 0 to -0.5 near 1,
    // slowly at first and then faster because of the square: at phase 0 the centres are 1.5 and
    // 1.0.
    const float centres[2] = {(1.0f - a * a) * 2.0f - 0.5f, (1.0f - b * b) * 2.0f - 0.5f};
    MeshSkin* mesh = body();
    // Back to neutral columns first, so that the shape follows from the phase alone and not from
    // the frame before.
    mesh->setAllColumnScales(1.0f);
    mesh->clearColumnOffsets();
    for (float c : centres) {
        mesh->applyBulge(c, JELLYFISH_BUMP_WIDTH, JELLYFISH_BUMP_BULGE, 0.0f, 0.0f, JELLYFISH_FADE_FROM, JELLYFISH_FADE_TO);
        mesh->applyShift(c, JELLYFISH_BUMP_WIDTH, JELLYFISH_BUMP_SHIFT, 0.0f, 0.0f, JELLYFISH_FADE_FROM, JELLYFISH_FADE_TO);
    }
    // The body has no frozen grid: its rectangle is laid out anew from the columns just changed,
    // then aligned and indexed again.
    mesh->layoutRectangle(-1.0f, -1.0f);
    mesh->setOriginAlignment(JELLYFISH_ALIGN_LEFT);
    mesh->buildStripIndices();

    MeshSkin* hanging = tentacleMesh();
    // Returns to the grid frozen in the constructor; otherwise the wave would be laid over the
    // last frame's wave.
    hanging->unfreezeGrid();
    // Free ends (column 0) swing most; the column at the body stays.
    hanging->applyWave(2.0f * TWO_PI * phase, JELLYFISH_WAVE_AMPLITUDE, TWO_PI, HALF_PI, {1.0f, 0.5f}, {0.0f, 0.0f},
                       {1.0f, 0.5f}, {0.0f, 0.0f});
    hanging->buildStripIndices();

    // The tentacles' origin is the middle of their right edge and the body's is the middle of its
    // left edge, so the two pictures overlap by 5 units.
    const Vector at = local2world(Vector(JELLYFISH_TENTACLE_X, 0.0f, 0.0f));
    tentacles.setTransform(nullptr, &at, &rotation, nullptr, nullptr);
}

void Jellyfish::tick(double time, double delta) {
    // Without a navigator the jellyfish stays where it is but still pulses.
    if (Navigator* nav = navigator.get()) {
        nav->tick(time, delta);
        const Vector turn(0.0f, 0.0f, nav->facing);
        setTransform(nullptr, &nav->position, &turn, nullptr, nullptr);
    }
    clientOnly([&] {
        // At 0.25 a second a cycle takes 4 s; with two centres half a cycle apart, a new bump sets
        // out every 2 s.
        phase = wrapFraction(static_cast<float>(static_cast<double>(phase) + PULSE_RATE * delta));
        animate();
    });
    Enemy::tick(time, delta);
}

void Jellyfish::updateLook() {
    clientOnly([&] { animate(); });
}

void Jellyfish::render() {
    // Hidden, it hides its tentacles too.
    if (!bHidden) tentacles.render();
    Enemy::render();
}

void Jellyfish::local_onDamageTaken(ReceivedPacket* from, GameObject* attacker, bool bDead, const Vector& hitPosition) {
    Enemy::local_onDamageTaken(from, attacker, bDead, hitPosition);
    // A refused position costs only the squish, since the base has already handled the hit.
    if (!acceptFinite(from, hitPosition, L"A hit position")) return;
    presentationOnly([&] {
        // A killing hit is left to local_onDeath, which has its own sound.
        if (bDead) return;
        if (SoundGroup* squishes = findSoundGroupResource(L"impactSquishes"))
            if (Sound* squish = squishes->pick()) playSoundAt(squish, hitPosition, -0.5f, 0.0f);
    });
}

void Jellyfish::local_onDeath(ReceivedPacket* from, GameObject* killer) {
    Enemy::local_onDeath(from, killer);
    presentationOnly([&] {
        // Without a layer the bubbles are left out, but the bang below still plays.
        if (OqaBase* layer = enemyEffectsLayer())
            layer->appendChild(new AirBubbleEmitter(JELLYFISH_BUBBLES, 0xFFFFFFFFu, position, position.z, 10.0f, 100.0f, 0.0f,
                                                    TWO_PI, 0.5, 2.0, 4.0f, 6.0f));
        if (Sound* bang = findSoundResource(L"explosionUnderwater")) playSoundAt(bang, position, -0.1f, 0.1f);
    });
}
