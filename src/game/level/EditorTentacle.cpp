/*
 * Holds the level-side description of a tentacle and turns it into a lattice skin, a motion record
 * and a path that the in-game Tentacle can ask for. After replication a new MeshSkin is put in
 * place first and shaped in the late step from the length of the linked path; later edits shape it
 * again. Spawning passes on only this object's editor UID, and the TentaclePlacement methods
 * answer from the current fields. The lattice shaping is one static function, shared by the
 * editor's own skin and by makeTentacleSkin.
 */
#include "game/level/EditorTentacle.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Quad.h"
#include "game/enemies/Tentacle.h"
#include "game/enemies/TentacleRPCs.h"
#include "game/framework/CreateInOrder.h"
#include "game/framework/PlayField.h"
#include "game/level/ActivationHelper.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/LevelEditKeys.h"
#include "platform/Color.h"
#include "game/paths/MeshSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorTentacle, 0x08973297u, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorTentacle))

namespace {
// Lattice density by the graphics detail setting.
float segmentLength() { return isHighDetail() ? 24.0f : 32.0f; }
// Rows across the tentacle's width, chosen by the same detail setting as the column spacing.
int32_t latticeRows() { return isHighDetail() ? 3 : 2; }
// The taper runs over this many units at the tip.
constexpr float TAPER_LENGTH = 256.0f;
// Translucent black while editing, so the path and marks show through.
constexpr uint32_t kTentacleEditColor = 0x80000000u;
// Centred on the point.
constexpr int kTentacleLabelAlign = 18;
}  // namespace

EditorTentacle::EditorTentacle() {
    bOwnsSkin = true;
    // Levels are read by tools without the game's pictures too: quietly none.
    if (OQA && OQA->pResourceManager)
        pRefQuad = dynamic_cast<Quad*>(OQA->pResourceManager->find(L"vantrelle:0", false));
}

EditorTentacle::~EditorTentacle() = default;

// The colour is set again on each call, so a colour given to the object elsewhere does not last
// while editing.
void EditorTentacle::render() {
    if (!isEditing()) return;
    color = kTentacleEditColor;
    A99Object::render();
    const EditorBezierPath* path = pBezier.get();
    if (path && isInspected() && GLOBAL && GLOBAL->fontSmall) {
        const float w = pRefQuad ? pRefQuad->size.width : 0.0f;
        // The extension becomes a fraction of the path's length and is then laid over the
        // picture's width, centred on the origin. With an extension of 250, a path of 1000 and a
        // picture 200 wide, m is 0.25 and the label sits at local x = -100 + 50 = -50. A path of
        // length 0 gives m = 0 instead of a division by zero.
        const float m = path->totalLength > 0.0f ? minimumExtension / path->totalLength : 0.0f;
        GLOBAL->fontSmall->drawText(WHITE, kTentacleLabelAlign, std::wstring(1, wchar_t(0x03)) + L" minimumExtension",
                                    local2world(Vector(-0.5f * w + m * w, 0.0f, 0.0f)));
    }
    for (const ObjectRef<ActivationHelper>* rail : {&appearRail, &disappearRail})
        if (const ActivationHelper* mark = rail->get()) mark->draw(this);
}

bool EditorTentacle::handleEvent(Event* event) {
    // The static_cast relies on linkTarget being given the class record of EditorBezierPath. The
    // edit is announced after the new path is set, so whoever handles the event already sees it.
    if (auto* path = static_cast<EditorBezierPath*>(LevelEditKeys::linkTarget(event, &EditorBezierPath::classRecord))) {
        pBezier.set(path);
        sendEvent(nullptr, EVENT_EDITED, this, nullptr);
        return true;
    }
    for (const auto& [key, rail] : {std::pair{DIK_A, &appearRail}, std::pair{DIK_B, &disappearRail}}) {
        float distance = 0.0f;
        // The event is consumed only if the pointer yields a rail distance; otherwise the key
        // press goes on to the base class.
        if (LevelEditKeys::plainKeyDown(event, key) && LevelEditKeys::pointerRailDistance(this, &distance)) {
            LevelEditKeys::railMark(this, rail)->activationLength = distance;
            return true;
        }
    }
    return A99Object::handleEvent(event);
}

// Leaves an unshaped skin: the path's length is first read in netPostReplicateLate. The old skin
// is deleted before its pointer is overwritten, and ownership is claimed again for the new one.
void EditorTentacle::netPostReplicate() {
    A99Object::netPostReplicate();
    deleteSkin();
    pSkin = new MeshSkin();
    bOwnsSkin = true;
    updateVisuals();
}

void EditorTentacle::netPostReplicateLate() {
    A99Object::netPostReplicateLate();
    clampMinimumExtension();
    rebuildSkin();
}

void EditorTentacle::onEdited() {
    A99Object::onEdited();
    rebuildSkin();
}

// Hands out the address of pRefQuad itself, so a write through it changes the field directly. The
// cast reinterprets the pointer without adjusting it, which requires the OqaBase part to lie at
// the very start of Quad. A null resourceClass is allowed.
OqaBase** EditorTentacle::getEditableResource(RuntimeClass** resourceClass) {
    if (resourceClass) *resourceClass = &Quad::classRecord;
    return reinterpret_cast<OqaBase**>(&pRefQuad);
}

// Changes the field itself, not just a value in use: 900 on a path of length 600 becomes 600 and
// is logged. Without a path there is no limit to apply and the value stays.
void EditorTentacle::clampMinimumExtension() {
    const EditorBezierPath* path = pBezier.get();
    if (!path || !(minimumExtension > path->totalLength)) return;
    OQA_LOG(L"A tentacle's minimumExtension %g is clamped to its path's length %g.", double(minimumExtension),
            double(path->totalLength));
    minimumExtension = path->totalLength;
}

// Does nothing if the skin is missing or is not a MeshSkin. The steps depend on each other:
// shaping sets the lattice size, the layout places its points, then the strip indices are built. A
// path without segments still supplies the length but gets the rectangle layout.
void EditorTentacle::rebuildSkin() {
    auto* mesh = dynamic_cast<MeshSkin*>(pSkin);
    if (!mesh) return;
    const EditorBezierPath* path = pBezier.get();
    const float length = path ? path->totalLength : (pRefQuad ? pRefQuad->size.width : 0.0f);
    buildTentacleSkin(mesh, pRefQuad, bTexFlipHorizontal, bTexFlipVertical, bTexRotate90, length, overallScaling);
    if (path && path->segmentCount() > 0)
        mesh->layoutAlongEditorPath(*path);
    else
        mesh->layoutRectangle(-1.0f, -1.0f);
    mesh->buildStripIndices();
    updateVisuals();
}

void EditorTentacle::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyPointer(L"pRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pRefQuad), &Quad::classRecord));
    container->appendChild(
        new PropertyReference<EditorBezierPath>(L"pBezier", Property::PROPERTY_RAW_POINTER, &pBezier));
    container->appendChild(new PropertyReference<ActivationHelper>(L"appearRail", 0, &appearRail));
    container->appendChild(new PropertyReference<ActivationHelper>(L"disappearRail", 0, &disappearRail));
    container->appendChild(new PropertyFloat(L"movementSpeed", 0, &movementSpeed));
    container->appendChild(new PropertyFloat(L"movementAcceleration", 0, &movementAcceleration));
    container->appendChild(new PropertyFloat(L"recoverSpeedFraction", 0, &recoverSpeedFraction));
    container->appendChild(new PropertyDouble(L"painPause", 0, &painPause));
    container->appendChild(new PropertyFloat(L"overallScaling", 0, &overallScaling));
    container->appendChild(new PropertyFloat(L"minimumExtension", 0, &minimumExtension));
    container->appendChild(new PropertyFloat(L"painRetraction", 0, &painRetraction));
    container->appendChild(new PropertyBool(L"bTexFlipHorizontal", 0, &bTexFlipHorizontal));
    container->appendChild(new PropertyBool(L"bTexFlipVertical", 0, &bTexFlipVertical));
    container->appendChild(new PropertyBool(L"bTexRotate90", 0, &bTexRotate90));
}

std::wstring EditorTentacle::checkLoaded() {
    const EditorBezierPath* path = pBezier.get();
    if (!path) return L"tentacle without a path";
    // The tentacle slides along its path: one without a segment has no point to give.
    if (path->segmentCount() == 0) return L"tentacle path without a segment";
    // Written so that a NaN fails too.
    if (!(movementSpeed > 0.0f)) return L"tentacle movementSpeed not above 0";
    if (!(movementAcceleration > 0.0f)) return L"tentacle movementAcceleration not above 0";
    if (!(recoverSpeedFraction > 0.0f)) return L"tentacle recoverSpeedFraction not above 0";
    // Reached only with a path present, so the clamp has a length to compare with. A too long
    // extension is corrected here and does not refuse the level.
    clampMinimumExtension();
    return A99Object::checkLoaded();
}

// The UID is copied into the callback, which therefore does not refer back to this editor object.
// A null result from createInOrder is not recorded but is returned to the caller, and a null
// spawnIndex counts as index 0.
OqaBase* EditorTentacle::spawnInGameObject(int32_t* spawnIndex) {
    if (!pBezier.get()) oqaAssertFailed(L"Assertion failed.", "pBezier!=NULL", __func__, __FILE__, __LINE__);
    const int32_t uid = editorObjectUID;
    Tentacle* tentacle =
        createInOrder<Tentacle>(new Tentacle(), nullptr, [uid](Tentacle* t) { TentacleConstructRPC::send(t, uid); });
    if (tentacle) runtime_addSpawnedObject(spawnIndex ? *spawnIndex : 0, tentacle);
    return tentacle;
}

// Null while there is no play field.
OqaBase* EditorTentacle::getSpawnedObjectList() {
    const PlayField* field = GameObject::playField();
    return field ? field->getLayer(LAYER_ENEMIES) : nullptr;
}

// A copy of the tuning as it stands at the call; a later edit shows only after asking again.
TentacleMotion EditorTentacle::tentacleMotion() const {
    TentacleMotion motion;
    motion.movementSpeed = movementSpeed;
    motion.movementAcceleration = movementAcceleration;
    motion.recoverSpeedFraction = recoverSpeedFraction;
    motion.overallScaling = overallScaling;
    motion.minimumExtension = minimumExtension;
    motion.painRetraction = painRetraction;
    motion.painPause = painPause;
    return motion;
}

bool EditorTentacle::hasTentaclePath() const { return pBezier.get() != nullptr; }

// Leaves the given path untouched when none is linked, so callers can ask hasTentaclePath first.
// The spawn index is a throwaway that starts at 0 on each call.
void EditorTentacle::buildTentaclePath(BezierPath& path) const {
    int32_t spawnIndex = 0;
    if (EditorBezierPath* bezier = pBezier.get()) bezier->buildBezierPath(spawnIndex, path, true);
}

float EditorTentacle::tentaclePictureWidth() const { return pRefQuad ? pRefQuad->size.width : 0.0f; }

// Gives the skin its size, texture and taper only. Unlike rebuildSkin it neither lays the lattice
// out nor builds its strip indices; that is left to the caller.
void EditorTentacle::makeTentacleSkin(MeshSkin* skin, float length) const {
    buildTentacleSkin(skin, pRefQuad, bTexFlipHorizontal, bTexFlipVertical, bTexRotate90, length, overallScaling);
}

const RailMark* EditorTentacle::tentacleAppearMark() const { return appearRail.get(); }

const RailMark* EditorTentacle::tentacleDisappearMark() const { return disappearRail.get(); }

void EditorTentacle::buildTentacleSkin(MeshSkin* skin, const Quad* quad, bool bFlipH, bool bFlipV, bool bRotate90,
                                       float length, float scaling) {
    const float segment = segmentLength();
    // A length of 600 gives 25 columns at a segment of 24 and 18 at 32, the fraction being cut
    // off. At least two columns are kept, since a single one could span no length.
    const int32_t columns = std::max(2, static_cast<int32_t>(length / segment));
    skin->init(columns, latticeRows());
    // Without a picture the lattice is still shaped, untextured.
    if (quad) skin->setFromQuad(quad, bFlipH, bFlipV, bRotate90);
    // The picture repeats every size x scaling units, anchored at the tip.
    const float size = quad ? (bRotate90 ? quad->size.height : quad->size.width) : 0.0f;
    // A picture 200 wide on a length of 600 with scaling 2 repeats 600 / 200 / 2 = 1.5 times. A
    // rotated picture repeats by its height. Zero size or scaling skips the tiling, as both are
    // divisors.
    if (quad && size > 0.0f && scaling != 0.0f)
        skin->setTextureTiling(bRotate90, -(length / size / scaling), 0.0f, length / scaling, -1.0f);
    // The last 256 units taper to nothing.
    const float k = TAPER_LENGTH / segment;
    const float n = static_cast<float>(columns);
    for (int32_t i = 0; i < columns; ++i) {
        // With 20 columns and a segment of 32, k is 8 and the taper starts after column 11: column
        // 15 has t = 0.5 and scale 0.75, column 19 has t = 1 and scale 0. A tentacle shorter than
        // the taper is already narrowed at its base: with 5 columns, column 0 starts at t = 0.5.
        const float t = std::clamp((static_cast<float>(i) - (n - 1.0f - k)) / k, 0.0f, 1.0f);
        const float s = (1.0f - t * t) * scaling;
        skin->setColumnScale(i, s, s);
    }
    skin->applySineProfile(0.75f, 1.0f, 0.5f);
}
