/*
 * Fills in the records that describe classes and links each one into a registry as it is
 * constructed. All constructors end in the one that takes a registry and a name. The parent links
 * then serve the ancestry test.
 */
#include "engine/core/object/RuntimeClass.h"

#include <cwchar>

#include "engine/core/object/RuntimeClassManager.h"

namespace {
// "_" followed by the ID as 8 lowercase hexadecimal digits.
std::wstring hashedName(uint32_t classID) {
    wchar_t buffer[16];
    // ID 0x1f gives "_0000001f": nine characters and the terminator, well within the buffer.
    swprintf(buffer, 16, L"_%08x", static_cast<unsigned>(classID));
    return buffer;
}
}  // namespace

RuntimeClass::RuntimeClass(const wchar_t* name, uint32_t classID, RuntimeClass* parent, Factory factory)
    : RuntimeClass(RuntimeClassManager::getInstance(), name, classID, parent, factory) {}

RuntimeClass::RuntimeClass(uint32_t classID, RuntimeClass* parent, Factory factory)
    : RuntimeClass(RuntimeClassManager::getInstance(), classID, parent, factory) {}

// The parent may still be unconstructed here: only its address is compared and stored, so static
// records can initialise in any order.
RuntimeClass::RuntimeClass(RuntimeClassManager* registry, const wchar_t* name, uint32_t classID,
                           RuntimeClass* parent, Factory factory)
    : name(name),
      classID(classID),
      factory(factory),
      // A root class names itself as its parent.
      parentClass(parent == this ? nullptr : parent) {
    registry->addClass(this);
}

RuntimeClass::RuntimeClass(RuntimeClassManager* registry, uint32_t classID, RuntimeClass* parent,
                           Factory factory)
    : RuntimeClass(registry, hashedName(classID).c_str(), classID, parent, factory) {}

// A class counts as derived from itself; a NULL record matches nothing.
bool RuntimeClass::isDerivedFrom(const RuntimeClass* record) const {
    for (const RuntimeClass* c = this; c; c = c->parentClass)
        if (c == record) return true;
    return false;
}

void* RuntimeClass::createObject() const { return factory ? factory() : nullptr; }
