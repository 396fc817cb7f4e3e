/*
 * Files a resource in two hash maps, so it can be looked up by name or by pointer. addResource
 * fills both and counts the names; find and getName read them and change nothing. A miss is an
 * ordinary result unless find is asked to make it fatal.
 */
#include "engine/core/ResourceManager.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"

OQA_IMPLEMENT_CLASS(ResourceManager, OQA_ROOT(ResourceManager), OQA_NO_FACTORY)

namespace {

// Adds a key that must not be there yet.
template <class Map>
void addUnique(Map& map, const typename Map::key_type& key, const typename Map::mapped_type& value) {
    OQA_ASSERT(map.find(key)==map.end());
    map.emplace(key, value);
}

}  // namespace

ResourceManager::ResourceManager() { OQA_LOG(L"Starting..."); }

ResourceManager::~ResourceManager() { OQA_LOG(L"Destroying %d resources.", count); }

void ResourceManager::addResource(const std::wstring& name, OqaBase* resource) {
    addUnique(byName, name, resource);
    // emplace leaves a resource's first name in place.
    byResource.emplace(resource, name);
    // Counts names, not objects: one resource added under two names raises count by 2 but has one
    // entry in byResource.
    ++count;
}

OqaBase* ResourceManager::find(std::wstring_view name, bool bReport) const {
    auto found = byName.find(name);
    if (found != byName.end()) return found->second;
    if (bReport) OQA_FATAL(L"Could not find resource '%s'.", std::wstring(name).c_str());
    return nullptr;
}

std::wstring ResourceManager::getName(const OqaBase* resource) const {
    auto found = byResource.find(resource);
    return found != byResource.end() ? found->second : std::wstring();
}
