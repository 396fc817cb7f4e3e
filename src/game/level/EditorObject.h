#pragma once
// Base of every object a level holds: a renderable with an editor identity
// and two protection flags. In the game (no level being edited) it draws
// only its own skin and hands out no editor UIDs.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"

class Skin;

class EditorObject : public Renderable {
    OQA_DECLARE_CLASS();

public:
    // Marker picture while editing for objects without a skin; not owned.
    Skin* editorSkin = nullptr;
    // The level list new objects of this class go into while editing.
    ObjectRef<OqaBase> pHomeList{this};
    // Next object of the selection chain; never serialised.
    ObjectRef<EditorObject> pNextSelected{this};
    bool bUndeletable = false;
    bool bUnduplicatable = false;
    // Identity within the level; -1: none.
    int32_t editorObjectUID = -1;

    // While editing the UID comes from the editor's counter, else -1.
    EditorObject();
    ~EditorObject() override;

    // A level is being edited: the edited level has its editor context.
    static bool isEditing();

    void render() override;
    void netPostReplicate() override;
    // After Renderable's: "editorObjectUID" (read-only), "bUndeletable",
    // "bUnduplicatable" and the "construct" call.
    void addPropertiesTo(PropertyContainer* container) override;

    // Event 9 to itself, then the referrer notice.
    virtual void notify();
    // Reruns the transform update; subclasses rebuild derived data.
    virtual void onEdited();
    virtual void moveBy(float dx, float dy, float dz);
    virtual void setRotation(float rx, float ry, float rz);
    virtual void setScale(float sx, float sy, float sz);
    using Renderable::setScale;

    // After a level file was read: why the object makes its level malformed,
    // or an empty text. Values the game can live with may be clamped here
    // (with a log line).
    virtual std::wstring checkLoaded();

    // Handlers of the records in EditorObjectRPCs.h; construct refuses a
    // peer's call without a level being edited.
    void local_construct();

    // Drawing aids in world coordinates of the current render pass (colours
    // packed; an end colour of 0 is the start colour). Circles and crosses
    // are the skins "editor_circle:0" and "editor_x:0".
    static void drawArrow(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to);
    static void drawCircle(uint32_t color, const Vector& centre, float radius);
    static void drawCross(uint32_t color, const Vector& at);
    static void drawLine(uint32_t colorA, uint32_t colorB, const Vector& from, const Vector& to);
};
