/*
 * Gives the objects of a level their behaviour in the editor: a marker and label when they have no
 * skin of their own, a hit test, and editing by pointer and keys. handleEvent sends each event to
 * a handler, which changes position, rotation, scale, order or skin and refreshes the visuals. An
 * edited event then leads through notify to onEdited and to the objects that refer to this one.
 * Objects are grouped by the chain of pNextSelected links, which must end in null. Outside
 * editing, the drawing, hit test and input fall back to Renderable.
 */
#include "game/level/EditorObject.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/Global.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/MathConstants.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/VertexBuffer.h"
#include "engine/net/EditorObjectPacket.h"
#include "engine/net/ReceivedPacket.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObjectRPCs.h"
#include "game/level/LevelEditor.h"
#include "platform/Color.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorObject, 0x31f2d51eu, OQA_PARENT(Renderable), OQA_LINK_FACTORY(EditorObject))

namespace {

// Modifier states of the input layer.
constexpr int MOD_NONE = 0;
// These are whole states compared for equality, not bits: 3 means Alt, not Shift with Ctrl.
constexpr int MOD_SHIFT = 1;
constexpr int MOD_CTRL = 2;
constexpr int MOD_ALT = 3;
// Right mouse button.
constexpr int RIGHT_BUTTON = 1;
// Where a copy lands from its original.
constexpr float COPY_OFFSET_X = 10.0f;
constexpr float COPY_OFFSET_Y = -10.0f;
// The measuring aid's colour and the chain circles'.
constexpr uint32_t MEASURE_COLOR = 0xffff8000u;
constexpr uint32_t FOCUS_CIRCLE_COLOR = 0xffffffffu;
constexpr uint32_t CHAIN_CIRCLE_COLOR = 0xff00ff00u;
// Smallest circle drawn round an object of the chain.
constexpr float CHAIN_CIRCLE_MIN_RADIUS = 16.0f;
// Smallest magnitude of a scale component set by dragging.
constexpr float MIN_DRAG_SCALE = 0.01f;
// Size of the duplicate packet.
constexpr int32_t DUPLICATE_PACKET_SIZE = 0x100000;
// Vertices of a dashed line (two per dash).
constexpr int DASH_VERTICES = 32;

// Null gives false, and derived kinds count, so a true result allows a static cast to
// EditorObject.
bool derivesFromEditorObject(const OqaBase* object) {
    return object && object->getRuntimeClass()->isDerivedFrom(&EditorObject::classRecord);
}

OqaInput* editorInput() { return OQA ? OQA->pInput : nullptr; }

double editorNow() { return OQA && OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() : 0.0; }

FontQuad* tinyFont() { return GLOBAL ? GLOBAL->fontTiny : nullptr; }

// A component of a dragged scale: at least 0.01 in magnitude with its sign;
// 0 becomes -0.01.
float limitDragScale(float value) {
    // Dragging multiplies the old scale, so a component that reached 0 could not grow back. 0.004
    // becomes 0.01 and -0.004 becomes -0.01.
    if (std::fabs(value) >= MIN_DRAG_SCALE) return value;
    return value > 0.0f ? MIN_DRAG_SCALE : -MIN_DRAG_SCALE;
}

// Lines drawn untextured in world coordinates, a colour per vertex.
void drawWorldLines(const std::vector<Vertex>& vertices) {
    if (vertices.empty()) return;
    VertexBuffer buffer(static_cast<int32_t>(vertices.size()));
    std::copy(vertices.begin(), vertices.end(), buffer.data);
    buffer.markWritten();
    // The vertices are already in world coordinates; a transform left from an earlier draw would
    // move them again.
    if (OQA->pGraphics) OQA->pGraphics->resetWorldTransform();
    buffer.draw(nullptr, VertexBuffer::PRIM_LINES, 0, -1);
}

// A temporary stamp of the skin, drawn once.
void stampSkin(Skin* skin, uint32_t color, const Vector& at, const Vector& scale) {
    // The stamp lives on the stack for a single draw and is not linked into the object tree.
    Renderable stamp;
    stamp.bSkipVisibility = true;
    stamp.color = color;
    stamp.setTransform(skin, &at, nullptr, &scale, nullptr);
    stamp.render();
}

}  // namespace

// The level being edited, as the assertions name it.
#define THELEVEL (EditorLevel::theLevel)

// The number comes from the level editor; without one the field keeps its default.
EditorObject::EditorObject() {
    if (LevelEditor* editor = getEditor()) editorObjectUID = editor->takeEditorObjectUID();
}

EditorObject::~EditorObject() {
    // Whoever chained this object chains its successor instead.
    EditorObject* following = pNextSelected.get();
    // The holders are collected first because setting their references changes the referrer list
    // being walked.
    std::vector<EditorObject*> holders;
    for (ObjectReference* ref = referrers.getFirst(); ref; ref = ref->getNextReferrer()) {
        EditorObject* holder = dynamic_cast<EditorObject*>(ref->holder);
        // Only a reference that is the holder's own chain link counts. Other references an editor
        // object may have to this one are left alone.
        if (holder && ref == &holder->pNextSelected) holders.push_back(holder);
    }
    // A chain A, this, B becomes A, B. If B also links back to this object, B is its own successor
    // and gets null instead of a link to itself.
    for (EditorObject* holder : holders) holder->pNextSelected.set(following == holder ? nullptr : following);
}

bool EditorObject::isEditing() { return EditorLevel::theLevel && EditorLevel::theLevel->editor; }

// Null outside editing, and also when the level's editor is of another class, so callers test the
// result.
LevelEditor* EditorObject::getEditor() {
    return isEditing() ? dynamic_cast<LevelEditor*>(EditorLevel::theLevel->editor.target) : nullptr;
}

bool EditorObject::isInspected() const {
    const LevelEditor* editor = getEditor();
    return editor && editor->inspectedObject() == this;
}

void EditorObject::netPostReplicate() {
    if (isEditing()) pHomeList.set(EditorLevel::theLevel->miscList.get());
}

void EditorObject::addPropertiesTo(PropertyContainer* container) {
    Renderable::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"editorObjectUID", Property::PROPERTY_READ_ONLY, &editorObjectUID));
    container->appendChild(new PropertyBool(L"bUndeletable", 0, &bUndeletable));
    container->appendChild(new PropertyBool(L"bUnduplicatable", 0, &bUnduplicatable));
    container->appendChild(
        new PropertyRPC<EditorObjectConstructRPC>(L"construct", Property::PROPERTY_CONSTRUCTOR, this));
}

// --- Drawing ---------------------------------------------------------------

bool EditorObject::withMarker(bool bDraw) {
    // A bare editor object has no marker: nothing drawn, never hit.
    if (!editorSkin) return false;
    // Lends the marker skin to pSkin for one draw or hit test. The object must have no skin on
    // entry, because pSkin is set to null afterwards and not to an earlier value; both callers
    // check this.
    pSkin = editorSkin;
    updateVisuals();
    bool bHit = false;
    if (bDraw)
        Renderable::render();
    else
        bHit = Renderable::isUnderPointer();
    pSkin = nullptr;
    // The visuals are computed again without the skin, so nothing derived from the marker stays
    // behind.
    updateVisuals();
    return bHit;
}

void EditorObject::drawEditorLabel() {
    FontQuad* font = tinyFont();
    if (!font || !editorSkin) return;
    const std::wstring label = formatString(L"%s %d", getRuntimeClass()->name.c_str(), editorObjectUID);
    // A label wholly outside the view is not sent: a level holds hundreds.
    const Context* context = OQA->currentContext;
    // Without a context or camera the test is skipped and the label is drawn.
    if (const Camera* camera = context ? context->pCamera : nullptr) {
        int width = 0, height = 0;
        font->measureTextRaw(label, true, nullptr, &width, &height);
        // Centred on the object in its own space; twice that round it.
        const float halfW = static_cast<float>(width), halfH = 2.0f * static_cast<float>(height) + 2.0f;
        // The box is made larger than the text on purpose: a label 60 wide spans -30 to 30, and
        // the box -60 to 60. All four corners go through the object's transform, so rotation and
        // scale are covered.
        Vector low, high;
        emptyBox(&low, &high);
        for (const float x : {-halfW, halfW})
            for (const float y : {-halfH, halfH}) growBox(Vector(x, y, 0.0f), &low, &high);
        const float z = 0.5f * (low.z + high.z);
        const Rect view = camera->getVisibleRect(z, camera->eye.x, camera->eye.y, camera->eye.z);
        // The visible rectangle holds for one depth only. A label tilted out of its plane has
        // differing z values and is therefore drawn without being tested.
        if (low.z == high.z && (view.left > high.x || low.x > view.right || low.y > view.top || view.bottom > high.y))
            return;
    }
    font->drawTextWith(this, FontQuad::CENTER_X, label);
}

// The marker stands in only for a missing skin on an object that is not hidden. Renderable's
// drawing runs in either case, with pSkin null again after the marker, and the aids come last.
void EditorObject::render() {
    const bool bEditing = isEditing();
    if (bEditing && !pSkin && !bHidden) {
        withMarker(true);
        drawEditorLabel();
    }
    Renderable::render();
    if (bEditing && isInspected()) drawInspectedAids();
}

bool EditorObject::getDrawnBoxes(const Camera*, std::vector<DrawnBox>*) { return false; }

// True when drawing the object comes down to its own skin: no children, no inspection aids and,
// except in release mode, neither pointer nor focus on it.
bool EditorObject::drawsOnlyItsSkin() const {
    if (!pSkin || bHidden || firstChild || isInspected()) return false;
    return OQA->bReleaseMode || (!isUnderPointerTop() && !hasFocus());
}

// Needs a skin. A skin of 40 by 20 with grow 1.5 gives half sizes 30 and 15 round its centre; all
// four corners are transformed, as under rotation any of them can be the outermost.
void EditorObject::skinRectangleBox(float grow, Vector* low, Vector* high) const {
    const float halfW = 0.5f * grow * pSkin->size.width;
    const float halfH = 0.5f * grow * pSkin->size.height;
    const Vector& c = pSkin->centre;
    emptyBox(low, high);
    for (const float dx : {-halfW, halfW})
        for (const float dy : {-halfH, halfH}) growBox(Vector(c.x + dx, c.y + dy, c.z), low, high);
}

// The box starts inside out, so the first point grown into it sets both ends.
void EditorObject::emptyBox(Vector* low, Vector* high) {
    *low = Vector(1e30f, 1e30f, 1e30f);
    *high = Vector(-1e30f, -1e30f, -1e30f);
}

// The point is in the object's own space, and Xform must be current or the box lands at the old
// place.
void EditorObject::growBox(const Vector& p, Vector* low, Vector* high) const {
    const Vector w = transformPoint(p, Xform);
    *low = Vector(std::min(low->x, w.x), std::min(low->y, w.y), std::min(low->z, w.z));
    *high = Vector(std::max(high->x, w.x), std::max(high->y, w.y), std::max(high->z, w.z));
}

void EditorObject::drawInspectedAids() {
    OqaInput* input = editorInput();
    if (input && input->isKeyPressed(DIK_LSHIFT) && OQA->currentContext) {
        const Vector pointer = OQA->currentContext->pointerPos;
        const Vector d = pointer - position;
        // A pointer 30 to the right and 40 above the object shows 50.0, 0.927 rad and 53.1 deg.
        // The angle lies between minus and plus half a turn, so below the object it is negative.
        const double distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const double angle = std::atan2(d.y, d.x);
        drawArrow(MEASURE_COLOR, 0, position, pointer);
        if (FontQuad* font = tinyFont()) {
            font->drawText(MEASURE_COLOR, 0, formatString(L"%.1lf", distance),
                           Vector(pointer.x, pointer.y - 15.0f, pointer.z));
            font->drawText(MEASURE_COLOR, 0, formatString(L"%.3lf rad", angle),
                           Vector(pointer.x, pointer.y - 25.0f, pointer.z));
            font->drawText(MEASURE_COLOR, 0, formatString(L"%.1lf deg", angle * 360.0 / TWO_PI),
                           Vector(pointer.x, pointer.y - 35.0f, pointer.z));
        }
    }
    if (pNextSelected) {
        drawCircle(FOCUS_CIRCLE_COLOR, boundsCentre, std::max(CHAIN_CIRCLE_MIN_RADIUS, boundsRadius));
        // The walk stops only at null. handleMotion keeps the chain free of rings by refusing an
        // object that is already in it.
        for (EditorObject* member = pNextSelected.get(); member; member = member->pNextSelected.get())
            drawCircle(CHAIN_CIRCLE_COLOR, member->boundsCentre,
                       std::max(CHAIN_CIRCLE_MIN_RADIUS, member->boundsRadius));
    }
}

void EditorObject::drawArrow(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to) {
    // 0 as the second colour means the same as the first, so a line cannot fade to the value 0.
    if (colorB == 0) colorB = colorA;
    // The head sits at the middle of the line, not at its end, which leaves the target's own
    // marker uncovered.
    const Vector mid = (from + to) * 0.5f;
    const float a = std::atan2(to.y - from.y, to.x - from.x);
    const float c = std::cos(a);
    const float s = std::sin(a);
    // A point of the arrow's own frame (x along the arrow) in the world.
    auto head = [&](float x, float y) {
        return Vertex{0, 0, colorA, mid.x + x * c - y * s, mid.y + x * s + y * c, mid.z};
    };
    // Each pair of vertices is one line: the shaft, then two strokes from 10 behind the middle and
    // 5 to either side. For equal points the angle is 0 and the head points right.
    drawWorldLines({Vertex{0, 0, colorA, from.x, from.y, from.z}, Vertex{0, 0, colorB, to.x, to.y, to.z},
                    head(-10.0f, 5.0f), head(0.0f, 0.0f), head(-10.0f, -5.0f), head(0.0f, 0.0f)});
}

void EditorObject::drawCircle(uint32_t color, const Vector& centre, float radius) {
    Skin* skin = static_cast<Skin*>(OQA->pResourceManager->find(L"editor_circle:0", true));
    if (!skin) return;
    // The skin's width stands for the diameter: radius 16 with a skin 64 wide gives 0.5. The same
    // factor is used for the height, and a width of 0 gives scale 0 instead of a division by zero.
    const float s = skin->size.width != 0.0f ? 2.0f * radius / skin->size.width : 0.0f;
    stampSkin(skin, color, centre, Vector(s, s, 1.0f));
}

void EditorObject::drawCross(uint32_t color, const Vector& position) {
    Skin* skin = static_cast<Skin*>(OQA->pResourceManager->find(L"editor_x:0", true));
    if (!skin) return;
    stampSkin(skin, color, position, Vector(1.0f, 1.0f, 1.0f));
}

void EditorObject::drawPicture(const wchar_t* name, const Vector& at) {
    Skin* skin = static_cast<Skin*>(OQA->pResourceManager->find(name, true));
    if (!skin) return;
    stampSkin(skin, 0xffffffffu, at, Vector(1.0f, 1.0f, 1.0f));
}

void EditorObject::drawLinkNumber(int number, const Vector& from, const Vector& to) {
    FontQuad* font = GLOBAL ? GLOBAL->fontTiny : nullptr;
    if (!font) return;
    // The same middle at which drawArrow puts its head, so the number belongs visibly to its
    // arrow.
    const Vector mid((from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f, (from.z + to.z) / 2.0f);
    font->drawText(0xff000000u, FontQuad::CENTER_X | FontQuad::ALIGN_BOTTOM, formatString(L"%d", number), mid);
}

void EditorObject::drawNote(const std::wstring& text, const Vector& at) {
    FontQuad* font = GLOBAL ? GLOBAL->fontTiny : nullptr;
    if (font) font->drawText(0xff808080u, 3, text, Vector(at.x + 10.0f, at.y + 10.0f, at.z));
}

// Only x and y reach the rectangle; the z of both points is dropped, unlike in drawDashedLine.
void EditorObject::drawLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to) {
    Rect(from.x, from.y, to.x, to.y).drawLine(colorA, colorB);
}

void EditorObject::drawDashedLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to) {
    std::vector<Vertex> vertices;
    vertices.reserve(DASH_VERTICES);
    for (int i = 0; i < DASH_VERTICES; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(DASH_VERTICES - 1);
        uint32_t c = 0;
        lerpColor(&c, colorA, colorB, t);
        const Vector p = from + (to - from) * t;
        vertices.push_back(Vertex{0, 0, c, p.x, p.y, p.z});
    }
    drawWorldLines(vertices);
}

// --- Hit test --------------------------------------------------------------

bool EditorObject::isUnderPointer() {
    if (!isEditing()) return Renderable::isUnderPointer();
    // The hit test needs the inverse transform, which is kept only on request. The flag is set
    // first so that updateVisuals computes it.
    if (!bHasInvXform) {
        bHasInvXform = true;
        updateVisuals();
    }
    if (pSkin) return Renderable::isUnderPointer();
    return withMarker(false);
}

// --- Notices and edits -----------------------------------------------------

void EditorObject::notify() {
    // A notice to the referrers can come back here as a referrer notice when objects refer to each
    // other in a ring. The flag ends that loop.
    if (bNotifying) return;
    bNotifying = true;
    // The changed event goes to this object itself, and handleEvent answers it with onEdited,
    // before the referrers hear of the edit.
    sendEvent(OQA->pPointerEventManager, EVENT_CHANGED, this, this);
    notifyReferrers();
    bNotifying = false;
}

void EditorObject::onEdited() { updateVisuals(); }

// Sends no event: callers that want the referrers told send the edited event afterwards. The
// visuals are refreshed before onEdited, so an override sees them current.
void EditorObject::moveBy(float dx, float dy, float dz) {
    position = Vector(position.x + dx, position.y + dy, position.z + dz);
    updateVisuals();
    onEdited();
}

void EditorObject::setRotation(float rx, float ry, float rz) {
    rotation = Vector(rx, ry, rz);
    updateVisuals();
    onEdited();
}

void EditorObject::setScale(float sx, float sy, float sz) {
    scale = Vector(sx, sy, sz);
    updateVisuals();
    onEdited();
}

// The caller gets the address of the field, so a resource picked later can be written straight
// into pSkin. An object that owns its skin offers none, and the key handler then passes the event
// on.
OqaBase** EditorObject::getEditableResource(RuntimeClass** resourceClass) {
    if (bOwnsSkin) return nullptr;
    if (resourceClass) *resourceClass = &Skin::classRecord;
    return reinterpret_cast<OqaBase**>(&pSkin);
}

std::wstring EditorObject::checkLoaded() { return L""; }

// Copies by writing the object to a packet in memory and reading it back. The result is null on
// failure; on success the caller still has to put it into a list and move it off its original.
EditorObject* EditorObject::duplicate() {
    EditorObjectPacket packet(PACKET_PERSISTENT, DUPLICATE_PACKET_SIZE);
    const double t0 = editorNow();
    // Through the object-reference operation: the object whole (doPointer
    // would write this packet's raw pointer).
    OqaBase* original = this;
    packet.doPointer2(&original);
    const double t1 = editorNow();
    packet.rewindToRead();
    // The reading starts its own index table, or it would find the originals.
    packet.objectToIndex.clear();
    packet.indexToObject.clear();
    packet.nextIndex = 1;
    const double t2 = editorNow();
    OqaBase* read = nullptr;
    packet.doPointer2(&read);
    packet.finishRead();
    const double t3 = editorNow();
    // A result counts only if the packet is free of errors, the object is not the original and its
    // class is an editor object's.
    EditorObject* copy = !packet.hasError() && read != this && derivesFromEditorObject(read)
                             ? static_cast<EditorObject*>(read)
                             : nullptr;
    if (packet.hasError())
        OQA_LOG(L"The copy of editor object %d could not be read: %s", editorObjectUID,
                packet.getErrorReason() ? packet.getErrorReason() : L"malformed");
    // The number is taken after the reading, so whatever the reading left in the field is replaced
    // and the copy differs from its original.
    if (copy)
        if (LevelEditor* editor = getEditor()) copy->editorObjectUID = editor->takeEditorObjectUID();
    if (Console* console = OQA->pConsole) {
        console->printf(L"Saving time=%.9lf", t1 - t0);
        console->printf(L"Creation time=%.9lf", t2 - t1);
        console->printf(L"Loading time=%.9lf", t3 - t2);
    }
    return copy;
}

// --- Reordering --------------------------------------------------------------

namespace {

// The layer index of the list within its level, or -1.
int layerIndexOf(const OqaBase* list) {
    // A list whose parent is no editor level, or that is not one of its layers, gives -1; both
    // callers then leave the object where it is.
    const EditorLevel* level = list ? dynamic_cast<const EditorLevel*>(list->getParentObject()) : nullptr;
    if (!level) return -1;
    for (int i = 0; i < EditorLevel::NUM_LAYERS; ++i)
        if (level->layers[i].get() == list) return i;
    return -1;
}

// The cast is unchecked: call it only for a list that layerIndexOf found, with an index inside the
// layer range.
OqaBase* layerOf(const OqaBase* list, int index) {
    const EditorLevel* level = static_cast<const EditorLevel*>(list->getParentObject());
    return level->layers[index].get();
}

}  // namespace

// With a target the object moves right behind it, but only within the same list. Without one it
// goes to the end of its list, and if it is there already, to the end of the next layer; two calls
// in a row can thus cross a layer border.
void EditorObject::moveProxyAfter(EditorObject* target) {
    OqaBase* list = getParentObject();
    if (target) {
        OqaBase* targetParent = target->getParentObject();
        OQA_ASSERT(targetParent!=NULL);
        if (target == this || targetParent != list) return;
        list->unlinkChild(this);
        list->insertChildAfter(this, target);
        return;
    }
    if (!list) return;
    if (list->lastChild != this) {
        list->unlinkChild(this);
        list->appendChild(this);
        return;
    }
    const int layer = layerIndexOf(list);
    // Covers both -1, a list that is no layer, and the last layer, which has none after it.
    if (layer < 0 || layer + 1 >= EditorLevel::NUM_LAYERS) return;
    OqaBase* front = layerOf(list, layer + 1);
    if (!front) return;
    list->unlinkChild(this);
    front->appendChild(this);
}

// Mirrors moveProxyAfter: before the target, else to the start of the list, else to the start of
// the previous layer.
void EditorObject::moveProxyBefore(EditorObject* target) {
    OqaBase* list = getParentObject();
    if (target) {
        OqaBase* targetParent = target->getParentObject();
        OQA_ASSERT(targetParent!=NULL);
        if (target == this || targetParent != list) return;
        list->unlinkChild(this);
        list->insertChildBefore(this, target);
        return;
    }
    if (!list) return;
    if (list->firstChild != this) {
        list->unlinkChild(this);
        list->prependChild(this);
        return;
    }
    const int layer = layerIndexOf(list);
    // Stops for -1 and for layer 0, which has no layer before it.
    if (layer <= 0) return;
    OqaBase* back = layerOf(list, layer - 1);
    if (!back) return;
    list->unlinkChild(this);
    back->prependChild(this);
}

// --- Events ------------------------------------------------------------------

void EditorObject::pointerInContext(Vector* previous, Vector* current) const {
    const Context* context = nullptr;
    // The nearest enclosing context is used because its pointer coordinates are the ones the
    // object's position is compared with. With no context at all both results are the object's
    // position, so a drag comes out as zero.
    for (const BasicLink* link = parent; link && !context; link = link->parent)
        context = dynamic_cast<const Context*>(link);
    if (!context) context = OQA->currentContext;
    *previous = context ? context->prevPointerPos : position;
    *current = context ? context->pointerPos : position;
}

// On false the radius is untouched. On true it is the distance from the object to the pointer, so
// the caller can use it at once.
bool EditorObject::setRadiusFromPointer(const Event* event, float* radius) {
    OqaInput* input = editorInput();
    if (!isEditing() || event->type != EVENT_KEY || !input || !input->isKeyPressed(DIK_E) ||
        input->modifierState != MOD_NONE)
        return false;
    Vector previous;
    Vector pointer;
    pointerInContext(&previous, &pointer);
    const Vector d = pointer - position;
    *radius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return true;
}

// The object itself counts as part of its chain, so it can never be linked behind itself.
bool EditorObject::chainHolds(const EditorObject* object) const {
    for (const EditorObject* link = this; link; link = link->pNextSelected.get())
        if (link == object) return true;
    return false;
}

EditorObject* EditorObject::otherUnderPointer(bool bSkipSelf) const {
    PointerEventManager* manager = OQA->pPointerEventManager;
    OqaBase* under = manager ? manager->hoverObject.get() : nullptr;
    // When this object is on top, the search starts again from the root of the tree. The counter
    // of 1 makes the pick pass over one hit, so the object beneath is found.
    if (bSkipSelf && under == this) {
        // The next object under the pointer in the whole tree (the screen stack).
        OqaBase* root = const_cast<EditorObject*>(this);
        while (OqaBase* up = root->getParentObject()) root = up;
        int counter = 1;
        under = root->pick(&counter);
    }
    if (under == this || !derivesFromEditorObject(under)) return nullptr;
    return static_cast<EditorObject*>(under);
}

bool EditorObject::handleEvent(Event* event) {
    switch (event->type) {
        // These notices are handled before the editing test, so dependent objects are also
        // refreshed outside editing. An edit leads to notify, which sends the changed event and so
        // reaches onEdited.
        case EVENT_REFERRER_NOTICE:
        case EVENT_EDITED: notify(); return Renderable::handleEvent(event);
        case EVENT_CHANGED: onEdited(); return Renderable::handleEvent(event);
        default: break;
    }
    // Outside editing an editor object edits nothing.
    if (!isEditing()) return Renderable::handleEvent(event);
    switch (event->type) {
        case EVENT_FOCUS_LOST: return handleFocusLost(event);
        case EVENT_FOCUS_GAINED: return handleFocusGained(event);
        case EVENT_POINTER_HELD: return handleDrag(event);
        case EVENT_POINTER_MOVED: return handleMotion(event);
        case EVENT_KEY: return handleKey(event);
        default: return Renderable::handleEvent(event);
    }
}

bool EditorObject::handleFocusLost(Event* event) {
    if (event->param1 != 0) return Renderable::handleEvent(event);
    // The inspected object is cleared only while a remote call role is current. In either case the
    // event counts as handled.
    if (RemoteCallRole::getCurrent())
        if (LevelEditor* editor = getEditor()) editor->editObject(nullptr);
    return true;
}

bool EditorObject::handleFocusGained(Event*) {
    if (LevelEditor* editor = getEditor()) {
        // The position at this moment is what Ctrl+Z later returns to.
        editor->setFocusPosition(position);
        editor->editObject(this);
    }
    // A newly focused object starts with an empty chain.
    pNextSelected.set(nullptr);
    return true;
}

bool EditorObject::handleDrag(Event*) {
    OqaInput* input = editorInput();
    // A drag moves from where the press was: a press that came with a jump
    // of the pointer (a move and a click in one frame) moves nothing.
    if (input && input->isPointerDown(0)) return true;
    const int modifiers = input ? input->modifierState : MOD_NONE;
    Vector prev;
    Vector cur;
    pointerInContext(&prev, &cur);
    const Vector delta = cur - prev;
    if (input && input->isKeyPressed(DIK_R) && modifiers == MOD_NONE) {
        const float a0 = std::atan2(prev.y - position.y, prev.x - position.x);
        const float a1 = std::atan2(cur.y - position.y, cur.x - position.x);
        // The turn is the change of the pointer's direction as seen from the object, so the
        // distance to the pointer does not matter.
        const float angle = a1 - a0 + rotation.z;
        // Brings the angle into 0 up to a full turn: 6.4 becomes about 0.117, and -0.5 becomes
        // about 5.783. fmod keeps the sign, hence the added turn for negative angles.
        float r = std::fmod(angle, TWO_PI);
        if (angle < 0.0f) r += TWO_PI;
        // A value that rounds up to a full turn is none.
        if (r >= TWO_PI) r -= TWO_PI;
        setRotation(0.0f, 0.0f, r);
    } else if (input && input->isKeyPressed(DIK_S)) {
        if (modifiers == MOD_CTRL) {
            setScale(1.0f, 1.0f, 1.0f);
        } else {
            if (!bHasInvXform) {
                bHasInvXform = true;
                updateVisuals();
            }
            // Measured in the object's own space, so the factors follow its axes even when it is
            // rotated. Moving from 10 to 15 along x gives the factor 1.5.
            const Vector p = world2local(prev);
            const Vector c = world2local(cur);
            // A start exactly on the axis has no ratio; 1 leaves that axis unchanged and avoids
            // the division by zero.
            const float fx = p.x == 0.0f ? 1.0f : std::fabs(c.x / p.x);
            const float fy = p.y == 0.0f ? 1.0f : std::fabs(c.y / p.y);
            // By default both axes get the mean and the proportions stay: 1.5 and 1.0 give 1.25
            // for each. Shift uses the two factors separately, and Alt gives the mean to the one
            // axis the pointer moved along more.
            const float m = (fx + fy) / 2.0f;
            float kx = m;
            float ky = m;
            if (modifiers == MOD_SHIFT) {
                kx = fx;
                ky = fy;
            } else if (modifiers == MOD_ALT) {
                const bool bAlongX = std::fabs(delta.x) > std::fabs(delta.y);
                kx = bAlongX ? m : 1.0f;
                ky = bAlongX ? 1.0f : m;
            }
            setScale(limitDragScale(kx * scale.x), limitDragScale(ky * scale.y), scale.z);
        }
    } else {
        // Only whole units are applied, so whole positions stay whole: 2.7 moves by 2 and -1.6 by
        // -1. Moves carry the chain along, while rotation and scaling change this object alone.
        const float dx = std::trunc(delta.x);
        const float dy = std::trunc(delta.y);
        moveBy(dx, dy, 0.0f);
        for (EditorObject* member = pNextSelected.get(); member; member = member->pNextSelected.get())
            member->moveBy(dx, dy, 0.0f);
    }
    sendEvent(OQA->pPointerEventManager, EVENT_EDITED, this, this);
    return true;
}

bool EditorObject::handleMotion(Event* event) {
    OqaInput* input = editorInput();
    if (!input || !input->isMouseButtonPressed(RIGHT_BUTTON)) return Renderable::handleEvent(event);
    EditorObject* other = otherUnderPointer(false);
    if (!other) return Renderable::handleEvent(event);
    if (!input->isKeyPressed(DIK_LSHIFT)) {
        if (chainHolds(other)) return false;
        // The other object goes in right behind this one: F, A becomes F, B, A. Its link has to be
        // set first, or the rest of the chain would be lost.
        other->pNextSelected.set(pNextSelected.get());
        pNextSelected.set(other);
        return Renderable::handleEvent(event);
    }
    // With left Shift held the other object is taken out instead. Its predecessor is linked to its
    // successor before its own link is cleared.
    for (EditorObject* link = this; link; link = link->pNextSelected.get()) {
        if (link->pNextSelected.get() != other) continue;
        link->pNextSelected.set(other->pNextSelected.get());
        other->pNextSelected.set(nullptr);
        return true;
    }
    return Renderable::handleEvent(event);
}

void EditorObject::duplicateWithChain() {
    // An object that may not be duplicated blocks the copy of its whole chain, whereas such a
    // member further on is merely skipped.
    if (bUnduplicatable) return;
    // A copy right after its original, moved aside.
    auto copyOf = [](EditorObject* original) -> EditorObject* {
        OqaBase* list = original->getParentObject();
        if (!list) return nullptr;
        EditorObject* copy = original->duplicate();
        if (!copy) return nullptr;
        list->insertChildAfter(copy, original);
        copy->moveProxyAfter(original);
        copy->moveBy(COPY_OFFSET_X, COPY_OFFSET_Y, 0.0f);
        return copy;
    };
    EditorObject* first = copyOf(this);
    if (!first) return;
    // The focus is moved before the copies are linked, because gaining focus clears the link of
    // the first copy. Losing it leaves this object's chain in place for the loop below.
    if (PointerEventManager* manager = OQA->pPointerEventManager) manager->setFocus(first);
    EditorObject* previous = first;
    for (EditorObject* member = pNextSelected.get(); member; member = member->pNextSelected.get()) {
        if (member->bUnduplicatable) continue;
        EditorObject* copy = copyOf(member);
        if (!copy) continue;
        // The copies form a chain of their own: if A in F, A, B cannot be copied, the copy of F
        // links to the copy of B.
        previous->pNextSelected.set(copy);
        previous = copy;
    }
}

void EditorObject::stepSkinFrame(int step) {
    const std::wstring name = OQA->pResourceManager->getName(pSkin);
    // The frame number follows the last colon: "ship:4" with step 1 asks for "ship:5". A name
    // without a colon has no frames to step through.
    const size_t colon = name.rfind(L':');
    if (colon == std::wstring::npos) return;
    const int frame = parseInt(name.substr(colon + 1));
    const std::wstring wanted = formatString(L"%s:%d", name.substr(0, colon).c_str(), frame + step);
    Skin* found = static_cast<Skin*>(OQA->pResourceManager->find(wanted, false));
    // If no such frame exists the current skin stays, so stepping past either end changes nothing.
    if (!found || found == pSkin) return;
    pSkin = found;
    updateVisuals();
}

bool EditorObject::handleKey(Event* event) {
    OqaInput* input = editorInput();
    if (!input) return Renderable::handleEvent(event);
    const int modifiers = input->modifierState;
    LevelEditor* editor = getEditor();
    auto pressed = [input](int key) { return input->isKeyDown(key); };

    if (pressed(DIK_DELETE)) {
        // Deletion is only requested here, so the object still exists while its event is being
        // handled. The key counts as handled even when the object cannot be deleted.
        if (!bUndeletable) bDestroyRequested = true;
        return true;
    }
    if (pressed(DIK_PERIOD)) {
        if (input->isKeyPressed(DIK_RSHIFT))
            moveProxyAfter(nullptr);
        else if (EditorObject* other = otherUnderPointer(false))
            moveProxyAfter(other);
        return Renderable::handleEvent(event);
    }
    if (pressed(DIK_COMMA)) {
        // Unlike the period key, this one looks beneath the object when it is itself on top, so it
        // can be sent behind what it covers.
        if (input->isKeyPressed(DIK_RSHIFT))
            moveProxyBefore(nullptr);
        else if (EditorObject* other = otherUnderPointer(true))
            moveProxyBefore(other);
        return Renderable::handleEvent(event);
    }
    if (pressed(DIK_V) && modifiers == MOD_CTRL) {
        duplicateWithChain();
        return true;
    }
    if (pressed(DIK_F) && modifiers == MOD_CTRL) {
        const float x = scale.x;
        const float y = scale.y;
        // Three presses go round: scale (1, 1) becomes (-1, 1), then (1, -1), then (1, 1) again.
        // The sizes are kept and only the signs change.
        if (x > 0.0f && y >= 0.0f)
            scale.x = -x;
        else if (x <= 0.0f && y > 0.0f)
            scale = Vector(std::fabs(x), -y, scale.z);
        else if (y < 0.0f)
            scale = Vector(std::fabs(x), std::fabs(y), scale.z);
        updateVisuals();
        return true;
    }
    if (pressed(DIK_B) && modifiers == MOD_CTRL) {
        RuntimeClass* resourceClass = nullptr;
        OqaBase** field = getEditableResource(&resourceClass);
        if (!field) return Renderable::handleEvent(event);
        if (editor) editor->pickResource(this, field, resourceClass);
        return true;
    }
    if (pressed(DIK_Z) && modifiers == MOD_CTRL) {
        if (editor) {
            // Undoes movement since the focus was gained, in all three axes; rotation and scale
            // stay as they are.
            const Vector back = editor->focusPosition() - position;
            moveBy(back.x, back.y, back.z);
        }
        sendEvent(OQA->pPointerEventManager, EVENT_EDITED, this, this);
        return true;
    }
    if ((pressed(DIK_1) || pressed(DIK_2)) && modifiers == MOD_NONE) {
        // A skin the object owns or a missing one cannot be stepped, since the step works from the
        // resource name.
        if (bOwnsSkin || !pSkin) return Renderable::handleEvent(event);
        stepSkinFrame(pressed(DIK_2) ? 1 : -1);
        return true;
    }
    if (pressed(DIK_G) && modifiers == MOD_CTRL) {
        // Without a level editor the step is 16. A step of 0 or less moves nothing, which also
        // keeps the division below from meeting zero.
        const int32_t g = editor ? editor->editorGridStep() : 16;
        if (g > 0) {
            const float half = std::trunc(static_cast<float>(g) / 2.0f);
            const float step = static_cast<float>(g);
            // With step 16, x = 25 gives 33 / 16, cut to 2, so 32; x = 23 gives 31 / 16, cut to 1,
            // so 16.
            const float x = step * std::trunc((position.x + half) / step);
            const float y = step * std::trunc((position.y + half) / step);
            moveBy(x - position.x, y - position.y, 0.0f);
        }
        sendEvent(OQA->pPointerEventManager, EVENT_EDITED, this, this);
        return true;
    }
    // One unit for each key event, upward being positive y. Only this object moves, not its chain,
    // and the event still goes on to Renderable.
    if (modifiers == MOD_NONE) {
        if (pressed(DIK_UP))
            moveBy(0.0f, 1.0f, 0.0f);
        else if (pressed(DIK_DOWN))
            moveBy(0.0f, -1.0f, 0.0f);
        else if (pressed(DIK_LEFT))
            moveBy(-1.0f, 0.0f, 0.0f);
        else if (pressed(DIK_RIGHT))
            moveBy(1.0f, 0.0f, 0.0f);
    }
    return Renderable::handleEvent(event);
}

// --- Construction ----------------------------------------------------------

void EditorObject::construct() { EditorObjectConstructRPC::send(this); }

void EditorObject::local_construct(ReceivedPacket* from) {
    // A call from a peer or a saved packet without a level being edited is refused.
    if (!THELEVEL && ReceivedPacket::refuse(from, L"an editor object made without a level")) return;
    // Reached without a level only when refuse answered false, and then the assertion reports it.
    OQA_ASSERT(THELEVEL!=NULL);
}
