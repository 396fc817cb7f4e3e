#include "engine/core/object/RuntimeClassManager.h"

#include "engine/core/object/RuntimeClass.h"

namespace {
// Character codes over the common length; on a tie the shorter name sorts first.
int compareNames(const std::wstring& a, const std::wstring& b) {
    size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}
}  // namespace

RuntimeClassManager* RuntimeClassManager::getInstance() {
    // Built by the first record that registers, during static initialisation.
    static RuntimeClassManager instance;
    return &instance;
}

void RuntimeClassManager::addClass(RuntimeClass* record) {
    record->nextClass = firstClass;
    firstClass = record;
}

RuntimeClass* RuntimeClassManager::findClass(uint32_t classID) const {
    for (RuntimeClass* c = firstClass; c; c = c->nextClass)
        if (c->classID == classID) return c;
    return nullptr;
}

void RuntimeClassManager::buildClassArray() {
    if (!classArray.empty()) return;

    for (RuntimeClass* c = firstClass; c; c = c->nextClass) classArray.push_back(c);

    // Selection sort by name; meeting an equal name on the way marks the registry bad.
    const size_t count = classArray.size();
    for (size_t i = 0; i + 1 < count; ++i) {
        size_t smallest = i;
        for (size_t j = i + 1; j < count; ++j) {
            int order = compareNames(classArray[j]->name, classArray[smallest]->name);
            if (order == 0) bBadClasses = true;
            if (order < 0) smallest = j;
        }
        RuntimeClass* swap = classArray[i];
        classArray[i] = classArray[smallest];
        classArray[smallest] = swap;
    }

    for (size_t i = 0; i < count; ++i) classArray[i]->index = static_cast<int32_t>(i);
}
