/*
 * Shows an object's properties as editable rows over the level and steers the level camera.
 * editObject() hangs a property tree under propertyRoot, makeGUI() turns it into matching rows
 * under widgetRoot, and relayout() places them from inspectorPosition. tickContents() polls the
 * wheel, the middle button and the function keys; handleBubbledEvent() takes row edits and drags;
 * handleEvent() notices that the inspected object is gone. Camera moves are written to
 * editorCamera and passed on to the level, so the saved setting follows the view. Polling and
 * drawing of guides happen only while this is the current level's editor.
 */
#include "game/editor/ContextEditor.h"

#include <algorithm>

#include "app/Global.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/object/Event.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyBitflag.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyClass.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDWORD.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyEnumBase.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/property/PropertyRPCBase.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/core/property/PropertySecureInt.h"
#include "engine/core/property/PropertySubObject.h"
#include "engine/core/property/PropertyUColor.h"
#include "engine/core/property/PropertyUString.h"
#include "engine/core/rpc/RPCRecord.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "game/editor/ContextEditorRPCs.h"
#include "game/editor/PropertyWidgetBitflag.h"
#include "game/editor/PropertyWidgetBool.h"
#include "game/editor/PropertyWidgetClass.h"
#include "game/editor/PropertyWidgetContainer.h"
#include "game/editor/PropertyWidgetEnum.h"
#include "game/editor/PropertyWidgetPointer.h"
#include "game/editor/PropertyWidgetRPC.h"
#include "game/editor/PropertyWidgetSubObject.h"
#include "game/editor/PropertyWidgetText.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "menu/ContextManager.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextEditor, 0xa84115c7u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextEditor))
// The level editor's screen is this machine's own: a peer makes none.
OQA_NO_PEER_INSTANCES(ContextEditor);

namespace {

// Width of the inspector's rows.
constexpr int kInspectorWidth = 200;
// How near and far the level camera may go.
constexpr float kEditorNearestDepth = -25.0f;
// Depths are negative, so the farthest one is the smaller number and serves as the lower bound of
// the clamp in zoomedCamera().
constexpr float kEditorFarthestDepth = -6400.0f;
// Middle mouse button.
constexpr int kEditorPanButton = 2;

// Without a time keeper every reading is 0, so the durations printed by editObject() come out as 0
// too.
double editorMilliseconds() { return OQA->pTimeKeeper ? OQA->pTimeKeeper->getTime() * 1000.0 : 0.0; }

// The format must take exactly one double, since the value is passed on through a printf-style
// call.
void editorPrint(const wchar_t* format, double value) {
    if (OQA->pConsole) OQA->pConsole->printf(format, value);
}

// Every level makes and holds its editing screen through these.
[[maybe_unused]] const bool levelEditorInstalled = [] {
    // These assignments run during static initialisation, before main(). The level code can so
    // create an editor through LevelEditor without knowing this class.
    LevelEditor::record = &ContextEditor::classRecord;
    LevelEditor::make = []() -> OqaBase* { return new ContextEditor(); };
    return true;
}();

}  // namespace

// Tolerates a missing engine or graphics object by taking a screen size of 0. On a 1024 by 768
// screen the camera starts at depth -512 and the inspector's origin is (402, 374).
ContextEditor::ContextEditor() {
    const OqaGraphics* graphics = OQA ? OQA->pGraphics : nullptr;
    const int width = graphics ? graphics->logicalWidth : 0;
    const int height = graphics ? graphics->logicalHeight : 0;
    editorCamera = Vector(0.0f, 0.0f, -static_cast<float>(width / 2));
    inspectorOrigin = Vector(static_cast<float>(width / 2 - 110), static_cast<float>(height / 2 - 10), 0.0f);
    propertyRoot = new OqaBase();
    widgetRoot = new OqaBase();
    // Both roots hold only what can be rebuilt from the inspected object, hence transient.
    propertyRoot->bTransient = true;
    widgetRoot->bTransient = true;
    appendChild(propertyRoot);
    appendChild(widgetRoot);
    picker.set(new ContextResourcePicker());
}

ContextEditor::~ContextEditor() {
    // The picker is never a child, so the destruction of the children does not reach it. If the
    // reference is empty by now, deleting null does nothing.
    delete picker.get();
    editedObject.set(nullptr);
}

// Starts from OqaBase and passes over Context, so properties that Context itself would add are not
// in the list. The properties are given the addresses of the fields, which therefore have to live
// as long as the tree is in use.
void ContextEditor::addPropertiesTo(PropertyContainer* container) {
    OqaBase::addPropertiesTo(container);
    container->appendChild(new PropertyInt(L"nextEditorObjectUID", 0, &nextEditorObjectUID));
    PropertyContainer* camera = new PropertyContainer(L"editorCamera", 0);
    camera->appendChild(new PropertyFloat(L"x", 0, &editorCamera.x));
    camera->appendChild(new PropertyFloat(L"y", 0, &editorCamera.y));
    camera->appendChild(new PropertyFloat(L"z", 0, &editorCamera.z));
    container->appendChild(camera);
    container->appendChild(new PropertyUString(L"levelName", 0, &levelName));
    container->appendChild(new PropertyRPC<ShowClassConstructorsRPC>(L"showClassConstructors", 0, this));
}

bool ContextEditor::isActive() const {
    // The null test comes first, so a true answer also proves that theLevel exists; the callers
    // below rely on this before they use the level.
    return EditorLevel::theLevel && EditorLevel::theLevel->editor.get() == this;
}

// Rows that editObject() has marked for destruction stay linked until the next tick and come
// before the new ones. Taking the first child without the live test would lay out the old
// inspector.
PropertyWidget* ContextEditor::inspectorWidget() const {
    for (BasicLink* link = widgetRoot->firstChild; link; link = link->next)
        if (isLive(link)) return dynamic_cast<PropertyWidget*>(link);
    return nullptr;
}

void ContextEditor::relayout() {
    if (PropertyWidget* widget = inspectorWidget()) {
        // The layout works on a copy, so inspectorPosition stays the top of the inspector however
        // far the cursor advances.
        Vector cursor = inspectorPosition;
        widget->layout(cursor, kInspectorWidth);
    }
}

// Makes only the rows: the caller has to put the tree under propertyRoot itself, as
// showClassConstructors() does. Without the theme there are no rows, but the tree stays.
void ContextEditor::showTree(Property* tree) {
    if (PropertyWidget* widget = makeGUI(tree)) widgetRoot->appendChild(widget);
    relayout();
}

void ContextEditor::pickResource(OqaBase* object, OqaBase** field, RuntimeClass* resourceClass) {
    ContextResourcePicker* shown = picker.get();
    if (!shown) return;
    // Opened before it is pushed, so the picker already knows its object, field and class when it
    // reaches the screen stack.
    shown->open(object, field, resourceClass);
    if (GLOBAL && GLOBAL->pContextManager) GLOBAL->pContextManager->push(shown);
}

// Null empties the inspector. The shortcut for an unchanged object needs a non-null one, so a call
// with null still clears the rows when the reference has already been emptied, which is the case
// handleEvent() depends on.
void ContextEditor::editObject(OqaBase* object) {
    if (object && object == editedObject.get()) return;
    // The old rows and tree go at the next tick: a row may be handling the
    // key that brought us here.
    for (OqaBase* root : {propertyRoot, widgetRoot})
        for (BasicLink* link = root->firstChild; link; link = link->next) link->bDestroyRequested = true;
    editedObject.set(object);
    if (!object) return;

    // The tree, without the construct call and hidden properties.
    const double t0 = editorMilliseconds();
    PropertyContainer* tree = object->makePropertyTree();
    const double t1 = editorMilliseconds();
    // Removed before makeGUI() runs, so no row is built for a property that is about to go.
    tree->removeFlagged(Property::PROPERTY_CONSTRUCTOR | 0x80);
    propertyRoot->appendChild(tree);
    const double t2 = editorMilliseconds();
    if (PropertyWidget* widget = makeGUI(tree)) widgetRoot->appendChild(widget);
    const double t3 = editorMilliseconds();
    // A newly inspected object brings the inspector back to its origin, even if it had been
    // dragged away.
    inspectorPosition = inspectorOrigin;
    relayout();
    const double t4 = editorMilliseconds();

    editorPrint(L"getProperties(): %.1lf ms", t1 - t0);
    editorPrint(L"removeFlaggedProperties(): %.1lf ms", t2 - t1);
    editorPrint(L"makeGUI(): %.1lf ms", t3 - t2);
    editorPrint(L"refresheditedprops(): %.1lf ms", t4 - t3);
    if (OQA->pConsole)
        OQA->pConsole->printf(L"Now editing %08lx (%s)", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(object)),
                              object->getRuntimeClass()->name.c_str());
}

// Builds a tree of classes in place of an object's properties, with nothing inspected meanwhile.
// Clearing through editObject(nullptr) leaves inspectorPosition alone, so the list appears where
// the inspector last was, unless the caller resets it as F1 does.
void ContextEditor::showClassConstructors() {
    editObject(nullptr);
    auto* classes = new PropertyContainer(L"CLASSES", 0);
    propertyRoot->appendChild(classes);
    const std::vector<RuntimeClass*>& records = RuntimeClassManager::getInstance()->classArray;
    for (size_t i = 0; i < records.size(); ++i) {
        RuntimeClass* record = records[i];
        if (!record->isDerivedFrom(&EditorObject::classRecord)) continue;
        // The number is the index in the class array, so the console lists in registration order
        // while the inspector sorts by name.
        if (OQA->pConsole) OQA->pConsole->printf(L"%d: %s", static_cast<int>(i), record->name.c_str());
        auto* entry = new PropertyClass(record->name, 0, record);
        // Sorted by name: before the first greater one.
        BasicLink* before = nullptr;
        // With B and D present, C stops at D and goes before it. A name equal to one already there
        // goes after it, and one with nothing greater is appended.
        for (BasicLink* link = classes->firstChild; link; link = link->next)
            if (static_cast<Property*>(link)->name > record->name) {
                before = link;
                break;
            }
        if (before)
            classes->insertChildBefore(entry, before);
        else
            classes->appendChild(entry);
    }
    showTree(classes);
}

PropertyWidget* ContextEditor::makeGUI(Property* property) {
    // Rows are drawn in the application's minimal theme; a bare engine shows none.
    if (!GLOBAL || !GLOBAL->themeMinimal) return nullptr;
    // The records are compared by address, so a class derived from a listed one does not match and
    // falls through to the plain row at the end.
    const RuntimeClass* kind = property->getRuntimeClass();
    PropertyWidget* widget = nullptr;
    bool bChildren = false;
    if (kind == &PropertyContainer::classRecord) {
        widget = new PropertyWidgetContainer(property);
        bChildren = true;
    } else if (kind == &PropertyRPCBase::classRecord) {
        widget = new PropertyWidgetRPC(property);
        bChildren = true;
    } else if (kind == &PropertyClass::classRecord) {
        widget = new PropertyWidgetClass(property);
        bChildren = true;
    } else if (kind == &PropertyBool::classRecord) {
        widget = new PropertyWidgetBool(property);
    } else if (kind == &PropertySubObject::classRecord) {
        widget = new PropertyWidgetSubObject(property);
    } else if (kind == &PropertyPointer::classRecord || kind == &PropertyReferenceBase::classRecord) {
        widget = new PropertyWidgetPointer(property);
    } else if (kind == &PropertyEnumBase::classRecord) {
        widget = new PropertyWidgetEnum(property);
    } else if (kind == &PropertyBitflag::classRecord) {
        widget = new PropertyWidgetBitflag(property);
    } else if (kind == &PropertyInt::classRecord || kind == &PropertyFloat::classRecord ||
               kind == &PropertyDouble::classRecord || kind == &PropertyUString::classRecord ||
               kind == &PropertyDWORD::classRecord || kind == &PropertyUColor::classRecord ||
               kind == &PropertySecureInt::classRecord) {
        widget = new PropertyWidgetText(property);
    } else {
        widget = new PropertyWidget(property);
    }
    // Only containers, calls and classes nest rows. The theme was checked on entry, so the
    // recursive call returns a row here rather than null.
    if (bChildren)
        for (BasicLink* link = property->firstChild; link; link = link->next)
            if (isLive(link)) widget->addChild(makeGUI(static_cast<Property*>(link)));
    return widget;
}

Vector ContextEditor::zoomedCamera(const Vector& camera, float px, float py, int notch) {
    // Halving the depth moves nearer and doubling it moves away. From -40 a notch up would give
    // -20, which the clamp holds at -25.
    const float depth =
        std::clamp(notch > 0 ? camera.z * 0.5f : camera.z * 2.0f, kEditorFarthestDepth, kEditorNearestDepth);
    // The ratio uses the clamped depth, so the point under the pointer stays put at the limits
    // too. With the camera at x 0 and depth -400 and the pointer at 100, a notch up gives depth
    // -200, f 0.5 and a new x of 100 - 0.5 * 100 = 50.
    const float f = depth / camera.z;
    return Vector(px - f * (px - camera.x), py - f * (py - camera.y), depth);
}

void ContextEditor::tickContents(double time, double delta) {
    Context::tickContents(time, delta);
    OqaInput* input = OQA->pInput;
    EditorLevel* level = EditorLevel::theLevel;
    // The order counts: isActive() establishes that level is not null before its camera is read.
    if (!isActive() || !input || !level->pCamera) return;
    Camera* camera = level->pCamera;

    // Zoom at the pointer, one notch a frame.
    const float wheel = input->pointerMotion.z;
    if (wheel != 0.0f) {
        const Vector pointer = level->pointerPos;
        // Starts from the camera's actual eye and not from editorCamera, so a camera moved by
        // other code is picked up where it is. The wheel's amount is dropped and only its sign
        // counts.
        editorCamera = zoomedCamera(camera->eye, pointer.x, pointer.y, wheel > 0.0f ? 1 : -1);
        level->setCameraPosition(editorCamera.x, editorCamera.y, editorCamera.z);
    }
    // Pan with the pointer.
    if (input->isMouseButtonPressed(kEditorPanButton)) {
        // Turns pointer motion into distance at level depth 0. Subtracting it moves the camera
        // against the pointer, so the level appears to be dragged along.
        const float s = camera->getDepthScale(0.0f);
        editorCamera = camera->eye - input->pointerMotion * s;
        level->setCameraPosition(editorCamera.x, editorCamera.y, editorCamera.z);
    }
    if (input->isKeyDown(DIK_F1)) {
        // Needed here because showClassConstructors() does not reset the position; the object keys
        // below get that from editObject().
        inspectorPosition = inspectorOrigin;
        showClassConstructors();
    }
    if (input->isKeyDown(DIK_F2)) editObject(level);
    if (input->isKeyDown(DIK_F3)) editObject(this);
    if (input->isKeyDown(DIK_F4)) bPreviewAnimation = !bPreviewAnimation;
}

void ContextEditor::renderContents() {
    Context::renderContents();
    EditorLevel* level = EditorLevel::theLevel;
    if (!isActive()) return;

    // A line from the inspector to the inspected object.
    if (auto* renderable = dynamic_cast<Renderable*>(editedObject.get())) {
        // The object's position is relative to its own context and is converted into this one.
        // Without such a context it is used as it stands.
        const Context* home = PropertyWidget::contextOf(renderable);
        const Vector at = home ? convertPointFrom(home, renderable->position.x, renderable->position.y,
                                                  renderable->position.z)
                               : renderable->position;
        Rect(inspectorPosition.x - 100.0f, inspectorPosition.y, at.x, at.y).drawLine(0xFF408080u, 0xFF80FFFFu);
    }

    // The level's ten-by-ten grid of screens, in the level's camera.
    if (!level->pCamera || !OQA->pGraphics) return;
    level->pCamera->render();
    const float w = static_cast<float>(OQA->pGraphics->logicalWidth);
    const float h = static_cast<float>(OQA->pGraphics->logicalHeight);
    // Each strip is one screen wide and its two long edges are both drawn, so five starts two
    // apart give the lines -5, -4, -3 and so on up to 4 in each direction.
    const float starts[] = {-5.0f, -3.0f, -1.0f, 1.0f, 3.0f};
    for (float k : starts) {
        Rect(-5.0f * w, (k + 1.0f) * h, 5.0f * w, k * h).drawOutline(0x20FFFFFFu);
        Rect(k * w, 5.0f * h, (k + 1.0f) * w, -5.0f * h).drawOutline(0x20FFFFFFu);
    }
    // Puts this context's own camera back, as later drawing would otherwise use the level's.
    if (pCamera) pCamera->render();
}

// Runs after the base class, when editorCamera may hold newly received values, and brings the
// level's camera in line with them.
void ContextEditor::netPostReplicate() {
    Context::netPostReplicate();
    if (isActive()) EditorLevel::theLevel->setCameraPosition(editorCamera.x, editorCamera.y, editorCamera.z);
}

bool ContextEditor::handleEvent(Event* event) {
    // The event identifies the reference by its address, so the cast to the ObjectReference base
    // is needed for the comparison. Other references, such as the picker's, leave the inspector
    // alone.
    if (event->type == EVENT_REFERENCE_CLEARED &&
        event->param1 == reinterpret_cast<intptr_t>(static_cast<ObjectReference*>(&editedObject)))
        editObject(nullptr);
    return Context::handleEvent(event);
}

bool ContextEditor::handleBubbledEvent(Event* event) {
    // Accepts senders strictly below a root. The roots themselves and edits from elsewhere do not
    // count as changes to the inspected object.
    auto from = [event](const OqaBase* root) {
        const OqaBase* sender = event->sender;
        return sender && sender != root && sender->isDescendantOf(root);
    };
    if (event->type == PropertyWidget::EVENT_VALUE_EDITED && (from(propertyRoot) || from(widgetRoot))) {
        // The class list has no inspected object, so an edit there sends nothing and only lays the
        // rows out again.
        if (OqaBase* object = editedObject.get())
            sendEvent(OQA->pPointerEventManager, EditorObject::EVENT_CHANGED, this, object);
        relayout();
    } else if (event->type == EVENT_POINTER_HELD && !(OQA->pInput && OQA->pInput->isPointerDown(0))) {
        // A drag moves from where the press was: a press that came with a
        // jump of the pointer moves nothing.
        inspectorPosition = inspectorPosition + pointerDelta;
        relayout();
    }
    return Context::handleBubbledEvent(event);
}
