#pragma once
// The game objects' resource lookup: a missing name is fatal, as for every
// picture and sound the game names; a peer without a resource service (a
// bare engine that plays a game) has none and gets NULL, and so does a
// name that is not a T.
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"

template <class T>
T* findGameResource(const wchar_t* name) {
    return OQA->pResourceManager ? dynamic_cast<T*>(OQA->pResourceManager->find(name, true)) : nullptr;
}
