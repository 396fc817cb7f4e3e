#pragma once
// The remote calls of the class registry as rows of a hostile battery: each
// record with its routing flags, its target class and the wire forms of its
// arguments, the faults its reader can meet, and a writer of the call as a
// hostile peer sends it, whole or with one fault. A record added to the
// registry is a row without anyone writing it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rpc/RPCArgument.h"

class NetRole;
class Packet;
class RuntimeClass;

struct RegisteredCall {
    RuntimeClass* record = nullptr;
    bool bRunsOnServer = false;
    bool bRunsOnClients = false;
    bool bCallableFromClient = false;
    // Runs once an object: a peer's repeat is malformed.
    bool bOnce = false;
    // Made at most once an object a payload: a peer's repeat in one payload
    // is malformed.
    bool bOnceAPayload = false;
    RuntimeClass* target = nullptr;
    std::vector<RPCArgumentForm> arguments;

    // The record's name, its target class and its handler.
    std::string name() const;
};

// One way a call's part can be wrong.
struct CallFault {
    enum Kind {
        // Written whole, with a text argument at its longest.
        NONE,
        // The call ends inside the part.
        TRUNCATED,
        // A number past its range (an unranged one: its kind's extreme).
        OUTOFRANGE,
        // NaN.
        NONFINITE,
        // An object of a class the part does not take.
        WRONGCLASS,
        // A UID nothing is registered under.
        UNKNOWNOBJECT,
        // A text one character past its limit.
        OVERLONG,
        // The target is another player's record.
        NOTOWNED,
    };
    Kind kind = NONE;
    // The argument, or -1 for the target.
    int argument = -1;
    // The reader or the call's rules refuse it: the sender is dropped.
    bool bBreaksRule = false;

    std::string describe() const;
};

class RegisteredCalls {
public:
    // Every registered remote-call record that a factory makes, by class index.
    static std::vector<RegisteredCall> all();
    // The faults of the call's parts: the target's, then each argument's in
    // each way its reader can fail.
    static std::vector<CallFault> faultsOf(const RegisteredCall& call);
    // Appends the call as a peer writes it (the remote-call command, the
    // class, the target's UID, the arguments) with the fault. Objects are
    // looked up in the sender's world: an argument object is NULL, one of
    // the wrong class is any registered object that is not of its class.
    // False, with nothing written, when the sender's world has no object
    // the fault needs.
    static bool write(Packet& packet, const RegisteredCall& call, uint32_t targetUID, const CallFault& fault,
                      const NetRole& sender);
    // A registered object of the sender's world of the class, 0 when none.
    static uint32_t objectOf(const NetRole& sender, const RuntimeClass* record);
    // A registered object that is not of the class, 0 when none.
    static uint32_t objectNotOf(const NetRole& sender, const RuntimeClass* record);
    // A class or call record that a test registers (read from the tests'
    // sources), not the game: its objects stand only in its own test's world.
    static bool isTestsOwn(const RuntimeClass* record);
    // The call is a test's own, or aims at a test's own class.
    static bool isTestsOwn(const RegisteredCall& call);
};
