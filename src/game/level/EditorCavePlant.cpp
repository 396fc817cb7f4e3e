/*
 * Builds and draws a plant from a stem path, a picture, a scaling and a seed, and spawns its
 * in-game counterpart. netPostReplicate makes an empty lattice skin, which rebuild later fills;
 * rebuild runs after late replication and after each edit, bending the stem along the path, then
 * placing the head and growing new leaves. The leaves come from a random sequence restarted from
 * randomSeed, so the same settings give the same plant again. render only draws what the last
 * rebuild left, apart from the fruit preview.
 */
#include "game/level/EditorCavePlant.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "game/enemies/CavePlant.h"
#include "game/enemies/CavePlantRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/LevelEditKeys.h"
#include "game/paths/MeshSkin.h"
#include "platform/ProgramRandom.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorCavePlant, 0xf1d85725u, OQA_PARENT(SceneryObject), OQA_LINK_FACTORY(EditorCavePlant))

namespace {
// Stems shorter than this times the scaling have no leaves.
constexpr float kCavePlantBareLength = 100.0f;
// A leaf step is 25 to 200 units times the scaling.
constexpr float kCavePlantStepMin = 25.0f;
constexpr float kCavePlantStepRange = 175.0f;
// Leaves turn up to pi / 8 either way off the stem.
constexpr float kCavePlantLeafTurnRange = 0.785398f;
constexpr float kCavePlantLeafTurnHalf = 0.392699f;
// A level's scaling near 0 would otherwise grow leaves without end.
constexpr int32_t kCavePlantMaxLeaves = 512;

// The stem is laid on one texture: a frame that a small device split over
// tiles serves when it still lies on one of them.
Quad* cavePlantSingleQuad(Skin* frame) {
    if (auto* quad = dynamic_cast<Quad*>(frame)) return quad;
    auto* grid = dynamic_cast<SkinGrid*>(frame);
    // A grid of several cells gives NULL, because no single cell holds the whole stem.
    return grid && grid->cellCount == 1 ? grid->cells[0] : nullptr;
}

// High detail means a finer lattice: a stem of 240 units is cut into 10 pieces at 24 units, but
// into 7 at 32.
float cavePlantSegmentLength() { return isHighDetail() ? 24.0f : 32.0f; }
int32_t cavePlantRows() { return isHighDetail() ? 3 : 2; }
// Draws from 0 to 65535 map to 0 up to just below 1; 32768 gives 0.5.
float cavePlantFraction(int32_t draw) { return static_cast<float>(draw) / 65536.0f; }
}  // namespace

EditorCavePlant::EditorCavePlant() : randomSeed(static_cast<int32_t>(programRandom())) {
    // Levels are read by tools without the game's pictures too: quietly none.
    if (OQA && OQA->pResourceManager)
        texture = dynamic_cast<Texture*>(OQA->pResourceManager->find(L"cavePlant", false));
    pRefQuad = ownStem();
    bOwnsSkin = true;
}

// rebuild allocates the leaves one by one and this object owns them, so they are deleted here.
EditorCavePlant::~EditorCavePlant() {
    leaves.deleteAllChildren();
    pBezier.set(nullptr);
}

// Only the upper end is checked, so callers must pass an index of 0 or more.
Skin* EditorCavePlant::frame(int32_t index) const {
    return texture && index < static_cast<int32_t>(texture->skins.size()) ? texture->skins[size_t(index)] : nullptr;
}

void EditorCavePlant::render() {
    SceneryObject::render();
    // The preview is a temporary built at each draw, so a new fruitColor or overallScaling shows
    // without a rebuild. It is drawn before the head and the leaves and so lies under them.
    if (isEditing() && !bHidden) {
        Renderable fruit;
        const Vector at = getRefQuadHalfHeight();
        const Vector turn(0.0f, 0.0f, getPathEnd());
        const Vector size(overallScaling, overallScaling, 1.0f);
        fruit.setTransform(frame(FRAME_FRUIT), &at, &turn, &size, nullptr);
        fruit.color = fruitColor;
        fruit.render();
    }
    if (bHidden) return;
    head.render();
    leaves.render();
}

Quad* EditorCavePlant::ownStem() const { return cavePlantSingleQuad(frame(FRAME_STEM)); }

void EditorCavePlant::netSerialize(Packet& packet) {
    Quad* const own = ownStem();
    if (packet.bWriting) {
        // Saved and copied by its place in the texture, not by a name.
        Quad* const kept = pRefQuad;
        // The own stem is swapped for NULL only while the base class writes, and the pointer is
        // put back right after, so saving leaves the live plant unchanged.
        if (pRefQuad == own) pRefQuad = nullptr;
        SceneryObject::netSerialize(packet);
        pRefQuad = kept;
        return;
    }
    SceneryObject::netSerialize(packet);
    // NULL always reads as the own stem, so a plant written without a picture also comes back with
    // it.
    if (!pRefQuad) pRefQuad = own;
}

bool EditorCavePlant::handleEvent(Event* event) {
    if (auto* path = static_cast<EditorBezierPath*>(LevelEditKeys::linkTarget(event, &EditorBezierPath::classRecord))) {
        pBezier.set(path);
        sendEvent(nullptr, EVENT_EDITED, this, nullptr);
        return true;
    }
    if (LevelEditKeys::plainKeyDown(event, DIK_A)) {
        // Only the leaves use the seed, so a new one changes their size, picture, turn and spacing
        // and leaves the stem and head as they were.
        randomSeed = static_cast<int32_t>(programRandom());
        // The leaves follow the new seed at once.
        onEdited();
        return true;
    }
    return SceneryObject::handleEvent(event);
}

void EditorCavePlant::netPostReplicate() {
    SceneryObject::netPostReplicate();
    // The old skin has to go before pSkin is overwritten, or nothing would point to it any more.
    // The new lattice stays without a shape until rebuild runs.
    deleteSkin();
    pSkin = new MeshSkin();
    bOwnsSkin = true;
    updateVisuals();
}

void EditorCavePlant::netPostReplicateLate() {
    SceneryObject::netPostReplicateLate();
    rebuild();
}

void EditorCavePlant::onEdited() {
    SceneryObject::onEdited();
    rebuild();
}

OqaBase** EditorCavePlant::getEditableResource(RuntimeClass** resourceClass) {
    if (resourceClass) *resourceClass = &Quad::classRecord;
    // The caller writes through an OqaBase pointer into a Quad pointer, so it must store nothing
    // but a Quad; the class handed back tells it so.
    return reinterpret_cast<OqaBase**>(&pRefQuad);
}

// Along the picture, local x runs from -w / 2 at the root to w / 2 at the tip, whatever the length
// of the path. The head and leaves are placed by such points through local2world, so the stem is
// laid out before them.
void EditorCavePlant::rebuild() {
    const EditorBezierPath* path = pBezier.get();
    // A path that has no segments yet is laid out like a missing one, as a rectangle.
    const bool bLaid = path && path->segmentCount() > 0;
    const float w = pRefQuad ? pRefQuad->size.width : 0.0f;
    const float s = overallScaling;
    if (auto* mesh = dynamic_cast<MeshSkin*>(pSkin)) {
        const float length = path ? path->totalLength : w;
        // At least 2 pieces, however short the stem: 30 units at high detail would give 1. Without
        // a path the picture's width serves as the length.
        mesh->init(std::max(2, static_cast<int32_t>(length / cavePlantSegmentLength())), cavePlantRows());
        if (pRefQuad) mesh->setFromQuad(pRefQuad, false, false, false);
        // The picture repeats every width x scaling units from the root; a
        // frame of an atlas is stretched once along the stem instead.
        if (pRefQuad && w > 0.0f && s != 0.0f && mesh->tilesAlongLength(false)) mesh->setTextureTiling(false, 0.0f, 0.0f, length / s, -1.0f);
        mesh->setAllColumnScales(s);
        mesh->applySineProfile(0.75f, 1.0f, 0.5f);
        if (bLaid)
            mesh->layoutAlongEditorPath(*path);
        else
            mesh->layoutRectangle(-1.0f, -1.0f);
        mesh->buildStripIndices();
        updateVisuals();
    }
    if (!bLaid) return;

    const Vector size(s, s, 1.0f);
    const Vector headAt = local2world(Vector(0.5f * w, 0.0f, 0.0f));
    const Vector headTurn(0.0f, 0.0f, getPathEnd());
    head.setTransform(frame(FRAME_HEAD), &headAt, &headTurn, &size, nullptr);
    head.color = color;

    // Each leaf takes five draws in a fixed order: size, picture, turn, mirroring and the step to
    // the next leaf. Adding, dropping or reordering a draw changes the foliage that a stored seed
    // gives.
    leafRandom.state = static_cast<uint32_t>(randomSeed);
    leaves.deleteAllChildren();
    const float total = path->totalLength;
    // A scaling not above 0 would never step along the stem.
    int32_t count = 0;
    // The walk starts 100 units times the scaling before the tip and goes towards the root. A path
    // of 500 at scaling 1 has its first leaf at 400; at scaling 6 the start is -100 and no leaf
    // grows.
    for (float d = total - kCavePlantBareLength * s; s > 0.0f && d > 0.0f && count < kCavePlantMaxLeaves; ++count) {
        const float f = total > 0.0f ? d / total : 0.0f;
        const Vector at = local2world(Vector(-0.5f * w + f * w, 0.0f, 0.0f));
        float angle = 0.0f;
        path->evaluateFraction(f, &angle, false, false);
        // A random 1 to 1.25 times the scaling, before the leaf's place on the stem is taken into
        // account.
        const float base = (0.25f * cavePlantFraction(leafRandom.draw()) + 1.0f) * s;
        const float tail = 1.0f - f;
        // Leaves shrink from full size at the root to half at the tip. Halfway, tail is 0.5 and
        // the factor is 1 - 0.5 * 0.75 = 0.625.
        const float leafSize = (1.0f - 0.5f * (1.0f - tail * tail)) * base;
        const int32_t leafFrame = FRAME_LEAF + (leafRandom.draw() & 1);
        const float offset = cavePlantFraction(leafRandom.draw()) * kCavePlantLeafTurnRange - kCavePlantLeafTurnHalf;
        // A negative y scale mirrors the leaf across its own axis.
        const float sign = (leafRandom.draw() & 1) ? 1.0f : -1.0f;
        auto* leaf = new Renderable();
        const Vector turn(0.0f, 0.0f, angle + offset);
        const Vector scaled(leafSize, sign * leafSize, 1.0f);
        leaf->setTransform(frame(leafFrame), &at, &turn, &scaled, nullptr);
        leaf->color = color;
        leaves.appendChild(leaf);
        // A draw of 32768 steps 112.5 units at scaling 1. The fixed minimum keeps d falling even
        // when the draw is 0.
        d -= (kCavePlantStepRange * cavePlantFraction(leafRandom.draw()) + kCavePlantStepMin) * s;
    }
    updateVisuals();
}

// The head and leaves are not listed, because rebuild makes them again from these settings.
void EditorCavePlant::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier", Property::PROPERTY_RAW_POINTER, &pBezier));
    container->appendChild(new PropertyFloat(L"overallScaling", 0, &overallScaling));
    container->appendChild(new PropertyUColor(L"fruitColor", 0, &fruitColor));
    container->appendChild(new PropertyInt(L"randomSeed", 0, &randomSeed));
}

std::wstring EditorCavePlant::checkLoaded() {
    if (!pBezier.get()) return L"cave plant without a stem path";
    return SceneryObject::checkLoaded();
}

// Returns a world point, not a height: the tip of the stem, the same point where rebuild puts the
// head. The fruit preview and the in-game plant therefore meet the head there.
Vector EditorCavePlant::getRefQuadHalfHeight() {
    if (!pBezier.get()) return Vector(0.0f, 0.0f, 0.0f);
    const float width = pRefQuad ? pRefQuad->size.width : 0.0f;
    return local2world(Vector(0.5f * width, 0.0f, 0.0f));
}

float EditorCavePlant::getPathEnd() const {
    const EditorBezierPath* path = pBezier.get();
    // A path without length has no direction at its end, so the heading falls back to 0.
    if (!path || path->totalLength <= 0.0f) return 0.0f;
    float heading = 0.0f;
    path->evaluateFraction(1.0f, &heading, false, false);
    return heading;
}

OqaBase* EditorCavePlant::spawnInGameObject(int32_t* spawnIndex) {
    if (!pBezier.get()) oqaAssertFailed(L"Assertion failed.", "pBezier!=NULL", __func__, __FILE__, __LINE__);
    // The UID is copied into the callback, so the construct message carries this placement's
    // number and not a pointer to it.
    const int32_t uid = editorObjectUID;
    CavePlant* plant = createInOrder<CavePlant>(new CavePlant(), nullptr,
                                                [uid](CavePlant* p) { CavePlantConstructRPC::send(p, uid); });
    // A NULL plant is returned as it is and not recorded. Without a spawn index the plant is
    // recorded under 0.
    if (plant) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, plant);
    return plant;
}

OqaBase* EditorCavePlant::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}
