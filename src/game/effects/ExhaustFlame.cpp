/*
 * Carries one transform for two flame sprites and runs a pool of puffs and a list of bubbles
 * beside it. Length and thrust pass through applyExhaust, which derives the scales and the puff
 * travel that tick and respawn read later. Each tick flickers the scale, pushes the matrix to both
 * sprites, then advances the puffs at high detail and the bubbles. Puffs take the flame's place
 * and angle only when they restart.
 */
#include "game/effects/ExhaustFlame.h"

#include <cmath>

#include "app/Global.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "game/effects/AirBubble.h"
#include "game/framework/PlayField.h"
#include "game/framework/Scenery.h"
#include "platform/Color.h"
#include "platform/ProgramRandom.h"

namespace {

// None on a peer without a resource service.
Skin* findSkin(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<Skin*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

uint32_t quarterToWhite(uint32_t colour) {
    uint32_t result = 0;
    lerpColor(&result, colour, 0xFFFFFFFFu, 0.25f);
    return result;
}

}  // namespace

ExhaustFlame::ExhaustFlame() : pParticles(new ExhaustFlameParticle[DEFAULT_COUNT]) {
    // Sprites.
    bSkipVisibility = true;
    flameA.bSkipVisibility = true;
    flameB.bSkipVisibility = true;
    flameA.pSkin = findSkin(L"exhaustSpaceship:0");
    flameB.pSkin = findSkin(L"exhaustSpaceship:1");

    // The pool, white like the sprites.
    Skin* puff = findSkin(L"particleExhaust:0");
    // The array has DEFAULT_COUNT entries and count starts at the same value; a larger count would
    // run every pool loop past the end.
    for (int i = 0; i < count; ++i) {
        ExhaustFlameParticle& p = pParticles[i];
        p.bSkipVisibility = true;
        p.pSkin = puff;
        p.age = programRandomFraction();
        p.rate = 1.3f;
        // Calls the shape part alone, so filling the pool lets out no bubbles even under water.
        respawnShape(&p);
        p.color = quarterToWhite(0xFFFFFFFFu);
    }

    // The default flame, shortened under water.
    if (isUnderwater())
        applyExhaust(8.0f, 0.125f, false);
    else
        applyExhaust(16.0f, 1.0f, false);

    // Nothing shows until the ages run out.
    reset();
    // Inside the constructor this virtual call reaches this class's own version, so both sprites
    // get a matrix before the first tick.
    updateVisuals();
}

ExhaustFlame::~ExhaustFlame() = default;

bool ExhaustFlame::isUnderwater() {
    return Scenery::of(PlayField::getCurrent()).isUnderwaterScenery();
}

void ExhaustFlame::applyExhaust(float newLength, float newThrust, bool bStretch) {
    length = newLength;
    thrust = newThrust;
    // Length 16 with thrust 2 becomes 32, while thrust 0.5 leaves it at 16. This must come before
    // lengthScale is derived from the length.
    if (bStretch && thrust > 1.0f) length = newLength * thrust;
    const float spriteHeight = flameA.pSkin ? flameA.pSkin->size.height : 0.0f;
    // A missing or zero-height sprite gives scale 0 instead of a division by zero.
    lengthScale = spriteHeight > 0.0f ? length / spriteHeight : 0.0f;
    widthScale = thrust;
    travel = thrust * 100.0f;
}

// The cut comes before the stretch test, so under water only a requested thrust above 8 lengthens
// the flame. A call with 16 and 1 gives 8 and 0.125, the constructor's own underwater values.
void ExhaustFlame::setExhaust(float newLength, float newThrust) {
    if (isUnderwater()) {
        newLength *= 0.5f;
        newThrust *= 0.125f;
    }
    applyExhaust(newLength, newThrust, true);
}

void ExhaustFlame::setColours(uint32_t a, uint32_t b) {
    flameA.color = a;
    flameB.color = b;
    const uint32_t puff = quarterToWhite(b);
    // Overwrites alpha too; at high detail the next tick sets it again from brightness and age.
    for (int i = 0; i < count; ++i) pParticles[i].color = puff;
}

// Hidden puffs keep ageing in tick and appear at their next restart, within about 0.77 s at rate
// 1.3. Without high detail tick does not age them, so they stay hidden.
void ExhaustFlame::reset() {
    for (int i = 0; i < count; ++i) {
        pParticles[i].bHidden = true;
        pParticles[i].age = programRandomFraction();
    }
}

void ExhaustFlame::respawn(ExhaustFlameParticle* p) {
    respawnShape(p);
    // Under water every new puff also lets out a bubble.
    if (isUnderwater())
        bubbles.appendChild(new AirBubble(0xffffffffu, Vector(position.x, position.y, 0.0f), position.z, 2.0f * travel,
                                          rotation.z + PI, 0.5 + programRandomFraction(),
                                          1.0f + 3.0f * programRandomFraction()));
}

void ExhaustFlame::respawnShape(ExhaustFlameParticle* p) {
    // Keeps the overshoot instead of starting from 0: an age of 1.04 restarts at 0.04, so the
    // stream stays even at uneven frame rates.
    p->age = std::fmod(p->age, 1.0f);
    p->rate = 1.3f;
    const float s = 2.0f * programRandomFraction() - 1.0f;
    p->setScale((0.5f + 0.5f * std::cos(s * PI / 2.0f)) * 0.5f);
    // Backwards from the flame, fanned by s from -PI/16 to PI/16. The same s moves the start
    // sideways, so puffs on each side lean outwards.
    const float a = rotation.z + PI + (s + 1.0f) / 2.0f * PI / 8.0f - PI / 16.0f;
    // Length 16 puts the start up to 4 units off the centre line.
    const float across = length * s / 4.0f;
    p->start = Vector(position.x + std::cos(a + PI / 2.0f) * across, position.y + std::sin(a + PI / 2.0f) * across,
                      position.z);
    // Both ends are stored as fixed points, so a puff in flight keeps its line when the flame
    // moves or turns.
    p->end = Vector(p->start.x + std::cos(a) * travel, p->start.y + std::sin(a) * travel, p->start.z);
    // From 255 in the middle down to 32 at the edges; s = 0.5 gives 143.
    p->brightness = static_cast<uint8_t>(static_cast<int>(255.0f - 223.0f * std::fabs(s)));
    p->bHidden = false;
}

void ExhaustFlame::tick(double time, double delta) {
    // The flame widens while it shortens.
    const float d = static_cast<float>(std::sin(64.0 * time)) * std::fmin(0.25f, 0.125f * thrust);
    // d swings about ten times a second, by 0.125 at thrust 1 and by at most 0.25 from thrust 2
    // on. At d = 0.125 the flame is 12.5 % wider and about 3 % shorter.
    scale = Vector((1.0f + d) * widthScale, lengthScale / (1.0f + 0.25f * d), 1.0f);
    updateVisuals();

    // The puffs, at high detail only.
    if (isHighDetail()) {
        const float dt = static_cast<float>(delta);
        for (int i = 0; i < count; ++i) {
            ExhaustFlameParticle& p = pParticles[i];
            p.age += p.rate * dt;
            // Restarting before the placement below puts the puff on its new path in the same
            // frame. The restart leaves the colour alone, so the RGB from setColours survives.
            if (p.age >= 1.0f) respawn(&p);
            p.position = p.start + (p.end - p.start) * p.age;
            p.updateVisuals();
            const int alpha = static_cast<int>(static_cast<float>(p.brightness) * (1.0f - p.age));
            p.color = (p.color & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha < 0 ? 0 : alpha) << 24);
        }
    }

    // The bubbles and the flame itself.
    bubbles.tick(time, delta);
    Renderable::tick(time, delta);
}

void ExhaustFlame::render() {
    // The flame's own Renderable part is not drawn; it has no skin set here and serves as the
    // sprites' shared transform.
    flameA.render();
    flameB.render();
    for (int i = 0; i < count; ++i) pParticles[i].render();
    bubbles.render();
}

// The order of these calls is the layout of the data, so a field added or moved here has to change
// on all peers together.
void ExhaustFlame::netSerializeState(Packet& packet) {
    OqaBase::netSerializeState(packet);
    packet.doColor(&flameA.color);
    packet.doColor(&flameB.color);
}

void ExhaustFlame::updateVisuals() {
    // The base call comes first because the sprites copy the Xform it refreshes.
    Renderable::updateVisuals();
    flameA.postXform = Xform;
    flameA.updateVisuals();
    flameB.postXform = Xform;
    flameB.updateVisuals();
}
