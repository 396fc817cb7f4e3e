#include "engine/core/PointerEventManager.h"

OQA_IMPLEMENT_CLASS(PointerEventManager, OQA_PARENT(OqaBase), OQA_NO_FACTORY)

void PointerEventManager::update(Context*) {}
