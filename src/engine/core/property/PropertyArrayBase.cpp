/*
 * Moves an owner's array through a packet as raw bytes. The count must already be in place when
 * reading starts, so its own property has to come earlier. Reading checks that count, then lets
 * the typed subclass allocate the elements.
 */
#include "engine/core/property/PropertyArrayBase.h"

#include "engine/core/io/Packet.h"
#include "platform/WideText.h"

OQA_IMPLEMENT_CLASS_ID(PropertyArrayBase, 0x7b02bcff, OQA_PARENT(Property), OQA_NO_FACTORY)

PropertyArrayBase::PropertyArrayBase(const std::wstring& name, int32_t flags, int32_t* pCount, int32_t elementSize)
    : Property(name, flags), pCount(pCount), elementSize(elementSize) {}

void PropertyArrayBase::netSerializeProperty(Packet& packet) {
    // Widened before multiplying: 0x20000000 elements of 8 bytes would wrap to 0 in 32 bits and
    // pass the check below.
    const int64_t bytes = static_cast<int64_t>(*pCount) * elementSize;
    if (packet.bWriting) {
        if (bytes > 0) packet.doBytes(getElements(), static_cast<int32_t>(bytes));
        return;
    }
    // The count came from the same packet: check it against what is there
    // before allocating anything.
    if (*pCount < 0 || bytes > packet.remaining()) {
        allocateElements(0);
        *pCount = 0;
        packet.setError(L"array longer than the packet");
        return;
    }
    void* elements = allocateElements(*pCount);
    if (bytes > 0) packet.doBytes(elements, static_cast<int32_t>(bytes));
}

std::wstring PropertyArrayBase::getValueString() { return formatString(L"array[%d]", *pCount); }
