#pragma once
// A named resource of the data set (a skin, a texture, a sound) as the class
// the caller knows it to be. A peer without a resource service (a bare
// engine) has none and gets NULL; with one, a missing name is fatal.
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"

template <class T>
T* findDataSetResource(const wchar_t* name) {
    return OQA->pResourceManager ? static_cast<T*>(OQA->pResourceManager->find(name, true)) : nullptr;
}
