#pragma once
// A remote-call record whose handler call is written out, for handlers that
// take their arguments in another order than the wire carries them:
//
//   OQA_RPC_CALL(BeginRPC, NavCommand, 0xf0b53558, RPC::RUNS_EVERYWHERE,
//                ([](NavCommand* c, Vector p, float a, GameObject* f) { c->local_begin(f, p, a); }),
//                Vector, float, GameObject*);
//
// The arguments travel in the order listed; the call, a lambda in
// parentheses, gets the target as an Owner and each argument as its type;
// a call whose second parameter is a ReceivedPacket* is handed the datagram
// the call came in there, as a handler of OQA_RPC is.
// OQA_RPC_CALL_NAMED takes a name instead of the ID, as OQA_RPC_NAMED does.
#include "engine/core/rpc/RPCRecord.h"

#define OQA_RPC_CALL(Cls, Owner, ID, Flags, Call, ...)                                                    \
    class Cls final : public RPCRecord<Cls, Owner, (Flags)__VA_OPT__(, ) __VA_ARGS__> {                  \
    public:                                                                                               \
        using RPCRecord::RPCRecord;                                                                       \
        [[gnu::used]] static inline RuntimeClass classRecord{(ID), &RPC::classRecord, &RPCRecord::create}; \
        RuntimeClass* getRuntimeClass() const override { return &classRecord; }                          \
        void execute() override {                                                                         \
            callHandler([this](Owner* owner, auto... args) {                                              \
                auto call = Call;                                                                         \
                if constexpr (requires { call(owner, RPCReceivedArgument{received}, args...); })          \
                    call(owner, RPCReceivedArgument{received}, args...);                                  \
                else                                                                                      \
                    call(owner, args...);                                                                 \
            });                                                                                           \
        }                                                                                                 \
    }

#define OQA_RPC_CALL_NAMED(Cls, Owner, name, Flags, Call, ...) \
    OQA_RPC_CALL(Cls, Owner, OQA_RPC_NAME_ID(Owner, name), Flags, Call __VA_OPT__(, ) __VA_ARGS__)
