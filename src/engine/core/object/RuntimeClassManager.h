#pragma once
// The class registry: every class record, and once all are known, a dense
// index in name order.
#include <cstdint>
#include <vector>

class RuntimeClass;

class RuntimeClassManager {
public:
    bool bBadClasses = false;
    std::vector<RuntimeClass*> classArray;
    RuntimeClass* firstClass = nullptr;

    static RuntimeClassManager* getInstance();

    void addClass(RuntimeClass* record);
    RuntimeClass* findClass(uint32_t classID) const;
    // Sorts the records by name and numbers them; runs once.
    void buildClassArray();
};
