#pragma once
// Objects by network UID, found as a peer's network role finds them, for the
// packets a test, a benchmark or a fuzz run reads. Header-only, so the bench
// and fuzz targets can use it without the test support sources.
#include <cstdint>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "engine/core/io/Packet.h"

class UidTable : public PacketObjectResolver {
public:
    UidTable() = default;
    UidTable(std::initializer_list<std::pair<const int32_t, OqaBase*>> entries) : objects(entries) {}

    // Under the object's own objectUID.
    void add(OqaBase* object) { objects[object->objectUID] = object; }
    void add(int32_t uid, OqaBase* object) { objects[uid] = object; }
    void clear() { objects.clear(); }

    OqaBase* findObject(int32_t uid) override {
        auto found = objects.find(uid);
        return found == objects.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<int32_t, OqaBase*> objects;
};
