/*
 * Builds a boss out of ice cubes by sampling the pictures of a five-part figure, then animates
 * that figure so the cubes follow it. local_construct makes the container first and fills it part
 * by part through rasterisePart and cubesOf. Each tick advances the breath, places and poses the
 * figure, and turns every cube's stored place into a world anchor through its part. partTable
 * links the two halves: the index given to a cube at creation is the one tick uses to find its
 * part again.
 */
#include "game/bosses/BossIce.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/DebugFlags.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRandom.h"
#include "game/bosses/BossIceCube.h"
#include "game/bosses/BossIceRPCs.h"
#include "game/enemies/EnemyField.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/navigation/Navigator.h"
#include "game/vocabulary/DropKind.h"

OQA_IMPLEMENT_HASHED_CLASS(BossIce, 0xe3d19cc8u, OQA_PARENT(Enemy), OQA_LINK_FACTORY(BossIce))

namespace {
constexpr int32_t ICE_ORIENTATION = 2;
// A cube's size from alpha 64 (0.35) to 255 (1.0).
constexpr float ICE_CUBE_SMALLEST = 0.35f;
constexpr float ICE_CUBE_GROWTH = 0.65f;
constexpr float ICE_ALPHA_FLOOR = 64.0f;
// 64 + 191 = 255, so full alpha lands exactly on size 0.35 + 0.65 = 1.
constexpr float ICE_ALPHA_SPAN = 191.0f;
}  // namespace

BossIce::BossIce() {
    bCountedInStatistics = false;
    points = 0;
    // Carried like the other figure bosses, though the figure never dies.
    setCarried(DROP_ATOM, 1, 1.0f);
    setCarried(DROP_FOOD9, 1, 1.0f);
    setCarried(DROP_FOOD8, 1, 1.0f);
    setCarried(DROP_FOOD7, 1, 1.0f);
    setCarried(DROP_RANDOM_FOOD, 5, 1.0f);
    setCarried(DROP_FOOD0, 10, 1.0f);
    figure.build(L"bossIceLUT:0", L"bossIceLUT:1", L"bossIceLUT:2", L"bossIceLUT:3", nullptr);
    const float s = TEXEL_UNITS * static_cast<float>(Texture::getTexelsPerUnit());
    for (Renderable* part : {&figure.body, &figure.bentLimb1, &figure.limb0, &figure.limb1})
        part->scale = Vector(s, s, 1.0f);
    // The negative x scale mirrors this limb, so it can share the form of bending limb 1.
    figure.bentLimb2.scale = Vector(-s, s, 1.0f);
    // This order is a contract: cubes keep the index as their partIndex, so reordering would
    // attach them to other parts. The pointers lead into this object's own figure, so the table is
    // valid only for this instance.
    Renderable* parts[PARTS] = {&figure.bentLimb1, &figure.bentLimb2, &figure.limb0, &figure.limb1, &figure.body};
    std::copy(parts, parts + PARTS, partTable);
    updateVisuals();
}

BossIce::~BossIce() { cubeContainer.set(nullptr); }

float BossIce::cubeScaleFor(uint32_t alpha) {
    // Alpha 65 gives about 0.353 and alpha 160 about 0.677; the clamp holds values outside 64 to
    // 255 to the end sizes.
    const float k = std::clamp((static_cast<float>(alpha) - ICE_ALPHA_FLOOR) / ICE_ALPHA_SPAN, 0.0f, 1.0f);
    return ICE_CUBE_SMALLEST + ICE_CUBE_GROWTH * k;
}

const Quad* BossIce::partQuad(int32_t i) const {
    // A bad index or a skin that is not a Quad gives null, which cubesOf turns into an empty list.
    return i >= 0 && i < PARTS ? dynamic_cast<const Quad*>(partTable[i]->pSkin) : nullptr;
}

int32_t BossIce::cubeCount() const {
    const OqaBase* cubes = cubeContainer.get();
    int32_t n = 0;
    // Links that are no longer live are skipped, so cubes still listed but on their way out do not
    // keep the figure alive. No container counts as 0.
    if (cubes)
        for (BasicLink* l = cubes->firstChild; l; l = l->next) n += isLive(l) ? 1 : 0;
    return n;
}

// --- Construction ----------------------------------------------------------------

void BossIce::construct() { BossIceConstructRPC::send(this); }

void BossIce::local_construct(ReceivedPacket* from) {
    Enemy::local_construct(from);
    // Has to exist before the rasterising loop below, which creates the cubes under it.
    cubeContainer.set(registerInOrder(new OqaBase(), this));
    EnemySetHitPointsRPC::send(this, startHitPoints, -1);
    if (Navigator* nav = navigator.get()) nav->local_setOrientation(ICE_ORIENTATION);
    // Drawn from the shared generator so that the peers breathe in step.
    breathPhase = enemySharedRandom(from).getF(1.0f);
    for (int32_t i = 0; i < PARTS; ++i) rasterisePart(i);
}

std::vector<BossIce::CubePlace> BossIce::cubesOf(const Quad* quad) {
    std::vector<CubePlace> places;
    if (!quad || !quad->pTexture) return places;
    const MemoryImageFile* image = quad->pTexture->getSavedSourceData();
    const ImageRect& r = quad->texelRect;
    const float w = quad->size.width;
    const float h = quad->size.height;
    const int x0 = r.left, x1 = r.right, y0 = r.top, y1 = r.bottom;
    // Only what lies in the kept picture is read.
    const int xFrom = std::max(x0, 0), xTo = std::min(x1, image->width);
    // Only the loop ranges are clipped. The fractions below still divide by the full rectangle, so
    // a part reaching past its picture loses cubes but the others keep their places.
    const int yFrom = std::max(y0, 0), yTo = std::min(y1, image->height);
    for (int y = yFrom; y < yTo; ++y)
        for (int x = xFrom; x < xTo; ++x) {
            // Keeps texels whose x and y differ in parity: x = 1, 3, 5 in row 0 and x = 0, 2, 4 in
            // row 1. Parity is counted in picture coordinates, not from the rectangle's corner.
            if ((x & 1) == (y & 1)) continue;
            const size_t at = static_cast<size_t>(y) * static_cast<size_t>(image->width) + static_cast<size_t>(x);
            const uint32_t alpha = image->pixels[at] >> 24;
            if (alpha < CUBE_MIN_ALPHA) continue;
            const float fx = x1 > x0 ? static_cast<float>(x - x0) / static_cast<float>(x1 - x0) : 0.0f;
            const float fy = y1 > y0 ? static_cast<float>(y - y0) / static_cast<float>(y1 - y0) : 0.0f;
            // Places are measured from the quad's centre, with y flipped because picture rows run
            // downwards. For a 4 by 4 texel rectangle at the picture's corner on a quad of size 4,
            // texel (1, 0) goes to (-1, 2).
            places.push_back({-w / 2.0f + w * fx, h / 2.0f - h * fy, cubeScaleFor(alpha)});
        }
    return places;
}

void BossIce::rasterisePart(int32_t i) {
    for (const CubePlace& p : cubesOf(partQuad(i)))
        createInOrder<BossIceCube>(new BossIceCube(), cubeContainer.get(),
                                   [&](BossIceCube* c) { c->construct(i, p.x, p.y, p.scale); });
}

// --- Frame -------------------------------------------------------------------------

void BossIce::tick(double time, double delta) {
    // Runs ahead of BossFigure::place, so the figure is placed from this frame's navigation.
    if (Navigator* nav = navigator.get()) nav->tick(time, delta);
    // Wraps the phase into one breath: 0.9 plus 0.8 s at 0.25 gives 1.1, which becomes 0.1. fmod
    // keeps the sign of its input, so a negative sum needs the correction that follows.
    breathPhase = static_cast<float>(std::fmod(static_cast<double>(breathPhase) + BREATH_RATE * delta, 1.0));
    if (breathPhase < 0.0f) breathPhase += 1.0f;
    const float c = std::cos(TWO_PI * breathPhase);
    BossFigure::place(*this, c, 0.0f, bodyScale);
    serverOnly([&] {
        if (cubeCount() == 0) bDestroyRequested = true;
    });
    const float a = BossFigure::limbSweep(c);
    // The last two angles are an eighth of the sweep with opposite signs, so those parts move
    // against each other.
    figure.pose(a, a, a / 8.0f, -a / 8.0f);
    if (OqaBase* cubes = cubeContainer.get())
        for (BasicLink* l = cubes->firstChild; l; l = l->next) {
            auto* cube = dynamic_cast<BossIceCube*>(static_cast<OqaBase*>(l));
            // The range test guards the partTable lookup below; children that are not ice cubes
            // are passed over.
            if (!cube || !isLive(l) || cube->partIndex < 0 || cube->partIndex >= PARTS) continue;
            cube->anchorPosition = partTable[cube->partIndex]->local2world(
                Vector(cube->localPosition[0], cube->localPosition[1], 0.0f));
            // Flattens the anchor onto the plane z = 0, whatever depth the part's transform gives
            // it.
            cube->anchorPosition.z = 0.0f;
        }
    Enemy::tick(time, delta);
}

void BossIce::updateVisuals() {
    Enemy::updateVisuals();
    // Works on a copy, so postXform stays as the enemy's update left it.
    Matrix world = postXform;
    applyXform(&world);
    figure.follow(world);
}

void BossIce::render() {
    if (!bHidden && OQA && (OQA->debugLevel & DEBUG_GAME_HELPERS)) figure.render();
    Enemy::render();
}

void BossIce::netSerializeState(Packet& packet) {
    Enemy::netSerializeState(packet);
    // Locals carry the values both ways. When reading, the members are assigned only after the
    // error and class checks, so a malformed packet leaves this class's fields as they were. A
    // null container passes and is stored.
    OqaBase* cubes = cubeContainer.get();
    packet.doPointer2(&cubes);
    float phase = breathPhase;
    packet.doHalf(&phase);
    if (packet.bWriting || packet.hasError()) return;
    // Only the plain container the boss made.
    if (cubes && cubes->getRuntimeClass() != &OqaBase::classRecord) {
        packet.setError(L"Pointer to an object of the wrong class.");
        return;
    }
    cubeContainer.set(cubes);
    breathPhase = phase;
}
