/*
 * Moves another object's pointer field to and from packets and text. Both kinds of input are
 * checked by accepts and stored through the virtual setPointer, so a subclass can change how a
 * pointer is stored by overriding that one method. Text is tried as a resource name first, then as
 * a hexadecimal address that must belong to a known object.
 */
#include "engine/core/property/PropertyPointer.h"

#include <cstdint>
#include <cwchar>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyPointer, 0x342cd926, OQA_PARENT(Property), OQA_NO_FACTORY)

namespace {
// Below this a number is never taken for an address.
constexpr unsigned long kLowestAddress = 0x10000;
}  // namespace

PropertyPointer::PropertyPointer(const std::wstring& name, int32_t flags, OqaBase** pData, RuntimeClass* pointerClass)
    : Property(name, flags), pData(pData), pointerClass(pointerClass) {}

void PropertyPointer::netSerializeProperty(Packet& packet) {
    // The packet works on a local copy, so the owner's field changes only through setPointer,
    // after the class check.
    OqaBase* pointer = *pData;
    if (flags & PROPERTY_RAW_POINTER)
        packet.doPointer(&pointer);
    else if (flags & PROPERTY_RESOURCE)
        packet.doResourcePointer2(&pointer);
    else
        packet.doPointer2(&pointer);
    // Whatever the bytes name must be of the field's class.
    if (!packet.bWriting && !accepts(pointer)) {
        packet.setError(L"Pointer to an object of the wrong class.");
        pointer = nullptr;
    }
    // Reached on writing as well as reading, so an override must cope with the current target
    // being set again.
    setPointer(pointer);
}

std::wstring PropertyPointer::getValueString() {
    OqaBase* pointer = *pData;
    if (!pointer) return L"NULL";
    if (OQA && OQA->pResourceManager) {
        std::wstring resourceName = OQA->pResourceManager->getName(pointer);
        if (!resourceName.empty()) return resourceName;
    }
    // Padded to at least eight digits, so 0x12abcd shows as 0012abcd, a form setValueString parses
    // back as hexadecimal.
    return formatString(L"%08lx", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(pointer)));
}

void PropertyPointer::setValueString(const std::wstring& text) {
    if (OQA && OQA->pResourceManager) {
        if (OqaBase* resource = OQA->pResourceManager->find(text, false)) {
            // A name match of the wrong class ends here; the text is not tried as an address
            // afterwards.
            if (accepts(resource)) setPointer(resource);
            return;
        }
    }
    unsigned long address;
    if (swscanf(text.c_str(), L"%lx", &address) != 1) return;
    if (address == 0) {
        setPointer(nullptr);
        return;
    }
    if (address < kLowestAddress) return;
    // Only an object that is there: a number is never taken as an address blindly.
    OqaBase* object = findByAddress(address);
    if (object && accepts(object)) setPointer(object);
}

std::wstring PropertyPointer::toString() {
    OqaBase* pointer = *pData;
    if (!pointer) return formatString(L"%s:NULL", name.c_str());
    return formatString(L"%s:%s%d", name.c_str(), pointer->getRuntimeClass()->name.c_str(), pointer->objectUID);
}

void PropertyPointer::setPointer(OqaBase* pointer) { *pData = pointer; }

bool PropertyPointer::accepts(OqaBase* object) const {
    // The null tests come first so that getRuntimeClass is not called on a null object.
    return !object || !pointerClass || object->getRuntimeClass()->isDerivedFrom(pointerClass);
}

OqaBase* PropertyPointer::findByAddress(unsigned long address) {
    if (!OQA) return nullptr;
    for (BasicLink* link = OQA->allObjectsList.firstChild; link; link = link->next) {
        // The cast is unchecked, so whatever is linked into allObjectsList must be an OwnerLink.
        OqaBase* owner = static_cast<OwnerLink*>(link)->owner;
        if (reinterpret_cast<uintptr_t>(owner) == address) return owner;
    }
    if (OQA->pResourceManager) {
        // The reverse index is keyed by the pointer value; nothing is read through it.
        OqaBase* candidate = reinterpret_cast<OqaBase*>(static_cast<uintptr_t>(address));
        if (!OQA->pResourceManager->getName(candidate).empty()) return candidate;
    }
    return nullptr;
}
