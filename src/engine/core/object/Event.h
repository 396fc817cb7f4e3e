#pragma once
// The record handed to the event operations of OqaBase, and the one rule
// that delivers it.
#include <cstdint>

class OqaBase;
class PointerEventManager;

// Engine event types; GUI and game code use EVENT_USER and up.
enum EventType : int {
    EVENT_REFERENCE_CLEARED = 0,  // param1: the ObjectReference that became NULL
    EVENT_REFERRER_NOTICE = 1,    // param1: the ObjectReference; sender: its target
    EVENT_FOCUS_LOST = 2,         // param1: the new focus object (may be NULL)
    EVENT_FOCUS_GAINED = 3,
    EVENT_CLICK = 4,              // release within 2 units of the press point
    EVENT_POINTER_HELD = 5,
    EVENT_KEY = 6,                // the receiver reads the key from OqaInput
    EVENT_POINTER_MOVED = 7,
    EVENT_USER = 8,
};

struct Event {
    int type = 0;
    // The object that sent it (the manager for its own events).
    OqaBase* sender = nullptr;
    // The object it is delivered to.
    OqaBase* target = nullptr;
    // The dispatcher.
    PointerEventManager* manager = nullptr;
    // Payload words; zero unless the type says otherwise.
    intptr_t param1 = 0;
    intptr_t param2 = 0;
};

// Stores manager and target in the event, then: previews from the root down
// to the target's parent (a disabled ancestor swallows the event), the
// target's own handleEvent unless it is disabled, then bubbling from the
// parent up to the root (a disabled object stops it). Stops at the first
// handler that reports the event handled and answers whether one did.
// Nothing happens without a target.
bool dispatchEvent(PointerEventManager* manager, Event* event, OqaBase* target);

// Dispatches {type, sender, target or else sender, manager, 0, 0}.
bool sendEvent(PointerEventManager* manager, int type, OqaBase* sender, OqaBase* target);
