/*
 * Each object remembers the tally it was charged to, so release lowers that one even when another
 * is open by then.
 */
#include "engine/core/object/ObjectTally.h"

#include "engine/core/Oqa.h"
#include "engine/core/object/OqaBase.h"

ObjectTally* ObjectTally::open = nullptr;

ObjectTally::~ObjectTally() {
    if (open == this) open = nullptr;
    // With live at 0 no object points here, and the walk over all objects is skipped.
    if (live <= 0 || !OQA) return;
    // Objects that outlive the tally must not reach it when they go.
    for (BasicLink* link = OQA->allObjectsList.firstChild; link; link = link->next) {
        OqaBase* object = static_cast<OwnerLink*>(link)->owner;
        if (object->tally == this) object->tally = nullptr;
    }
}

void ObjectTally::charge(OqaBase* object) {
    object->tally = open;
    if (!open) return;
    ++open->live;
    ++open->made;
}

void ObjectTally::release(OqaBase* object) {
    if (object->tally) --object->tally->live;
    object->tally = nullptr;
}
