#include "engine/core/ResourceManager.h"

#include "engine/core/Logger.h"

OQA_IMPLEMENT_CLASS(ResourceManager, OQA_ROOT(ResourceManager), OQA_NO_FACTORY)

ResourceManager::ResourceManager() { OQA_LOG(L"Starting..."); }
