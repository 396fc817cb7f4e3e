// The editing half of editor objects, in a level being edited: keys and
// drags sent to the focused object, the selection chain, duplication with
// the chain, reordering between the layers, the referrer notices, the
// marker hit test and the resource picker; and in the game, where nothing
// of that edits.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/PointerEventManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/object/Event.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyReferenceBase.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Skin.h"
#include "engine/gfx/Texture.h"
#include "game/editor/ContextEditor.h"
#include "game/editor/ContextResourcePicker.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/level/SceneryObject.h"
#include "menu/ContextManager.h"
#include "support/EditWorld.h"
#include "support/SessionInput.h"
#include "support/ShipPictures.h"
#include "support/ShipRig.h"
#include "support/TestLevel.h"

// An editor object with a link that copies keep (flag 0x100), noting the
// events it hears.
class LinkingEditorObject : public A99Object {
    OQA_DECLARE_CLASS();

public:
    // Before the link, which may still report to its holder as it goes.
    std::vector<int> heard;
    ObjectRef<EditorObject> link{this};

    bool handleEvent(Event* event) override {
        heard.push_back(event->type);
        return A99Object::handleEvent(event);
    }
    void addPropertiesTo(PropertyContainer* container) override {
        A99Object::addPropertiesTo(container);
        container->appendChild(new PropertyReference<EditorObject>(L"link", Property::PROPERTY_RAW_POINTER, &link));
    }
    bool heardNotice() const {
        for (int type : heard)
            if (type == EVENT_REFERRER_NOTICE) return true;
        return false;
    }
};

OQA_IMPLEMENT_CLASS_ID(LinkingEditorObject, 0x5eed77a1, OQA_PARENT(A99Object), OQA_LINK_FACTORY(LinkingEditorObject))

namespace {

// The chain behind an object, as the objects' UIDs.
std::vector<int32_t> chainOf(const EditorObject* object) {
    std::vector<int32_t> uids;
    for (EditorObject* link = object->pNextSelected.get(); link; link = link->pNextSelected.get())
        uids.push_back(link->editorObjectUID);
    return uids;
}

// The list's children as editor UIDs.
std::vector<int32_t> uidsIn(const OqaBase* list) {
    std::vector<int32_t> uids;
    for (BasicLink* link = list->firstChild; link; link = link->next)
        uids.push_back(static_cast<EditorObject*>(link)->editorObjectUID);
    return uids;
}

}  // namespace

TEST(EditorObjectEditing, CtrlFCyclesTheFlipsAndCtrlGSnapsToTheGrid) {
    EditWorld world;
    EditorObject* object = world.place<LinkingEditorObject>(0, 0);
    // Three flips come back round; a scale of (-2, 0) stays.
    const struct {
        Vector before, after;
    } flips[] = {
        {{1, 1, 1}, {-1, 1, 1}},
        {{-1, 1, 1}, {1, -1, 1}},
        {{1, -1, 1}, {1, 1, 1}},
        {{-2, 0, 1}, {-2, 0, 1}},
    };
    for (const auto& f : flips) {
        object->scale = f.before;
        EXPECT_TRUE(world.key(object, {DIK_F, DIK_LCONTROL}, 2));
        EXPECT_EQ(object->scale, f.after) << f.before.x << " " << f.before.y;
    }
    // Plain F is not the flip.
    object->scale = Vector(1, 1, 1);
    world.key(object, {DIK_F});
    EXPECT_EQ(object->scale, Vector(1, 1, 1));

    // Step 16: to the nearest multiple, truncating after adding 8.
    const struct {
        Vector before, after;
    } snaps[] = {
        {{7, 9, 0}, {0, 16, 0}},
        {{-9, 0, 0}, {0, 0, 0}},
        {{8, -8, 0}, {16, 0, 0}},
        {{24, -25, 0}, {32, -16, 0}},
    };
    for (const auto& s : snaps) {
        object->position = s.before;
        EXPECT_TRUE(world.key(object, {DIK_G, DIK_LCONTROL}, 2));
        EXPECT_EQ(object->position, s.after) << s.before.x << " " << s.before.y;
    }
}

TEST(EditorObjectEditing, DragMovesTurnsAndScales) {
    EditWorld world;
    LinkingEditorObject* object = world.place<LinkingEditorObject>(0, 0);
    LinkingEditorObject* chained = world.place<LinkingEditorObject>(100, 50);
    object->pNextSelected.set(chained);

    // The press's own frame moves nothing, even when the pointer jumped to it.
    TouchPoint* press = world.input->addPointer();
    press->down = press->held = true;
    EXPECT_TRUE(world.drag(object, {-300, 40, 0}, {10, 10, 0}));
    EXPECT_EQ(object->position, Vector(0, 0, 0));
    press->down = false;

    // A move truncates the pointer's movement towards zero, for the chain too.
    EXPECT_TRUE(world.drag(object, {10, 10, 0}, {10.9f, 8.3f, 0}));
    EXPECT_EQ(object->position, Vector(0, -1, 0));
    EXPECT_EQ(chained->position, Vector(100, 49, 0));

    // R turns about the position; the angle wraps into [0, 2 pi).
    const struct {
        float before;
        Vector from, to;
        float after;
    } turns[] = {
        {0.0f, {10, -1, 0}, {0, 9, 0}, 1.5707964f},
        {6.0f, {10, -1, 0}, {0, 9, 0}, 1.2876109f},
        {0.0f, {0, 9, 0}, {10, -1, 0}, 4.712389f},
    };
    for (const auto& t : turns) {
        object->rotation = Vector(0.25f, 0.5f, t.before);
        EXPECT_TRUE(world.drag(object, t.from, t.to, {DIK_R}));
        EXPECT_NEAR(object->rotation.z, t.after, 1e-5f) << t.before;
        EXPECT_EQ(object->rotation.x, 0.0f);
        EXPECT_EQ(object->rotation.y, 0.0f);
    }
    // R with a modifier is no turn (Ctrl+R is a move).
    object->rotation = Vector();
    world.drag(object, {0, 0, 0}, {0, 0, 0}, {DIK_R, DIK_LCONTROL}, 2);
    EXPECT_EQ(object->rotation.z, 0.0f);

    // S scales by the pointer's ratio in the object's own frame, per modifier.
    object->position = Vector(0, 0, 0);
    object->rotation = Vector();
    const struct {
        int modifiers;
        Vector before, from, to, after;
    } scales[] = {
        {0, {1, 1, 1}, {10, 10, 0}, {20, 15, 0}, {1.75f, 1.75f, 1}},
        {1, {1, 1, 1}, {10, 10, 0}, {20, 15, 0}, {2, 1.5f, 1}},
        {3, {1, 1, 1}, {10, 10, 0}, {20, 15, 0}, {1.75f, 1, 1}},  // along x: x only
        {3, {1, 1, 1}, {10, 10, 0}, {15, 20, 0}, {1, 1.75f, 1}},
        {4, {1, 1, 1}, {10, 10, 0}, {20, 15, 0}, {1.75f, 1.75f, 1}},
        {2, {3, 2, 5}, {10, 10, 0}, {20, 15, 0}, {1, 1, 1}},  // Ctrl resets
        {0, {0.02f, -0.02f, 1}, {10, 10, 0}, {1, 1, 0}, {0.01f, -0.01f, 1}},
        {1, {1, 1, 1}, {10, 10, 0}, {0, 10, 0}, {-0.01f, 1, 1}},  // exact 0
    };
    for (const auto& s : scales) {
        object->scale = s.before;
        object->updateVisuals();
        const std::vector<int> keys =
            s.modifiers == 2 ? std::vector<int>{DIK_S, DIK_LCONTROL} : std::vector<int>{DIK_S};
        EXPECT_TRUE(world.drag(object, s.from, s.to, keys, s.modifiers));
        EXPECT_NEAR(object->scale.x, s.after.x, 1e-5f) << s.modifiers << " " << s.to.x;
        EXPECT_NEAR(object->scale.y, s.after.y, 1e-5f) << s.modifiers << " " << s.to.x;
        EXPECT_EQ(object->scale.z, s.after.z);
    }
}

TEST(EditorObjectEditing, FocusRemembersAndCtrlZUndoesTheMove) {
    EditWorld world;
    LinkingEditorObject* object = world.place<LinkingEditorObject>(5, 5);
    LinkingEditorObject* other = world.place<LinkingEditorObject>(50, 5);
    object->pNextSelected.set(other);
    world.pointerEvents.setFocus(object);
    EXPECT_EQ(world.editing->editor()->editedObject.get(), object);
    EXPECT_EQ(world.editing->editor()->rememberedPosition, Vector(5, 5, 0));
    EXPECT_EQ(object->pNextSelected.get(), nullptr);  // gaining the focus clears the chain

    world.drag(object, {0, 0, 0}, {10, 3, 0});
    EXPECT_EQ(object->position, Vector(15, 8, 0));
    EXPECT_TRUE(world.key(object, {DIK_Z, DIK_LCONTROL}, 2));
    EXPECT_EQ(object->position, Vector(5, 5, 0));

    // Losing the focus to nothing is consumed; to another object it is not.
    Event lost;
    lost.type = EVENT_FOCUS_LOST;
    EXPECT_TRUE(object->handleEvent(&lost));
    lost.param1 = reinterpret_cast<intptr_t>(other);
    EXPECT_FALSE(object->handleEvent(&lost));
}

TEST(EditorObjectEditing, FrameStepDeleteAndNudge) {
    EditWorld world;
    A99Object* object = world.place<A99Object>(0, 0);
    const struct {
        const wchar_t* before;
        int key;
        const wchar_t* after;
    } steps[] = {
        {L"editor_icons:5", DIK_2, L"editor_icons:6"},
        {L"editor_icons:5", DIK_1, L"editor_icons:4"},
        {L"editor_icons:26", DIK_2, L"editor_icons:26"},  // the texture's last frame
        {L"editor_icons:0", DIK_1, L"editor_icons:0"},
    };
    for (const auto& s : steps) {
        object->pSkin = world.skin(s.before);
        ASSERT_NE(object->pSkin, nullptr) << s.before;
        EXPECT_TRUE(world.key(object, {s.key})) << s.before;
        EXPECT_EQ(object->pSkin, world.skin(s.after)) << s.before;
    }
    // An owned skin, or none, is left alone and the key goes on.
    object->pSkin = world.skin(L"editor_icons:5");
    object->bOwnsSkin = true;
    EXPECT_FALSE(world.key(object, {DIK_2}));
    EXPECT_EQ(object->pSkin, world.skin(L"editor_icons:5"));
    object->bOwnsSkin = false;
    object->pSkin = nullptr;
    EXPECT_FALSE(world.key(object, {DIK_2}));
    EXPECT_EQ(object->pSkin, nullptr);
    // With Ctrl it is no frame step.
    object->pSkin = world.skin(L"editor_icons:5");
    world.key(object, {DIK_2, DIK_LCONTROL}, 2);
    EXPECT_EQ(object->pSkin, world.skin(L"editor_icons:5"));

    // The arrows nudge by one unit.
    object->position = Vector();
    const struct {
        int key;
        Vector after;
    } nudges[] = {{DIK_UP, {0, 1, 0}}, {DIK_RIGHT, {1, 1, 0}}, {DIK_DOWN, {1, 0, 0}}, {DIK_LEFT, {0, 0, 0}}};
    for (const auto& n : nudges) {
        world.key(object, {n.key});
        EXPECT_EQ(object->position, n.after) << n.key;
    }

    // Delete: consumed either way, refused by bUndeletable.
    object->bUndeletable = true;
    EXPECT_TRUE(world.key(object, {DIK_DELETE}));
    EXPECT_FALSE(object->bDestroyRequested);
    object->bUndeletable = false;
    EXPECT_TRUE(world.key(object, {DIK_DELETE}));
    EXPECT_TRUE(object->bDestroyRequested);
}

TEST(EditorObjectEditing, RadiusKeySetsThePointerDistance) {
    EditWorld world;
    EditorObject* object = world.place<LinkingEditorObject>(10, 20);
    world.layer(EditorLevel::LAYER_FRONT)->pointerPos = Vector(40, 60, 0);
    float radius = 0.0f;
    const struct {
        std::vector<int> keys;
        int modifiers;
        int type;
        bool bSet;
    } cases[] = {
        {{DIK_E}, 0, EVENT_KEY, true},
        {{DIK_E, DIK_LSHIFT}, 1, EVENT_KEY, false},
        {{DIK_W}, 0, EVENT_KEY, false},
        {{DIK_E}, 0, EVENT_POINTER_HELD, false},
    };
    for (const auto& c : cases) {
        radius = 7.0f;
        world.hold(c.keys, c.modifiers);
        Event event;
        event.type = c.type;
        EXPECT_EQ(object->setRadiusFromPointer(&event, &radius), c.bSet);
        EXPECT_EQ(radius, c.bSet ? 50.0f : 7.0f);
    }
}

TEST(EditorObjectEditing, RightButtonMotionBuildsTheSelectionChain) {
    EditWorld world;
    LinkingEditorObject* a = world.place<LinkingEditorObject>(0, 0);
    LinkingEditorObject* b = world.place<LinkingEditorObject>(50, 0);
    LinkingEditorObject* c = world.place<LinkingEditorObject>(100, 0);
    LinkingEditorObject* d = world.place<LinkingEditorObject>(150, 0);
    a->editorObjectUID = 1, b->editorObjectUID = 2, c->editorObjectUID = 3, d->editorObjectUID = 4;
    SceneryObject* bare = new SceneryObject();

    // Each newcomer goes right behind the focused object; the unconsumed
    // default follows.
    EXPECT_FALSE(world.rightMotion(a, b, false));
    EXPECT_FALSE(world.rightMotion(a, c, false));
    EXPECT_FALSE(world.rightMotion(a, d, false));
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{4, 3, 2}));
    // Over a chained object or the focused one: nothing, not consumed.
    EXPECT_FALSE(world.rightMotion(a, c, false));
    EXPECT_FALSE(world.rightMotion(a, a, false));
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{4, 3, 2}));
    // Without the right button no chain grows.
    world.pointerEvents.hoverObject.set(bare);
    EXPECT_FALSE(world.send(a, EVENT_POINTER_MOVED));
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{4, 3, 2}));
    // Left Shift unchains, consumed; an unchained object goes on.
    EXPECT_TRUE(world.rightMotion(a, c, true));
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{4, 2}));
    EXPECT_FALSE(world.rightMotion(a, c, true));

    // A deleted member leaves the chain.
    delete d;
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{2}));
    delete bare;
}

TEST(EditorObjectEditing, CtrlVCopiesTheObjectAndItsChain) {
    EditWorld world;
    Console console;
    OQA->pConsole = &console;
    LinkingEditorObject* target = world.place<LinkingEditorObject>(500, 500, EditorLevel::LAYER_REAR);
    LinkingEditorObject* a = world.place<LinkingEditorObject>(0, 0);
    LinkingEditorObject* b = world.place<LinkingEditorObject>(50, 0);
    LinkingEditorObject* c = world.place<LinkingEditorObject>(100, 0);
    a->editorObjectUID = 1, b->editorObjectUID = 2, c->editorObjectUID = 3, target->editorObjectUID = 9;
    a->link.set(target);
    b->link.set(target);
    c->bUnduplicatable = true;
    a->runtime_addSpawnedObject(2, target);
    world.pointerEvents.setFocus(a);
    a->pNextSelected.set(b);
    b->pNextSelected.set(c);
    world.level()->editor->nextEditorObjectUID = 100;

    EXPECT_TRUE(world.key(a, {DIK_V, DIK_LCONTROL}, 2));
    OQA->pConsole = nullptr;

    // Each copy right after its original, the bUnduplicatable one not copied;
    // the copies are roots with fresh UIDs (the constructor of each read
    // object draws one first).
    ContextParallaxLayer* front = world.layer(EditorLevel::LAYER_FRONT);
    EXPECT_EQ(uidsIn(front), (std::vector<int32_t>{1, 101, 2, 103, 3}));
    auto* copyA = static_cast<LinkingEditorObject*>(a->next);
    auto* copyB = static_cast<LinkingEditorObject*>(b->next);
    EXPECT_EQ(copyA->position, Vector(10, -10, 0));
    EXPECT_EQ(copyB->position, Vector(60, -10, 0));
    EXPECT_EQ(copyA->getRuntimeClass(), &LinkingEditorObject::classRecord);
    // The first copy has the focus and heads the copies' chain.
    EXPECT_EQ(world.pointerEvents.focusObject.get(), copyA);
    EXPECT_EQ(world.level()->editor->editedObject.get(), copyA);
    EXPECT_EQ(chainOf(copyA), (std::vector<int32_t>{103}));
    // Links of flag 0x100 keep their targets; records start empty.
    EXPECT_EQ(copyA->link.get(), target);
    EXPECT_EQ(copyB->link.get(), target);
    EXPECT_EQ(uidsIn(world.layer(EditorLevel::LAYER_REAR)), (std::vector<int32_t>{9}));
    EXPECT_EQ(a->spawnedObjects.getChildCount(), 3u);
    EXPECT_EQ(copyA->spawnedObjects.getChildCount(), 0u);
    // The originals' chain is untouched.
    EXPECT_EQ(chainOf(a), (std::vector<int32_t>{2, 3}));
    // Three timings per copy, on the console and in the log.
    const std::string log = world.rig.user.logged.logText();
    for (const char* line : {"> Saving time=", "> Creation time=", "> Loading time="})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    const wchar_t* const timings[] = {L"Saving time=", L"Creation time=", L"Loading time="};
    // The inspector prints its own five lines when the copy gains the focus.
    std::vector<std::wstring> copyLines;
    for (const std::wstring& line : console.lines)
        if (line.find(L" ms") == std::wstring::npos && line.rfind(L"Now editing ", 0) != 0) copyLines.push_back(line);
    ASSERT_EQ(copyLines.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(copyLines[i].rfind(timings[i % 3], 0), 0u) << i;

    // An unduplicatable focused object copies nothing.
    c->pNextSelected.set(nullptr);
    EXPECT_TRUE(world.key(c, {DIK_V, DIK_LCONTROL}, 2));
    EXPECT_EQ(front->getChildCount(), 5u);
}

TEST(EditorObjectEditing, ReorderingWithinAndBetweenLayers) {
    EditWorld world;
    struct Case {
        const char* what;
        bool bAfter;
        int layer;        // of the moved object
        int index;        // its place there
        int targetIndex;  // in the front layer; -1: none, -2: in another list
        std::vector<int32_t> rear, front, frontParallax, rearParallax;
    };
    // Each case starts from: rear parallax {1}, rear {2, 3}, front {4, 5, 6}, front parallax {7}.
    const Case cases[] = {
        {"last of front, to the front parallax's end", true, 2, 2, -1, {2, 3}, {4, 5}, {7, 6}, {1}},
        {"last of front parallax: nothing", true, 3, 0, -1, {2, 3}, {4, 5, 6}, {7}, {1}},
        {"first of front, to its end", true, 2, 0, -1, {2, 3}, {5, 6, 4}, {7}, {1}},
        {"after an object of its list", true, 2, 0, 1, {2, 3}, {5, 4, 6}, {7}, {1}},
        {"after an object of another list: nothing", true, 2, 0, -2, {2, 3}, {4, 5, 6}, {7}, {1}},
        {"first of rear, to the rear parallax's start", false, 1, 0, -1, {3}, {4, 5, 6}, {7}, {2, 1}},
        {"first of rear parallax: nothing", false, 0, 0, -1, {2, 3}, {4, 5, 6}, {7}, {1}},
        {"last of front, to its start", false, 2, 2, -1, {2, 3}, {6, 4, 5}, {7}, {1}},
        {"before an object of its list", false, 2, 2, 1, {2, 3}, {4, 6, 5}, {7}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditingScope editing;
        const std::vector<std::vector<int32_t>> start = {{1}, {2, 3}, {4, 5, 6}, {7}};
        std::vector<std::vector<EditorObject*>> objects(4);
        for (int l = 0; l < 4; ++l)
            for (int32_t uid : start[l]) {
                EditorObject* object = new A99Object();
                object->editorObjectUID = uid;
                editing.level->layers[l]->appendChild(object);
                objects[l].push_back(object);
            }
        EditorObject* moved = objects[c.layer][c.index];
        EditorObject* target = c.targetIndex >= 0    ? objects[2][c.targetIndex]
                               : c.targetIndex == -2 ? objects[1][0]
                                                     : nullptr;
        if (c.bAfter)
            moved->moveProxyAfter(target);
        else
            moved->moveProxyBefore(target);
        EXPECT_EQ(uidsIn(editing.level->layers[0].get()), c.rearParallax);
        EXPECT_EQ(uidsIn(editing.level->layers[1].get()), c.rear);
        EXPECT_EQ(uidsIn(editing.level->layers[2].get()), c.front);
        EXPECT_EQ(uidsIn(editing.level->layers[3].get()), c.frontParallax);
    }
    // Right Shift with the period key takes the object to the end.
    EditorObject* first = world.place<A99Object>(0, 0);
    EditorObject* second = world.place<A99Object>(0, 0);
    world.key(first, {DIK_PERIOD, DIK_RSHIFT});
    EXPECT_EQ(world.layer(EditorLevel::LAYER_FRONT)->firstChild, second);
}

TEST(EditorObjectEditing, AMovedObjectsReferrersHearIt) {
    EditWorld world;
    LinkingEditorObject* moved = world.place<LinkingEditorObject>(0, 0);
    LinkingEditorObject* holder = world.place<LinkingEditorObject>(50, 0);
    LinkingEditorObject* outer = world.place<LinkingEditorObject>(100, 0);
    LinkingEditorObject* bystander = world.place<LinkingEditorObject>(150, 0);
    holder->link.set(moved);
    outer->link.set(holder);
    world.drag(moved, {0, 0, 0}, {3, 4, 0});
    EXPECT_EQ(moved->position, Vector(3, 4, 0));
    // The mover hears its own edit, then the change.
    ASSERT_GE(moved->heard.size(), 3u);
    EXPECT_EQ(moved->heard[1], EditorObject::EVENT_EDITED);
    EXPECT_EQ(moved->heard[2], EditorObject::EVENT_CHANGED);
    EXPECT_TRUE(holder->heardNotice());
    EXPECT_TRUE(outer->heardNotice());
    EXPECT_FALSE(bystander->heardNotice());

    // A link round to itself ends the notices.
    moved->link.set(moved);
    moved->heard.clear();
    world.drag(moved, {0, 0, 0}, {1, 0, 0});
    EXPECT_TRUE(moved->heardNotice());
    EXPECT_LT(moved->heard.size(), 10u);
}

TEST(EditorObjectEditing, MarkersAreHitWhileEditing) {
    EditWorld world;
    Context* front = world.layer(EditorLevel::LAYER_FRONT);
    A99Object* marked = world.place<A99Object>(0, 0);
    EditorObject* bare = world.place<EditorObject>(0, 0);
    front->pointerPos = Vector(5, -5, 0);
    // The 16 x 16 marker of "editor_icons:0" around the position.
    EXPECT_TRUE(marked->isUnderPointer());
    EXPECT_EQ(marked->pSkin, nullptr);
    EXPECT_TRUE(marked->bHasInvXform);
    EXPECT_FALSE(bare->isUnderPointer());
    front->pointerPos = Vector(12, 0, 0);
    EXPECT_FALSE(marked->isUnderPointer());
    // A new object while editing takes the editor's next UID.
    const int32_t next = world.level()->editor->nextEditorObjectUID;
    A99Object fresh;
    EXPECT_EQ(fresh.editorObjectUID, next);
    EXPECT_EQ(world.level()->editor->nextEditorObjectUID, next + 1);
}

TEST(EditorObjectEditing, CtrlBPushesThePickerThatClosesAtTheFirstClick) {
    EditWorld world;
    A99Object* object = world.place<A99Object>(0, 0);
    ContextResourcePicker* picker = world.level()->editor->picker.get();
    ASSERT_NE(picker, nullptr);
    picker->filter = L"ed";
    EXPECT_TRUE(world.key(object, {DIK_B, DIK_LCONTROL}, 2));
    EXPECT_EQ(picker->targetObject.get(), object);
    EXPECT_EQ(picker->field, reinterpret_cast<OqaBase**>(&object->pSkin));
    EXPECT_EQ(picker->requiredClass, &Skin::classRecord);
    EXPECT_TRUE(picker->filter.empty());
    EXPECT_EQ(world.stack->getActive(), picker);
    // No click, no close; the first press closes it.
    picker->tickContents(0.0, 0.0);
    EXPECT_FALSE(picker->bCloseRequested);
    TouchPoint* press = world.input->addPointer();
    press->down = true;
    picker->tickContents(0.0, 0.0);
    EXPECT_TRUE(picker->bCloseRequested);

    // An owned skin offers no field: the key goes on.
    object->bOwnsSkin = true;
    picker->targetObject.set(nullptr);
    EXPECT_FALSE(world.key(object, {DIK_B, DIK_LCONTROL}, 2));
    EXPECT_EQ(picker->targetObject.get(), nullptr);
    object->bOwnsSkin = false;
}

// In the game nothing is edited: no UIDs, no marker hit, and keys and drags
// on a picked scenery object change nothing.
TEST(EditorObjectInGame, EditsNothing) {
    EditWorld world(false);
    ASSERT_FALSE(EditorObject::isEditing());
    EditorLevel level;
    level.local_buildLevelStructure();
    Context* front = level.layers[EditorLevel::LAYER_FRONT].get();
    A99Object* skinless = new A99Object();
    front->appendChild(skinless);
    EXPECT_EQ(skinless->editorObjectUID, -1);
    skinless->bHasInvXform = true;
    skinless->updateVisuals();
    front->pointerPos = Vector(0, 0, 0);
    EXPECT_FALSE(skinless->isUnderPointer());

    SceneryObject* scenery = new SceneryObject();
    scenery->pSkin = world.skin(L"editor_icons:5");
    scenery->bHasInvXform = true;
    scenery->position = Vector(100, 0, 0);
    scenery->updateVisuals();
    front->appendChild(scenery);
    front->pointerPos = Vector(105, 5, 0);
    ASSERT_TRUE(scenery->isUnderPointer());

    world.pointerEvents.setFocus(scenery);
    EXPECT_EQ(level.editor->editedObject.get(), nullptr);
    const struct {
        int type;
        std::vector<int> keys;
        int modifiers;
    } edits[] = {
        {EVENT_POINTER_HELD, {}, 0},
        {EVENT_POINTER_HELD, {DIK_R}, 0},
        {EVENT_POINTER_HELD, {DIK_S}, 0},
        {EVENT_KEY, {DIK_DELETE}, 0},
        {EVENT_KEY, {DIK_V, DIK_LCONTROL}, 2},
        {EVENT_KEY, {DIK_F, DIK_LCONTROL}, 2},
        {EVENT_KEY, {DIK_G, DIK_LCONTROL}, 2},
        {EVENT_KEY, {DIK_2}, 0},
        {EVENT_KEY, {DIK_UP}, 0},
        {EVENT_KEY, {DIK_PERIOD, DIK_RSHIFT}, 0},
    };
    for (const auto& e : edits) {
        front->prevPointerPos = Vector(105, 5, 0);
        front->pointerPos = Vector(131, 27, 0);
        std::memset(world.input->keyState, 0, sizeof world.input->keyState);
        world.hold(e.keys, e.modifiers);
        EXPECT_FALSE(world.send(scenery, e.type)) << e.type;
        EXPECT_EQ(scenery->position, Vector(100, 0, 0));
        EXPECT_EQ(scenery->scale, Vector(1, 1, 1));
        EXPECT_EQ(scenery->rotation, Vector());
        EXPECT_EQ(scenery->pSkin, world.skin(L"editor_icons:5"));
        EXPECT_FALSE(scenery->bDestroyRequested);
        EXPECT_EQ(front->lastChild, scenery);
        EXPECT_EQ(front->getChildCount(), 2u);
    }
}
