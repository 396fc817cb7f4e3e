#pragma once
// The engine's index of named resources: name to object and object back to
// name. It neither creates nor deletes resources; names are never removed.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/NameHash.h"
#include "engine/core/object/RuntimeClass.h"

class OqaBase;

class ResourceManager {
    OQA_DECLARE_ROOT_CLASS();

public:
    ResourceManager();
    // The resources stay alive.
    virtual ~ResourceManager();

    // A name added twice is a fatal assertion. A resource added under a
    // second name keeps its first name in the reverse index.
    void addResource(const std::wstring& name, OqaBase* resource);
    // NULL for an unknown name, or a fatal error when bReport is set.
    OqaBase* find(std::wstring_view name, bool bReport) const;
    // The first name the resource was added under; empty when never added.
    std::wstring getName(const OqaBase* resource) const;
    // Number of names added.
    int getCount() const { return count; }
    // Every name with its resource, in no particular order.
    void forEachName(const std::function<void(const std::wstring& name, OqaBase* resource)>& visit) const {
        for (const auto& entry : byName) visit(entry.first, entry.second);
    }

private:
    // The pointer value is the hash.
    struct PointerHash {
        size_t operator()(const OqaBase* p) const noexcept { return reinterpret_cast<size_t>(p); }
    };

    std::unordered_map<std::wstring, OqaBase*, NameHash, std::equal_to<>> byName{NAME_MAP_BUCKETS};
    std::unordered_map<const OqaBase*, std::wstring, PointerHash> byResource{NAME_MAP_BUCKETS};
    int count = 0;
};
