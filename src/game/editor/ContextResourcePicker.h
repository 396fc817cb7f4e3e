#pragma once
// The editor's resource picker screen: opened for one resource field of an
// object and pushed on the screen stack, it closes at the first click. For
// now it keeps what it was opened for and shows no tiles. Unregistered: the
// editor context owns one and never stores it.
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"

class RuntimeClass;

class ContextResourcePicker : public Context {
public:
    // Typed start of the resource names shown; empty at each opening.
    std::wstring filter;
    // The object whose field is set; it sends the edited event.
    ObjectRef<OqaBase> targetObject{this};
    // The field that receives the resource; not owned.
    OqaBase** field = nullptr;
    // The class a listed resource must derive from.
    RuntimeClass* requiredClass = nullptr;

    // Covers the screen in dark purple.
    ContextResourcePicker();
    ~ContextResourcePicker() override;

    // An empty filter, the target and field kept; a new class is kept and
    // puts the camera back over the origin. The camera depth shows one
    // world unit per pixel. The caller pushes the picker.
    void open(OqaBase* target, OqaBase** resourceField, RuntimeClass* resourceClass);
    // A pointer press closes it.
    void tickContents(double time, double delta) override;
};
