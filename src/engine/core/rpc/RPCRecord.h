#pragma once
// A remote-call record written as one declaration in its owner's
// <Owner>RPCs.h header:
//
//   OQA_RPC(SetStateRPC, OqaBase, local_setState, 0x21ae2a05, RPC::RUNS_EVERYWHERE, int32_t);
//
// declares the record class SetStateRPC, registered under the hashed name
// "_21ae2a05" of its class ID, with a constructor from (target, arguments...)
// and its sender: SetStateRPC::send(target, arguments...) builds the record
// and calls it (call()).
// The arguments travel in order after the target, each in the wire form of
// its kind (RPCArgument.h), and are described by the same kind as one
// property with an empty name; an X* argument (X an engine object class)
// names X's record, so a received object of another class is refused.
// Executing calls Owner::Handler on the target with the arguments; a
// handler whose first parameter is a ReceivedPacket* is handed the datagram
// the call came in first (NULL for this program's own call). A received
// target must be an Owner.
//
// The ID is any 32-bit constant. OQA_RPC_NAMED derives it from the owner
// and a name instead, as hashClassName(L"RPC_<Owner>_<name>"), with the
// handler local_<name>:
//
//   OQA_RPC_NAMED(EnemyVanishRPC, Enemy, vanish, RPC::RUNS_EVERYWHERE);
//
// The class record is an inline static member: every source file including
// the declaration emits it, the linker keeps one, and it registers before
// main whether or not the program ever builds the record itself.
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/object/OqaBase.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/property/PropertyHelpers.h"
#include "engine/core/rpc/RPC.h"
#include "engine/core/rpc/RPCArgument.h"

template <class Record, class Owner, int Flags, class... Args>
class RPCRecord : public RPC {
    template <class T>
    using Stored = typename RPCArgument<T>::Stored;

    static_assert((std::is_same_v<Args, std::decay_t<Args>> && ...),
                  "remote-call arguments are declared as plain value types");
    static_assert(((!std::is_pointer_v<Args> || rpcargument::ObjectPointer<Args>) && ...),
                  "a pointer argument must point at an engine object class");

public:
    // The arguments in declaration order; their properties point here.
    std::tuple<Stored<Args>...> arguments;

    RPCRecord() : RPC(Flags) {}
    explicit(sizeof...(Args) == 0) RPCRecord(OqaBase* target_, Args... args)
        : RPC(Flags), arguments(RPCArgument<Args>::store(args)...) {
        target = target_;
    }

    // The target, then each argument in the wire form of its kind.
    void netSerialize(Packet& packet) override {
        if (!netSerializeTarget(packet)) return;
        serializeArguments(packet, std::index_sequence_for<Args...>{});
    }

    void addArgumentsTo(PropertyContainer* container) override {
        addArguments(container, std::index_sequence_for<Args...>{});
    }

    RuntimeClass* getTargetClass() const override { return &Owner::classRecord; }

    std::vector<RPCArgumentForm> getArgumentForms() const override { return {RPCArgument<Args>::form()...}; }

    // The sender: the record on the target with the arguments, called.
    static void send(Owner* target_, Args... args) {
        Record call(target_, args...);
        call.call();
    }

    // The factory of the record's class.
    static void* create() { return static_cast<void*>(static_cast<RPC*>(new Record())); }

protected:
    // fn(owner, arguments...) with the target as an Owner and each argument
    // as its declared type.
    template <class Fn>
    void callHandler(Fn fn) {
        callHandler(fn, std::index_sequence_for<Args...>{});
    }

private:
    template <size_t... I>
    void serializeArguments([[maybe_unused]] Packet& packet, std::index_sequence<I...>) {
        (RPCArgument<Args>::serialize(packet, std::get<I>(arguments)), ...);
    }

    template <size_t... I>
    void addArguments([[maybe_unused]] PropertyContainer* container, std::index_sequence<I...>) {
        (RPCArgument<Args>::describe(&std::get<I>(arguments), container), ...);
    }

    template <class Fn, size_t... I>
    void callHandler(Fn& fn, std::index_sequence<I...>) {
        fn(static_cast<Owner*>(target), RPCArgument<Args>::load(std::get<I>(arguments))...);
    }
};

// The datagram a call came in, as its handler is handed it: it converts to
// a ReceivedPacket* only, so that no handler takes it for another argument.
struct RPCReceivedArgument {
    ReceivedPacket* received;
    template <class T>
        requires std::is_same_v<T, ReceivedPacket*>
    operator T() const {
        return received;
    }
};

// The ID of the record named "RPC_<Owner>_<name>".
#define OQA_RPC_NAME_ID(Owner, name) (hashClassName(L"RPC_" #Owner "_" #name))

// One remote-call record: class name, owner class, handler (a member of the
// owner), class ID, flags (where it runs: RPC::RUNS_ON_SERVER,
// RUNS_ON_CLIENTS, RUNS_EVERYWHERE; who may make it: CALLABLE_FROM_CLIENT,
// OWNER_ONLY, PLAYERS_ONLY; how often: RPC::perSecond(n), RPC::ONCE,
// RPC::ONCE_A_PAYLOAD), then the argument types.
#define OQA_RPC(Cls, Owner, Handler, ID, Flags, ...)                                                     \
    class Cls final : public RPCRecord<Cls, Owner, (Flags)__VA_OPT__(, ) __VA_ARGS__> {                 \
    public:                                                                                              \
        using RPCRecord::RPCRecord;                                                                      \
        [[gnu::used]] static inline RuntimeClass classRecord{(ID), &RPC::classRecord, &RPCRecord::create}; \
        RuntimeClass* getRuntimeClass() const override { return &classRecord; }                         \
        const wchar_t* getHandlerName() const override { return L"" #Handler; }                         \
        void execute() override {                                                                        \
            callHandler([this](Owner* owner, auto... args) {                                             \
                if constexpr (requires { owner->Handler(RPCReceivedArgument{received}, args...); })      \
                    owner->Handler(RPCReceivedArgument{received}, args...);                              \
                else                                                                                     \
                    owner->Handler(args...);                                                             \
            });                                                                                          \
        }                                                                                                \
    }

// The same with the ID derived from the owner and the name, and the handler
// local_<name>.
#define OQA_RPC_NAMED(Cls, Owner, name, Flags, ...) \
    OQA_RPC(Cls, Owner, local_##name, OQA_RPC_NAME_ID(Owner, name), Flags __VA_OPT__(, ) __VA_ARGS__)
