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
//                   (C may be only declared where it is named as
//                   OQA_RPC_OBJECT_ARGUMENT(C) declares it)
//   WideString<N>   UTF-8, at most N characters      PropertyUString
//   IntIn<A, B>     as int32_t, within [A, B]        PropertyInt
//   FloatIn<A, B>   as float (FloatIn<A, B, FullFloat> / <A, B, double>:
//                   as that kind), finite, within [A, B]
//   EnumIn<E, N>    as int32_t, an E within [0, N)   PropertyInt
//
// A ranged kind writes what it is given; a read value outside its range
// marks the packet malformed, so a peer's bad value never reaches the
// handler. A float's bounds are rounded as the value is on the wire.
//
// Any other type carries its own wire form (a netSerialize(Packet&) member);
// describing it is the fatal "Unsupported.", sending and reading it is not.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/io/Packet.h"
#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/property/PropertyHelpers.h"

// An integer within [Min, Max]; 0 by default when in range, Min otherwise.
template <int32_t Min, int32_t Max>
struct IntIn {
    static_assert(Min <= Max, "an empty integer range");
    static constexpr int32_t min = Min;
    static constexpr int32_t max = Max;
    int32_t value = Min <= 0 && 0 <= Max ? 0 : Min;

    constexpr IntIn() = default;
    constexpr IntIn(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
};

// A finite float within [Min, Max], in the wire form of Wire (float or
// double: a half; FullFloat: 4 raw bytes).
template <float Min, float Max, class Wire = float>
struct FloatIn {
    static_assert(Min <= Max, "an empty float range");
    using Value = std::conditional_t<std::is_same_v<Wire, double>, double, float>;
    static constexpr float min = Min;
    static constexpr float max = Max;
    Wire value = Min <= 0.0f && 0.0f <= Max ? 0.0f : Min;

    constexpr FloatIn() = default;
    constexpr FloatIn(Value v) : value(v) {}
    constexpr operator Value() const { return static_cast<Value>(value); }
};

// A value of the enumeration E within [0, Count), kept as its number.
template <class E, int32_t Count>
struct EnumIn {
    static_assert(std::is_enum_v<E> && Count > 0, "an enumeration with a positive count");
    static constexpr int32_t min = 0;
    static constexpr int32_t max = Count - 1;
    int32_t value = 0;

    constexpr EnumIn() = default;
    constexpr EnumIn(E v) : value(static_cast<int32_t>(v)) {}
    constexpr operator E() const { return static_cast<E>(value); }
};

namespace rpcargument {

// The integer kinds: IntIn and EnumIn.
template <class T>
struct IsIntIn : std::false_type {};
template <int32_t A, int32_t B>
struct IsIntIn<IntIn<A, B>> : std::true_type {};
template <class T>
struct IsFloatIn : std::false_type {};
template <float A, float B, class W>
struct IsFloatIn<FloatIn<A, B, W>> : std::true_type {
    static_assert(std::is_same_v<W, float> || std::is_same_v<W, double> || std::is_same_v<W, FullFloat>,
                  "a ranged float travels as a half or as raw bytes");
    using Wire = W;
};

template <class E, int32_t N>
struct IsIntIn<EnumIn<E, N>> : std::true_type {};

template <class T>
inline constexpr bool isRanged = IsIntIn<T>::value || IsFloatIn<T>::value;

// A bound as it reads back after travelling as a half (bHalf) or raw.
float roundedLikeWire(float bound, bool bHalf);

// Marks the packet malformed for a read value outside its kind's range.
void refuseOutOfRange(Packet& packet);

// An engine object class a record may name where it is only declared:
// OQA_RPC_OBJECT_ARGUMENT(C) specialises this with C's record and the
// conversions to and from OqaBase, which OQA_RPC_DEFINE_OBJECT_ARGUMENT(C)
// defines with the class. Every source seeing C's definition must see the
// declaration too (C's header includes it).
template <class C>
struct DeclaredObject : std::false_type {};

template <class T>
using Pointee = std::remove_cv_t<std::remove_pointer_t<T>>;

// The declared case is tested first: is_base_of needs the complete class.
template <class T>
concept ObjectPointer = std::is_pointer_v<T> &&
    (DeclaredObject<Pointee<T>>::value || std::is_base_of_v<OqaBase, Pointee<T>>);

// The record of the class an object argument names.
template <class C>
RuntimeClass* classRecordOf() {
    if constexpr (DeclaredObject<C>::value)
        return DeclaredObject<C>::classRecord();
    else
        return &C::classRecord;
}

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
    std::is_same_v<T, FullFloat> || IsWideString<T>::value || Vector3<T> || ObjectPointer<T> || isRanged<T> ||
    SelfSerialized<T>;

}  // namespace rpcargument

// What an argument of a kind looks like on the wire, for code that writes a
// call's arguments by hand (a test's hostile peer): the wire form, the range
// a ranged kind refuses values outside of, a text's longest length and an
// object's class.
struct RPCArgumentForm {
    enum Wire : uint8_t { BIT, SIGNED, UNSIGNED, RAW32, HALF, HALFDOUBLE, FULLFLOAT, HALFVECTOR, OBJECT, TEXT, OWN };
    Wire wire = OWN;
    bool bRanged = false;
    double min = 0;
    double max = 0;
    int32_t maxLength = 0;
    RuntimeClass* objectClass = nullptr;
};

template <class T>
struct RPCArgument {
    static_assert(rpcargument::isSupported<T>, "no wire form for this remote-call argument type");

    // Object arguments are kept as OqaBase*, the field type the pointer
    // property views.
    using Stored = std::conditional_t<rpcargument::ObjectPointer<T>, OqaBase*, T>;

    // The argument as kept, and back as its declared type.
    static Stored store(const T& value) {
        if constexpr (rpcargument::DeclaredObject<rpcargument::Pointee<T>>::value)
            return rpcargument::DeclaredObject<rpcargument::Pointee<T>>::toBase(
                const_cast<rpcargument::Pointee<T>*>(value));
        else
            return value;
    }
    static T load(const Stored& value) {
        if constexpr (rpcargument::DeclaredObject<rpcargument::Pointee<T>>::value)
            return rpcargument::DeclaredObject<rpcargument::Pointee<T>>::fromBase(value);
        else
            return static_cast<T>(value);
    }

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
        } else if constexpr (rpcargument::IsIntIn<T>::value) {
            packet.doInt(&value.value);
            if (!packet.bWriting && !packet.hasError() && (value.value < T::min || value.value > T::max)) {
                rpcargument::refuseOutOfRange(packet);
                value.value = T::min;
            }
        } else if constexpr (rpcargument::IsFloatIn<T>::value) {
            using Wire = typename rpcargument::IsFloatIn<T>::Wire;
            RPCArgument<Wire>::serialize(packet, value.value);
            if (packet.bWriting || packet.hasError()) return;
            constexpr bool bHalf = !std::is_same_v<Wire, FullFloat>;
            const float v = static_cast<float>(value.value);
            if (!std::isfinite(v) || v < rpcargument::roundedLikeWire(T::min, bHalf) ||
                v > rpcargument::roundedLikeWire(T::max, bHalf)) {
                rpcargument::refuseOutOfRange(packet);
                value.value = T::min;
            }
        } else if constexpr (rpcargument::ObjectPointer<T>) {
            packet.doPointer2(&value);
            if (!packet.bWriting && value &&
                !value->getRuntimeClass()->isDerivedFrom(rpcargument::classRecordOf<rpcargument::Pointee<T>>())) {
                packet.setError(L"Pointer to an object of the wrong class.");
                value = nullptr;
            }
        } else {
            value.netSerialize(packet);
        }
    }

    // The kind's wire form (OWN: its own netSerialize).
    static RPCArgumentForm form() {
        RPCArgumentForm f;
        if constexpr (std::is_same_v<T, bool>) {
            f.wire = RPCArgumentForm::BIT;
        } else if constexpr (std::is_same_v<T, int32_t>) {
            f.wire = RPCArgumentForm::SIGNED;
        } else if constexpr (std::is_same_v<T, uint32_t>) {
            f.wire = RPCArgumentForm::UNSIGNED;
        } else if constexpr (std::is_same_v<T, DWORDValue>) {
            f.wire = RPCArgumentForm::RAW32;
        } else if constexpr (std::is_same_v<T, float>) {
            f.wire = RPCArgumentForm::HALF;
        } else if constexpr (std::is_same_v<T, double>) {
            f.wire = RPCArgumentForm::HALFDOUBLE;
        } else if constexpr (std::is_same_v<T, FullFloat>) {
            f.wire = RPCArgumentForm::FULLFLOAT;
        } else if constexpr (rpcargument::IsWideString<T>::value) {
            f.wire = RPCArgumentForm::TEXT;
            f.maxLength = T::maxLength;
        } else if constexpr (rpcargument::Vector3<T>) {
            f.wire = RPCArgumentForm::HALFVECTOR;
        } else if constexpr (rpcargument::IsIntIn<T>::value) {
            f.wire = RPCArgumentForm::SIGNED;
            f.bRanged = true;
        } else if constexpr (rpcargument::IsFloatIn<T>::value) {
            f = RPCArgument<typename rpcargument::IsFloatIn<T>::Wire>::form();
            f.bRanged = true;
        } else if constexpr (rpcargument::ObjectPointer<T>) {
            f.wire = RPCArgumentForm::OBJECT;
            f.objectClass = rpcargument::classRecordOf<rpcargument::Pointee<T>>();
        }
        if constexpr (rpcargument::isRanged<T>) {
            f.min = T::min;
            f.max = T::max;
        }
        return f;
    }

    static void describe(Stored* field, PropertyContainer* container) {
        if constexpr (rpcargument::ObjectPointer<T>) {
            addPointerPropertyTo(field, rpcargument::classRecordOf<rpcargument::Pointee<T>>(), container, L"");
        } else if constexpr (rpcargument::IsIntIn<T>::value) {
            addPropertyTo(&field->value, container, L"");
        } else if constexpr (rpcargument::IsFloatIn<T>::value) {
            RPCArgument<typename rpcargument::IsFloatIn<T>::Wire>::describe(&field->value, container);
        } else {
            // Self-serialised kinds land on the generic addPropertyTo: "Unsupported.".
            addPropertyTo(field, container, L"");
        }
    }
};

// Declares the engine object class C as a record argument where C need not
// be complete; at namespace scope, outside any namespace.
#define OQA_RPC_OBJECT_ARGUMENT(C)                           \
    class C;                                                 \
    template <>                                              \
    struct rpcargument::DeclaredObject<C> : std::true_type { \
        static RuntimeClass* classRecord();                  \
        static OqaBase* toBase(C* object);                   \
        static C* fromBase(OqaBase* object);                 \
    }

// Defines the declaration's functions, where C is complete.
#define OQA_RPC_DEFINE_OBJECT_ARGUMENT(C)                                                   \
    RuntimeClass* rpcargument::DeclaredObject<C>::classRecord() { return &C::classRecord; } \
    OqaBase* rpcargument::DeclaredObject<C>::toBase(C* object) { return object; }           \
    C* rpcargument::DeclaredObject<C>::fromBase(OqaBase* object) { return static_cast<C*>(object); }
