#pragma once
// The ship game (support/ShipGame.h) for the attachments: every data-set
// picture and sound stubbed, the ship in play without its fly-in ring, and
// helpers to find objects in the layers of both peers.
#include <cstdint>

#include "support/ShipGame.h"

class OqaBase;

class AttachmentGame : public ShipGame {
public:
    AttachmentGame();

    // The controller's layer on that role.
    static OqaBase* layer(NetRole* role, int32_t which);
    // The live children of a layer.
    static int liveChildren(const OqaBase* container);
    // The first live child of the layer that is a T; NULL when none.
    template <class T>
    static T* first(NetRole* role, int32_t which) {
        for (BasicLink* l = layer(role, which)->firstChild; l; l = l->next)
            if (T* t = dynamic_cast<T*>(static_cast<OqaBase*>(l)); t && isLive(l)) return t;
        return nullptr;
    }
    // The owner's missile stock, on the server (the client follows).
    void giveMissiles(int32_t n);
    // One press of the owner's missile button, as the owner's machine sends it.
    void pressMissile();
    // An object of the class registered under the name, made by its ID.
    static OqaBase* makeByName(const wchar_t* className);
};
