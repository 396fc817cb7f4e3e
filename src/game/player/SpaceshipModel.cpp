/*
 * Draws a spaceship as a stack of sprites that share one frame number and one transform.
 * setHullType and setPaintJobs only look up frame sequences; setRoll turns the banking into a
 * frame and hands each layer its skin, so a new sequence shows at the next setRoll. updateVisuals
 * passes the model's matrix to the layers, while tick places the flames from the roll and
 * framePosition that setRoll left behind. After replication the paint sequences are found again
 * from their numbers.
 */
#include "game/player/SpaceshipModel.h"

#include <algorithm>
#include <cmath>

#include "app/Global.h"
#include "app/SpaceshipCustomizationData.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"

namespace {

Texture* findFrames(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<Texture*>(OQA->pResourceManager->find(name, true)) : nullptr;
}

// Paint-job number to sequence name; null outside the table.
const wchar_t* paintFramesName(int32_t job, const wchar_t* const (&names)[4]) {
    // Jobs count from 1 and the table from 0, so job 2 reads names[1]; job 0, meaning none, falls
    // outside.
    return job >= 1 && job <= 4 ? names[job - 1] : nullptr;
}

Texture* findPaintFrames(int32_t job, const wchar_t* const (&names)[4]) {
    const wchar_t* name = paintFramesName(job, names);
    return name ? findFrames(name) : nullptr;
}

// Frame i of a sequence (its last when shorter), or no skin.
Skin* frameOf(Texture* frames, int i) {
    // The index must not be negative, since the cast to size_t would turn it into a huge number
    // and pick the last frame. With 10 skins, index 20 gives skin 9.
    if (!frames || frames->skins.empty()) return nullptr;
    return frames->skins[std::min<size_t>(static_cast<size_t>(i), frames->skins.size() - 1)];
}

void setSkin(Renderable& sprite, Skin* skin) {
    // An unchanged skin skips updateVisuals, which matters because setRoll passes through here
    // seven times a call.
    if (sprite.pSkin == skin) return;
    sprite.pSkin = skin;
    sprite.updateVisuals();
}

const wchar_t* const FUSELAGE_NAMES[4] = {
    L"spaceshipClassicPaintjobFuselageA", L"spaceshipClassicPaintjobFuselageB",
    L"spaceshipClassicPaintjobFuselageC", L"spaceshipClassicPaintjobFuselageD"};
// There is no fourth pods sequence: job 4 passes the range test, but its null name still leaves
// the pods layer empty.
const wchar_t* const PODS_NAMES[4] = {L"spaceshipClassicPaintjobPodsA", L"spaceshipClassicPaintjobPodsB",
                                      L"spaceshipClassicPaintjobPodsC", nullptr};
const wchar_t* const WING_NAMES[4] = {L"spaceshipClassicPaintjobWingA", L"spaceshipClassicPaintjobWingB",
                                      L"spaceshipClassicPaintjobWingC", L"spaceshipClassicPaintjobWingD"};

}  // namespace

SpaceshipModel::SpaceshipModel()
    : layers{&hullSprite,      &cockpitSprite,   &specularSprite, &fuselagePaintSprite,
             &podsPaintSprite, &wingPaintSprite, &specularSprite2} {
    Skin* flame = OQA->pResourceManager
                      ? static_cast<Skin*>(OQA->pResourceManager->find(L"exhaustSpaceship:0", true))
                      : nullptr;
    sideFlame1.pSkin = flame;
    sideFlame2.pSkin = flame;
    // The hull comes before the roll, because setRoll counts the frames of hullFrames and takes
    // the skins from the sequences found here.
    setHullType(HULL_CLASSIC);
    setRoll(ROLL_FLYING, 0.0f);
    updateVisuals();
}

SpaceshipModel::~SpaceshipModel() = default;

void SpaceshipModel::setHullType(int32_t type) {
    hullType = type;
    if (type == HULL_CLASSIC) {
        hullFrames = findFrames(L"spaceshipClassicPlain");
        cockpitFrames = findFrames(L"spaceshipClassicCockpit");
        specularFrames = findFrames(L"spaceshipClassicSpecular");
    } else if (type == HULL_ALTERNATIVE) {
        // The cockpit and specular sequences stay as they were, so after the constructor they are
        // still the classic ones.
        hullFrames = findFrames(L"spaceshipHensolo");
    }
}

void SpaceshipModel::setRoll(int mode, float newRoll) {
    // The roll, limited to -1 to 1.
    roll = std::clamp(newRoll, -1.0f, 1.0f);
    // The hull sequence sets the count for the whole ship; without one, n is 0 and index 0 is
    // used.
    const int n = hullFrames ? static_cast<int>(hullFrames->skins.size()) : 0;
    const float a = rotation.z;

    // The frame, truncated towards zero.
    float exact = 0.0f;
    // In flight the heading picks the base frame and the roll shifts it by up to a quarter of the
    // sequence. With 32 frames and no roll, angle 0 gives 8 and angle pi gives 24; a roll of 1 at
    // angle 0 gives 16. Customization ignores the heading and spreads the roll over the sequence,
    // so level is 16. Story ignores the roll and uses the heading alone, 0 at angle 0.
    switch (mode) {
        case ROLL_FLYING:
            exact = (0.25f * roll + (1.0f - std::cos(a)) / 4.0f + 0.25f) * static_cast<float>(n);
            break;
        case ROLL_CUSTOMIZATION:
            exact = (roll + 1.0f) * 0.5f * static_cast<float>(n);
            break;
        case ROLL_STORY:
            exact = (1.0f - std::cos(a)) / 2.0f * static_cast<float>(n);
            break;
        default:
            break;
    }
    // This can equal n, as with a customization roll of 1. framePosition then reaches 1, while the
    // index below stops at the last frame, n - 1.
    const int f = static_cast<int>(exact);

    // The frame's place in the sequence, -1 to 1.
    framePosition =
        n > 0 ? 2.0f * std::clamp(static_cast<float>(f) / static_cast<float>(n), 0.0f, 1.0f) - 1.0f : -1.0f;

    // Every layer shows that frame.
    const int i = std::clamp(f, 0, std::max(0, n - 1));
    // The index counts hull frames; a layer with a shorter sequence holds its last one, and a
    // layer without a sequence loses its skin.
    setSkin(hullSprite, frameOf(hullFrames, i));
    setSkin(cockpitSprite, frameOf(cockpitFrames, i));
    setSkin(specularSprite, frameOf(specularFrames, i));
    setSkin(specularSprite2, frameOf(specularFrames, i));
    setSkin(fuselagePaintSprite, frameOf(fuselagePaintFrames, i));
    setSkin(podsPaintSprite, frameOf(podsPaintFrames, i));
    setSkin(wingPaintSprite, frameOf(wingPaintFrames, i));
}

void SpaceshipModel::setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing) {
    fuselagePaintJob = fuselage;
    podsPaintJob = pods;
    wingPaintJob = wing;
    fuselagePaintFrames = findPaintFrames(fuselage, FUSELAGE_NAMES);
    podsPaintFrames = findPaintFrames(pods, PODS_NAMES);
    wingPaintFrames = findPaintFrames(wing, WING_NAMES);
}

void SpaceshipModel::setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing,
                                uint32_t specular, uint32_t specular2, uint32_t exhaustColour,
                                uint32_t exhaustColour2) {
    hullSprite.color = hull;
    cockpitSprite.color = cockpit;
    fuselagePaintSprite.color = fuselage;
    podsPaintSprite.color = pods;
    wingPaintSprite.color = wing;
    specularSprite.color = specular;
    specularSprite2.color = specular2;
    // The side flames take the exhaust colour at half its alpha: 0xFF336699 becomes 0x7F336699.
    const uint32_t side = (exhaustColour & 0x00FFFFFFu) | (((exhaustColour >> 24) >> 1) << 24);
    sideFlame1.color = side;
    sideFlame2.color = side;
    exhaust.setColours(exhaustColour, exhaustColour2);
}

void SpaceshipModel::applyCustomization(const SpaceshipCustomizationData& r) {
    // All nine arguments have the same type, so a swapped pair would still compile. paintOpacity
    // becomes the colour of specularSprite2, the last layer drawn.
    setColours(r.bodyColor, r.cockpitColor, r.fuselageColor, r.podsColor, r.wingColor, r.specular, r.paintOpacity,
               r.exhaustColor1, r.exhaustColor2);
    setPaintJobs(r.fuselagePaintjob, r.podsPaintjob, r.wingPaintjob);
}

void SpaceshipModel::setExhaust(float throttle) {
    if (hullType == HULL_CLASSIC)
        exhaust.setExhaust(32.0f, throttle);
    else if (hullType == HULL_ALTERNATIVE)
        exhaust.setExhaust(64.0f, throttle);
}

void SpaceshipModel::restartExhaust() { exhaust.reset(); }

void SpaceshipModel::tick(double time, double delta) {
    // The engine flame at the nozzle.
    exhaust.position = local2world(Vector(-14.0f, 0.0f, 0.0f));
    // The rotation is set before updateVisuals, and the side flames below copy it from the
    // exhaust.
    exhaust.rotation.z = rotation.z;
    exhaust.updateVisuals();
    exhaust.tick(time, delta);

    // The side flames on the two nozzles, growing with the banking.
    if (hullType == HULL_CLASSIC && isHighDetail()) {
        // Each side flame runs along an ellipse around x -25, 8 units by 28, as the frame changes.
        // At frame 8 of 32, framePosition is -0.5 and u is 0.3425, so the angles are about 95 and
        // -37 degrees, which puts the flames near y 28 and -17.
        const float u = (framePosition + 1.0f) * 0.5f * 1.37f;
        const float theta[2] = {(0.4f - u) * PI / 2.0f + PI / 2.0f, (0.93f - u) * PI / 2.0f - PI / 2.0f};
        Renderable* flames[2] = {&sideFlame1, &sideFlame2};
        for (int k = 0; k < 2; ++k) {
            flames[k]->position =
                local2world(Vector(8.0f * std::cos(theta[k]) - 25.0f, 28.0f * std::sin(theta[k]), 0.0f));
            flames[k]->rotation = exhaust.rotation;
            // The length is the size of the roll whichever way the ship banks, so a level ship has
            // flames of no length.
            flames[k]->scale = Vector(std::fabs(roll), 0.1f, 1.0f);
            flames[k]->updateVisuals();
        }
    }
}

void SpaceshipModel::render() {
    // The flames and layers are separate objects, so this one test has to hide them all.
    if (bHidden) return;
    // The exhaust, behind everything.
    exhaust.render();
    // The classic hull's side flames, at high detail and above water.
    if (hullType == HULL_CLASSIC && isHighDetail() && !ExhaustFlame::isUnderwater()) {
        // tick moves these flames under water too; only their drawing stops there, so they
        // reappear in the right place.
        sideFlame1.render();
        sideFlame2.render();
    }
    // The layers of the ship.
    for (Renderable* layer : layers) layer->render();
}

void SpaceshipModel::netSerializeState(Packet& packet) {
    // Writing and reading both run through this one function, so the order of its calls is the
    // packet layout and must match on all peers.
    OqaBase::netSerializeState(packet);
    Renderable* coloured[9] = {&hullSprite,      &cockpitSprite,  &fuselagePaintSprite,
                               &podsPaintSprite, &wingPaintSprite, &specularSprite,
                               &specularSprite2, &sideFlame1,      &sideFlame2};
    // Colours travel as stored, the side flames' alpha already halved, so a receiver must not
    // halve it again.
    for (Renderable* r : coloured) packet.doColor(&r->color);
    packet.doInt(&fuselagePaintJob);
    packet.doInt(&podsPaintJob);
    packet.doInt(&wingPaintJob);
    exhaust.netSerializeState(packet);
}

void SpaceshipModel::netPostReplicate() { setPaintJobs(fuselagePaintJob, podsPaintJob, wingPaintJob); }

void SpaceshipModel::updateVisuals() {
    // The base call comes first because the layers copy the Xform it brings up to date. The flames
    // are left out, as tick places them in world space.
    Renderable::updateVisuals();
    for (Renderable* layer : layers) {
        layer->postXform = Xform;
        layer->updateVisuals();
    }
}
