#pragma once
// The kinds of remote-call arguments. A kind fixes an argument's wire form
// and its description together, so what a record says it carries is what
// travels:
//
//   bool            one bit                          PropertyBool
//   int32_t         signed varint                    PropertyInt
//   uint32_t        unsigned varint                  PropertyInt
//   DWORDValue      4 raw bytes                      PropertyDWORD
//   float, double   half float                       PropertyFloat / PropertyDouble, flags 4
//   FullFloat       4 raw bytes                      PropertyFloat, flags 0
//   a Vector        x and y as halves, z 0           container "x", "y", flags 4
//   C*              UID, checked against C           PropertyPointer with C's record
//   WideString<N>   UTF-8, at most N characters      PropertyUString
//
// Any other type carries its own wire form (a netSerialize(Packet&) member);
// describing it is the fatal "Unsupported.", sending and reading it is not.
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/property/PropertyHelpers.h"

namespace rpcargument {

template <class T>
concept ObjectPointer =
    std::is_pointer_v<T> && std::is_base_of_v<OqaBase, std::remove_cv_t<std::remove_pointer_t<T>>>;

// Three packed floats x, y, z.
template <class T>
concept Vector3 = requires(T& v) {
    { v.x } -> std::same_as<float&>;
    { v.y } -> std::same_as<float&>;
    { v.z } -> std::same_as<float&>;
} && sizeof(T) == 3 * sizeof(float);

template <class T>
concept SelfSerialized = requires(T& v, Packet& packet) { v.netSerialize(packet); };

template <class T>
struct IsWideString : std::false_type {};
template <int32_t N>
struct IsWideString<WideString<N>> : std::true_type {};

template <class T>
inline constexpr bool isSupported =
    std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, uint32_t> ||
    std::is_same_v<T, DWORDValue> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, FullFloat> || IsWideString<T>::value || Vector3<T> || ObjectPointer<T> || SelfSerialized<T>;

}  // namespace rpcargument

template <class T>
struct RPCArgument {
    static_assert(rpcargument::isSupported<T>, "no wire form for this remote-call argument type");

    // Object arguments are kept as OqaBase*, the field type the pointer
    // property views.
    using Stored = std::conditional_t<rpcargument::ObjectPointer<T>, OqaBase*, T>;

    static void serialize(Packet& packet, Stored& value) {
        if constexpr (std::is_same_v<T, bool>) {
            packet.doBool(&value);
        } else if constexpr (std::is_same_v<T, int32_t>) {
            packet.doInt(&value);
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            packet.doUInt(&value);
        } else if constexpr (std::is_same_v<T, DWORDValue>) {
            packet.doBytes(&value.value, sizeof(uint32_t));
        } else if constexpr (std::is_same_v<T, float>) {
            packet.doHalf(&value);
        } else if constexpr (std::is_same_v<T, double>) {
            packet.doHalfDouble(&value);
        } else if constexpr (std::is_same_v<T, FullFloat>) {
            packet.doFloat(&value.value);
        } else if constexpr (rpcargument::IsWideString<T>::value) {
            static_assert(T::maxLength * 3 < Packet::BUFFERSIZE, "the longest text must fit a packet string");
            if (packet.bWriting) {
                // The sender keeps what its peers read: the text ends at a
                // NUL and at the limit.
                const size_t end = value.value.find(L'\0');
                if (end != std::wstring::npos) value.value.resize(end);
                if (value.value.size() > static_cast<size_t>(T::maxLength))
                    value.value.resize(static_cast<size_t>(T::maxLength));
            }
            packet.doUString(&value.value, T::maxLength);
        } else if constexpr (rpcargument::Vector3<T>) {
            packet.doHalfVector2(&value.x);
        } else if constexpr (rpcargument::ObjectPointer<T>) {
            using Pointed = std::remove_cv_t<std::remove_pointer_t<T>>;
            packet.doPointer2(&value);
            if (!packet.bWriting && value && !value->getRuntimeClass()->isDerivedFrom(&Pointed::classRecord)) {
                packet.setError(L"Pointer to an object of the wrong class.");
                value = nullptr;
            }
        } else {
            value.netSerialize(packet);
        }
    }

    static void describe(Stored* field, PropertyContainer* container) {
        if constexpr (rpcargument::ObjectPointer<T>) {
            using Pointed = std::remove_cv_t<std::remove_pointer_t<T>>;
            addPointerPropertyTo(field, &Pointed::classRecord, container, L"");
        } else {
            // Self-serialised kinds land on the generic addPropertyTo: "Unsupported.".
            addPropertyTo(field, container, L"");
        }
    }
};
