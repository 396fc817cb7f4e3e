#pragma once
// Base of every object a level holds: a renderable with an editor identity
// and two protection flags. In the game (no level being edited) it draws
// only its own skin, is picked as a plain renderable, edits nothing and
// hands out no editor UIDs. While a level is edited it shows a labelled
// marker when it has no skin and answers the editor's pointer and keys:
// focus, drag (move, turn, scale), selection chain, delete, duplicate,
// flip, snap, undo, frame step and reordering.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Vector.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"

class Camera;
class LevelEditor;
class RuntimeClass;
class Skin;
struct Event;

class EditorObject : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Editor events: an object sends EVENT_EDITED to itself after a pointer
    // or key edit and after a change of its links; notify (and the
    // inspector) send EVENT_CHANGED, which rebuilds through onEdited.
    enum EditorEvent : int { EVENT_EDITED = 8, EVENT_CHANGED = 9 };

    // Marker picture while editing for objects without a skin; not owned.
    Skin* editorSkin = nullptr;
    // The level list new objects of this class go into while editing.
    ObjectRef<OqaBase> pHomeList{this};
    // Next object of the selection chain that starts at the focused object;
    // never serialised. A deleted member leaves every chain it was in.
    ObjectRef<EditorObject> pNextSelected{this};
    bool bUndeletable = false;
    bool bUnduplicatable = false;
    // Identity within the level; -1: none.
    int32_t editorObjectUID = -1;

    // While editing the UID comes from the editor's counter, else -1.
    EditorObject();
    // Splices itself out of the selection chains that hold it.
    ~EditorObject() override;

    // A level is being edited: the edited level has its editor context.
    static bool isEditing();
    // The editor context of the edited level; NULL outside editing.
    static LevelEditor* getEditor();

    // While editing a skinless object draws its marker and its label "class
    // UID"; then the skin; the inspected object adds the measuring aid
    // (left Shift held) and the circles of its selection chain.
    void render() override;
    // While editing a skinless object is hit through its marker.
    bool isUnderPointer() override;
    // Notices always; focus, drag, motion and keys only while editing.
    bool handleEvent(Event* event) override;
    void netPostReplicate() override;
    // After Renderable's: "editorObjectUID" (read-only), "bUndeletable",
    // "bUnduplicatable" and the "construct" call.
    void addPropertiesTo(PropertyContainer* container) override;

    // Event 9 to itself, then the referrer notice to every holder of a
    // reference to it. A notice that comes back round a cycle of references
    // stops there.
    virtual void notify();
    // Reruns the transform update; subclasses rebuild derived data.
    virtual void onEdited();
    // A deep copy through the editor's object-graph packet; flag-0x100 links
    // keep their targets. The copy (not inserted anywhere) gets a fresh
    // editor UID; the console shows the three timings.
    virtual EditorObject* duplicate();
    virtual void moveBy(float dx, float dy, float dz);
    virtual void setRotation(float rx, float ry, float rz);
    virtual void setScale(float sx, float sy, float sz);
    using Renderable::setScale;
    // The resource field the picker may set and its class: pSkin as a Skin;
    // NULL when the skin is owned.
    virtual OqaBase** getEditableResource(RuntimeClass** resourceClass);

    // After a level file was read: why the object makes its level malformed,
    // or an empty text. Values the game can live with may be clamped here
    // (with a log line).
    virtual std::wstring checkLoaded();

    // Drawing order within the parent list. With a target of the same
    // parent: right after (before) it; of another list: nothing. Without:
    // the end (start) of the list, and from the end (start) of a level layer
    // on to the next layer towards the front (back).
    void moveProxyAfter(EditorObject* target);
    void moveProxyBefore(EditorObject* target);

    // A key event while E is held without modifiers sets the radius to the
    // distance from the object to the pointer: true (consumed). Only while
    // editing; the zones' and helper circles' radius key.
    bool setRadiusFromPointer(const Event* event, float* radius);
    // The editor inspects this object (while editing).
    bool isInspected() const;
    // A world box by its lowest and highest corners.
    struct DrawnBox {
        Vector low;
        Vector high;
    };
    // Appends world boxes that hold all that render draws now through the
    // camera; false when that is not known, as here. The layers' editing
    // veils are combined wherever nothing is drawn between them.
    virtual bool getDrawnBoxes(const Camera* camera, std::vector<DrawnBox>* boxes);

    // Sends the construct call; local_construct is its handler, which
    // refuses a peer's call without a level being edited.
    void construct();
    void local_construct(ReceivedPacket* from);

    // World-space drawing in the current render pass. An end colour of 0
    // means the start colour.
    // A line plus an arrowhead at its middle pointing towards `to`.
    static void drawArrow(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to);
    // "editor_circle:0" scaled to the radius and tinted.
    static void drawCircle(uint32_t color, const Vector& centre, float radius);
    // "editor_x:0" tinted.
    static void drawCross(uint32_t color, const Vector& position);
    static void drawLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to);
    // 16 dashes, the colour blended from A to B along them.
    static void drawDashedLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to);
    // The picture of that name (reported when missing) at the point, untinted.
    static void drawPicture(const wchar_t* name, const Vector& at);
    // A link's number in the tiny font, black, centred over the middle of
    // the link; and a grey note in the tiny font beside the point (+10, +10).
    static void drawLinkNumber(int number, const Vector& from, const Vector& to);
    static void drawNote(const std::wstring& text, const Vector& at);

protected:
    // render draws the skin and nothing else: a skin and no children, not
    // hidden, not inspected and, outside release mode, neither the pointer's
    // nor the focus object (their debug outlines and circles).
    bool drawsOnlyItsSkin() const;
    // The box of the skin's rectangle grown by the factor about its centre,
    // through the world transform.
    void skinRectangleBox(float grow, Vector* low, Vector* high) const;
    // A box that holds nothing, and the box grown to hold the point p of the
    // object's own space (through the world transform).
    static void emptyBox(Vector* low, Vector* high);
    void growBox(const Vector& p, Vector* low, Vector* high) const;

private:
    // Set while notify runs, so a cycle of references ends.
    bool bNotifying = false;

    // The pointer of the object's context in its world (previous, current).
    void pointerInContext(Vector* previous, Vector* current) const;
    // Runs the Renderable hit test or draw with the marker as skin.
    bool withMarker(bool bDraw);
    void drawEditorLabel();
    void drawInspectedAids();
    // Handlers while editing.
    bool handleFocusLost(Event* event);
    bool handleFocusGained(Event* event);
    bool handleDrag(Event* event);
    bool handleMotion(Event* event);
    bool handleKey(Event* event);
    void duplicateWithChain();
    void stepSkinFrame(int step);
    // The chain of this object holds the object (this one counts).
    bool chainHolds(const EditorObject* object) const;
    // The object under the pointer (or the next one under it) as another
    // editor object; NULL when none.
    EditorObject* otherUnderPointer(bool bSkipSelf) const;
};
