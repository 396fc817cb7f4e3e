/*
 * Dresses an edge of an EditorTerrain with a textured lattice that follows the terrain. The anchor
 * position, not the object's own position, is the source of truth: onEdited finds the terrain
 * segment under it, builds the skin, then takes over the terrain's matrix and a vertex of the
 * chosen edge. Key presses, moves and late replication all end in onEdited, so derived values are
 * worked out in one place. The construct call sets the terrain, picture, lattice size and flags on
 * every peer.
 */
#include "game/scenery/SceneryTerrainDeco.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/scenery/SceneryTerrainDecoRPCs.h"
#include "game/scenery/SceneryTerrainDecoSkin.h"

OQA_IMPLEMENT_HASHED_CLASS(SceneryTerrainDeco, 0x67c6c1c9u, OQA_PARENT(SceneryObject),
                           OQA_LINK_FACTORY(SceneryTerrainDeco))

namespace {

// The editor's names of the skinFlags bits, lowest first.
const wchar_t* const SKIN_FLAG_NAMES[] = {
    L"negate",  L"secondEdge", L"vertical", L"rising",    L"falling",  L"fadeIn",        L"fadeOut",
    L"thickness", L"cutTexture", L"absoluteU", L"bulgeZ", L"flipV", L"turnTexture", nullptr,
};

// A container with full-precision floats "x" and "y".
void addXY(PropertyContainer* parent, const wchar_t* name, Vector* v) {
    // The properties point straight at the vector's x and y, so a change made through them lands
    // in the object. The z value is not exposed.
    auto* c = new PropertyContainer(name, 0);
    c->appendChild(new PropertyFloat(L"x", 0, &v->x));
    c->appendChild(new PropertyFloat(L"y", 0, &v->y));
    parent->appendChild(c);
}

// The terrain edge the decoration sits on.
int edgeOf(int32_t flags) { return (flags & SceneryTerrainDeco::FLAG_SECOND_EDGE) ? 1 : 0; }

}  // namespace

SceneryTerrainDeco::SceneryTerrainDeco() {
    // The skin is always the object's own: no generic skin property.
    bOwnsSkin = true;
}

SceneryTerrainDeco::~SceneryTerrainDeco() = default;

// Null until netPostReplicate has made the skin, so callers have to check.
SceneryTerrainDecoSkin* SceneryTerrainDeco::getDecoSkin() const { return dynamic_cast<SceneryTerrainDecoSkin*>(pSkin); }

void SceneryTerrainDeco::render() { SceneryObject::render(); }

// False means that this method cannot describe what is drawn, because there is no decoration skin
// or more than the skin is drawn. True with no boxes added means that there is nothing for this
// camera to see.
bool SceneryTerrainDeco::getDrawnBoxes(const Camera* camera, std::vector<DrawnBox>* boxes) {
    const SceneryTerrainDecoSkin* skin = getDecoSkin();
    if (!skin || !drawsOnlyItsSkin()) return false;
    int32_t first = 0, last = 0;
    if (skin->strips < 1 || !skin->visibleColumns(camera, &first, &last)) return true;
    // Columns a to b (the next box starts at b, so that every triangle lies
    // in one box): their vertices' box in the decoration's space, then its corners.
    constexpr int32_t COLUMNS_PER_BOX = 4;
    const Vertex* v = skin->vertexBuffer.data;
    const int32_t count = skin->vertexBuffer.vertexCount;
    // Columns 3 to 12 give the boxes 3-7, 7-11 and 11-12. The test a == first allows one pass when
    // first and last are the same column.
    for (int32_t a = first; a < last || a == first; a += COLUMNS_PER_BOX) {
        const int32_t b = std::min(a + COLUMNS_PER_BOX, last);
        Vector lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        for (int32_t r = 0; r < skin->strips; ++r) {
            // Each strip stores two vertices per column, strip after strip. With 10 knots, strip 1
            // and columns 4 to 8, the range is 28 up to but not including 38, so both vertices of
            // column 8 are in it.
            const int32_t from = 2 * (r * skin->_knotsX + a);
            const int32_t to = std::min(2 * (r * skin->_knotsX + b) + 2, count);
            for (int32_t i = from; i < to; ++i) {
                lo = Vector(std::min(lo.x, v[i].x), std::min(lo.y, v[i].y), std::min(lo.z, v[i].z));
                hi = Vector(std::max(hi.x, v[i].x), std::max(hi.y, v[i].y), std::max(hi.z, v[i].z));
            }
        }
        // No vertex was read, so the bounds still hold their inverted starting values and would
        // make a nonsense box.
        if (lo.x > hi.x) continue;
        DrawnBox box;
        emptyBox(&box.low, &box.high);
        for (const float x : {lo.x, hi.x})
            for (const float y : {lo.y, hi.y})
                for (const float z : {lo.z, hi.z}) growBox(Vector(x, y, z), &box.low, &box.high);
        boxes->push_back(box);
    }
    return true;
}

// Makes the skin but does not build it; that waits for netPostReplicateLate, whose onEdited works
// from the terrain.
void SceneryTerrainDeco::netPostReplicate() {
    SceneryObject::netPostReplicate();
    deleteSkin();
    pSkin = new SceneryTerrainDecoSkin(this);
    bOwnsSkin = true;
}

void SceneryTerrainDeco::netPostReplicateLate() { onEdited(); }

void SceneryTerrainDeco::addPropertiesTo(PropertyContainer* container) {
    SceneryObject::addPropertiesTo(container);
    container->appendChild(new PropertyReference<EditorTerrain>(L"pTerrain", 0, &pTerrain));
    container->appendChild(new PropertyPointer(L"pSkinRefQuad", Property::PROPERTY_RESOURCE,
                                               reinterpret_cast<OqaBase**>(&pSkinRefQuad), &Quad::classRecord));
    addXY(container, L"skinNudge", &skinNudge);
    addXY(container, L"skinNudgeAbs", &skinNudgeAbs);
    addXY(container, L"skinTexScale", &skinTexScale);
    container->appendChild(new PropertyFloat(L"zSlantLeaf", 0, &zSlantLeaf));
    container->appendChild(new PropertyFloat(L"zSlantRoot", 0, &zSlantRoot));
    container->appendChild(new PropertyBitflag(L"skinFlags", 0, &skinFlags, SKIN_FLAG_NAMES));
    container->appendChild(new PropertyInt(L"skinStartingSegmentX", 0, &skinStartingSegmentX));
    container->appendChild(new PropertyInt(L"skinSegmentsX", 0, &skinSegmentsX));
    container->appendChild(new PropertyInt(L"skinSegmentsY", 0, &skinSegmentsY));
    addXY(container, L"anchorPosition", &anchorPosition);
    // The button sends the construct call with the current values.
    auto* button = new PropertyRPC<SceneryTerrainDecoConstructRPC>(L"construct", 0, this);
    // The order has to match local_construct: terrain, picture, columns, flags. The row count is
    // not sent, as local_construct sets it to 2 itself.
    button->record.arguments = {pTerrain.get(), QuadResourceArg(pSkinRefQuad), skinSegmentsX, skinFlags};
    container->appendChild(button);
}

// Keeps both lattice counts between 2 and their maximum, and logs each change. It is called
// wherever the counts may have come from outside: after loading, after an edit and after the
// construct call.
void SceneryTerrainDeco::clampLattice() {
    if (skinSegmentsX < 2) {
        OQA_LOG(L"skinSegmentsX %d raised to 2.", skinSegmentsX);
        skinSegmentsX = 2;
    } else if (skinSegmentsX > MAX_COLUMNS) {
        OQA_LOG(L"skinSegmentsX %d cut to %d.", skinSegmentsX, MAX_COLUMNS);
        skinSegmentsX = MAX_COLUMNS;
    }
    if (skinSegmentsY < 2) {
        OQA_LOG(L"skinSegmentsY %d raised to 2.", skinSegmentsY);
        skinSegmentsY = 2;
    } else if (skinSegmentsY > MAX_ROWS) {
        OQA_LOG(L"skinSegmentsY %d cut to %d.", skinSegmentsY, MAX_ROWS);
        skinSegmentsY = MAX_ROWS;
    }
}

std::wstring SceneryTerrainDeco::checkLoaded() {
    // Clamped before the base check, so that check already sees counts in range.
    clampLattice();
    return SceneryObject::checkLoaded();
}

// The order matters. The counts are clamped and the first segment is found before the skin is
// built, because the skin was made with a pointer to this object and build takes no arguments.
// Without a terrain, the start segment, matrix and position stay as they were.
void SceneryTerrainDeco::onEdited() {
    if (bDestroyRequested) return;
    EditorTerrain* terrain = pTerrain.get();
    SceneryTerrainDecoSkin* skin = getDecoSkin();
    clampLattice();

    // The first column stands on the segment under the anchor.
    if (terrain) skinStartingSegmentX = terrain->getSegmentIndexAt(anchorPosition);

    // The lattice.
    if (skin) skin->build();

    // Turns, scales and moves with the terrain; placed on the chosen edge.
    if (terrain && terrain->segments > 0) {
        setMatrix(terrain->Xform);
        // The clamp applies to this lookup alone; skinStartingSegmentX keeps its own value. On a
        // terrain of 10 segments, -1 reads vertex 0 and 12 reads vertex 9.
        const int32_t column = std::min(std::max(skinStartingSegmentX, 0), terrain->segments - 1);
        position = terrain->getVertex(edgeOf(skinFlags), column);
    }
    updateVisuals();
    SceneryObject::onEdited();
}

// Moves the anchor, since onEdited would overwrite a position set directly. The decoration
// therefore travels in steps from vertex to vertex, and a move that stays over the same segment
// leaves its position unchanged.
void SceneryTerrainDeco::moveBy(float dx, float dy, float dz) {
    anchorPosition = Vector(anchorPosition.x + dx, anchorPosition.y + dy, anchorPosition.z + dz);
    onEdited();
}

// The picture must exist and the column count must be positive, but the terrain is not checked
// here.
void SceneryTerrainDeco::construct(EditorTerrain* terrain, Quad* picture, int32_t segmentsX, int32_t flags) {
    OQA_ASSERT(picture != nullptr);
    OQA_ASSERT(segmentsX > 0);
    SceneryTerrainDecoConstructRPC::send(this, terrain, QuadResourceArg(picture), segmentsX, flags);
}

void SceneryTerrainDeco::local_construct(ReceivedPacket* from, EditorTerrain* terrain, QuadResourceArg picture,
                                         int32_t segmentsX, int32_t flags) {
    // The base part runs even when the picture is unknown; the terrain, picture, counts and flags
    // are then left untouched.
    SceneryObject::local_construct(from);
    // A picture this peer does not know was logged by the reader.
    if (!picture.quad) return;
    pTerrain.set(terrain);
    pSkinRefQuad = picture.quad;
    skinSegmentsX = segmentsX;
    skinSegmentsY = 2;
    skinFlags = flags;
    // The column count came in with the call, so it is limited before a lattice is built from it.
    clampLattice();
}

bool SceneryTerrainDeco::handleEvent(Event* event) {
    // The decoration goes with its terrain.
    if (event->type == EVENT_REFERENCE_CLEARED && event->param1 == reinterpret_cast<intptr_t>(&pTerrain)) {
        // Comparing param1 with the address of pTerrain leaves other cleared references alone. The
        // object is only marked here, and the base still gets the event.
        bDestroyRequested = true;
        return SceneryObject::handleEvent(event);
    }
    // Outside editing the keys go to the base, which edits nothing.
    if (event->type != EVENT_KEY || !OQA->pInput || !isEditing()) return SceneryObject::handleEvent(event);

    OqaInput* input = OQA->pInput;
    const int modifiers = input->modifierState;
    const int repeated = input->getRepeatedKey();
    constexpr int NONE = 0, SHIFT = 1, CTRL = 2;
    bool bEdited = true;
    // Ctrl+T hands editing and pointer focus over to the terrain. The decoration itself has not
    // changed, so this returns without onEdited, and the key is used up even when there is no
    // terrain.
    if (input->isKeyDown(DIK_T) && modifiers == CTRL) {
        EditorTerrain* terrain = pTerrain.get();
        EditorLevel* level = EditorLevel::theLevel;
        if (terrain && level) level->editObject(terrain);
        if (terrain && OQA->pPointerEventManager) OQA->pPointerEventManager->setFocus(terrain);
        return true;
    } else if (input->isKeyDown(DIK_Z) && modifiers == NONE) {
        // none -> rising -> falling -> both -> none
        const int32_t profileBits = skinFlags & (FLAG_RISING | FLAG_FALLING);
        const int32_t next = profileBits == 0              ? FLAG_RISING
                             : profileBits == FLAG_RISING  ? FLAG_FALLING
                             : profileBits == FLAG_FALLING ? (FLAG_RISING | FLAG_FALLING)
                                                           : 0;
        skinFlags = (skinFlags & ~(FLAG_RISING | FLAG_FALLING)) | next;
    } else if (input->isKeyDown(DIK_X) && modifiers == NONE) {
        skinFlags ^= FLAG_VERTICAL;
    } else if (input->isKeyDown(DIK_C) && modifiers == NONE) {
        // 0 -> 3 -> 2 -> 1 -> 0
        const int32_t sideBits = skinFlags & (FLAG_NEGATE | FLAG_SECOND_EDGE);
        // Adding 3 and keeping two bits is the same as counting down by one: 0 gives 3, and 3
        // gives 2. This relies on the two flags being the lowest two bits.
        skinFlags = (skinFlags & ~(FLAG_NEGATE | FLAG_SECOND_EDGE)) | ((sideBits + 3) & 3);
    } else if (input->isKeyDown(DIK_W) && modifiers == NONE) {
        skinNudgeAbs.y += 1.0f;
    } else if (input->isKeyDown(DIK_W) && modifiers == SHIFT) {
        skinNudge.y += 1.0f;
    } else if (input->isKeyDown(DIK_S) && modifiers == NONE) {
        skinNudgeAbs.y -= 1.0f;
    } else if (input->isKeyDown(DIK_S) && modifiers == SHIFT) {
        skinNudge.y -= 1.0f;
    } else if (repeated == DIK_Q) {
        // Q and A are tested without regard to modifier keys. The upper limit is not checked here,
        // because onEdited clamps the count before building.
        skinSegmentsX += 1;
    } else if (repeated == DIK_A) {
        // 6 becomes 5, while 5 and everything below it become 4.
        skinSegmentsX = skinSegmentsX >= 5 ? skinSegmentsX - 1 : 4;
    } else {
        bEdited = false;
    }
    // A key that matched nothing goes on to the base. After a match, onEdited rebuilds and places
    // the decoration again with the new values.
    if (!bEdited) return SceneryObject::handleEvent(event);
    onEdited();
    return true;
}
