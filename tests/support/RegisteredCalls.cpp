/*
 * Turns the remote-call records of the class registry into test rows and writes each as bytes,
 * whole or with one fault. A row is filled from a throwaway instance of its record; faultsOf
 * derives the possible faults from the row's argument forms, and write encodes the row with one of
 * them, leaving each argument to writeArgument. Objects named in a call are searched in the
 * sender's object map, and a missing one makes write return false. Apart from this path,
 * isTestsOwn compares records with names and class IDs scanned once from the test sources.
 */
#include "support/RegisteredCalls.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "engine/core/io/Packet.h"
#include "engine/core/object/RuntimeClass.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RPC.h"
#include "engine/net/NetRole.h"
#include "platform/WideText.h"

std::string RegisteredCall::name() const {
    // The record's own name is a hash of its handler's; the handler tells a reader what the row is.
    const std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
    std::string handler = call ? wideToUtf8(call->getHandlerName()) : "";
    return wideToUtf8(record->name) + " (" + (target ? wideToUtf8(target->name) + "::" : "") + handler + ")";
}

std::string CallFault::describe() const {
    // Indexed by CallFault::Kind, so the texts must stay in the order of the enumerators. Argument
    // 2 with OVERLONG gives "argument 2 overlong"; a target fault starts with "target".
    static const char* const kinds[] = {"whole",        "truncated",      "out of range", "non-finite",
                                        "wrong class",  "unknown object", "overlong",     "not owned"};
    const std::string part = argument < 0 ? "target" : "argument " + std::to_string(argument);
    return kind == NONE ? "whole" : part + " " + kinds[kind];
}

std::vector<RegisteredCall> RegisteredCalls::all() {
    RuntimeClassManager* registry = RuntimeClassManager::getInstance();
    // The engine numbers the classes when it starts; a test may come first.
    registry->buildClassArray();
    std::vector<RegisteredCall> calls;
    for (RuntimeClass* record : registry->classArray) {
        if (!record->factory || record == &RPC::classRecord || !record->isDerivedFrom(&RPC::classRecord)) continue;
        // The flags, target class and argument forms are asked of an instance, not the record, so
        // one is made, copied from and deleted on each pass.
        std::unique_ptr<RPC> made(static_cast<RPC*>(record->createObject()));
        RegisteredCall call;
        call.record = record;
        call.bRunsOnServer = made->bRunsOnServer;
        call.bRunsOnClients = made->bRunsOnClients;
        call.bCallableFromClient = made->bCallableFromClient;
        call.bOnce = made->bOnce;
        call.bOnceAPayload = made->bOnceAPayload;
        call.target = made->getTargetClass();
        call.arguments = made->getArgumentForms();
        calls.push_back(std::move(call));
    }
    return calls;
}

std::vector<CallFault> RegisteredCalls::faultsOf(const RegisteredCall& call) {
    // The last field is bBreaksRule, and for the target it is true throughout. Neither the whole
    // call nor NOTOWNED is listed, so a caller that wants those builds the CallFault itself.
    std::vector<CallFault> faults = {
        {CallFault::TRUNCATED, -1, true},
        {CallFault::WRONGCLASS, -1, true},
        {CallFault::UNKNOWNOBJECT, -1, true},
    };
    for (int i = 0; i < static_cast<int>(call.arguments.size()); ++i) {
        const RPCArgumentForm& form = call.arguments[i];
        // A bit rides in a byte of earlier bits: no end of the call falls inside it.
        if (form.wire != RPCArgumentForm::BIT && form.wire != RPCArgumentForm::OWN)
            faults.push_back({CallFault::TRUNCATED, i, true});
        switch (form.wire) {
            case RPCArgumentForm::SIGNED:
            case RPCArgumentForm::UNSIGNED:
                // An unranged number gets a row too, but with bBreaksRule false: there is no range
                // to break, so its kind's extreme counts as legal.
                faults.push_back({CallFault::OUTOFRANGE, i, form.bRanged});
                break;
            // Halves have no code for what is not finite: the reader refuses it.
            case RPCArgumentForm::HALF:
            case RPCArgumentForm::HALFDOUBLE:
                faults.push_back({CallFault::OUTOFRANGE, i, form.bRanged});
                faults.push_back({CallFault::NONFINITE, i, true});
                break;
            case RPCArgumentForm::FULLFLOAT:
                faults.push_back({CallFault::OUTOFRANGE, i, form.bRanged});
                // A full float can carry NaN on the wire, so only the check of a range turns it
                // away; without a range it passes.
                faults.push_back({CallFault::NONFINITE, i, form.bRanged});
                break;
            case RPCArgumentForm::HALFVECTOR: faults.push_back({CallFault::NONFINITE, i, true}); break;
            case RPCArgumentForm::OBJECT:
                faults.push_back({CallFault::WRONGCLASS, i, true});
                faults.push_back({CallFault::UNKNOWNOBJECT, i, true});
                break;
            case RPCArgumentForm::TEXT: faults.push_back({CallFault::OVERLONG, i, true}); break;
            default: break;
        }
    }
    return faults;
}

uint32_t RegisteredCalls::objectOf(const NetRole& sender, const RuntimeClass* record) {
    // 0 stands for nothing found yet, and the lowest matching UID wins, so the choice does not
    // hang on the order of the map.
    uint32_t found = 0;
    for (const auto& [uid, object] : sender.objectMap)
        if (object->getRuntimeClass()->isDerivedFrom(record) && (!found || static_cast<uint32_t>(uid) < found))
            found = static_cast<uint32_t>(uid);
    return found;
}

uint32_t RegisteredCalls::objectNotOf(const NetRole& sender, const RuntimeClass* record) {
    // Objects of derived classes count as of the class. For a base that everything in the world
    // derives from, the answer is 0, and write then gives up the WRONGCLASS fault.
    uint32_t found = 0;
    for (const auto& [uid, object] : sender.objectMap)
        if (!object->getRuntimeClass()->isDerivedFrom(record) && (!found || static_cast<uint32_t>(uid) < found))
            found = static_cast<uint32_t>(uid);
    return found;
}

namespace {

// The names and class IDs that the tests' sources register.
struct TestsOwnRecords {
    std::set<std::wstring> names;
    std::set<uint32_t> ids;

    // Reads the sources line by line, so a macro and the name or ID it registers must share a line
    // to be found. The patterns are anchored at the line's start, which keeps out lines that begin
    // with a comment sign or mention a macro further in.
    TestsOwnRecords() {
        const std::regex named(R"re(^\s*OQA_IMPLEMENT_CLASS(?:_ID)?\((\w+),)re");
        const std::regex hashedName(R"re(^\s*OQA_IMPLEMENT_HASHED_CLASS\(\w+,\s*hashClassName\(L"(\w+)"\))re");
        const std::regex literalID(R"re(^\s*(?:OQA_RPC\w*|OQA_IMPLEMENT_\w+)\(.*?(0x[0-9a-fA-F]{8}))re");
        for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(OQA_SOURCE_DIR) + "/tests")) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
            std::ifstream in(entry.path());
            std::smatch match;
            for (std::string line; std::getline(in, line);) {
                if (line.find("OQA_") == std::string::npos) continue;
                if (std::regex_search(line, match, named)) names.insert(utf8ToWide(match[1].str()));
                if (std::regex_search(line, match, hashedName))
                    ids.insert(hashClassName(utf8ToWide(match[1].str()).c_str()));
                if (std::regex_search(line, match, literalID))
                    ids.insert(static_cast<uint32_t>(std::stoul(match[1].str(), nullptr, 16)));
            }
        }
    }
};

// An unregistered UID, far below the top of the range.
constexpr uint32_t kUnknownUID = 0x3FFFFF00u;
// A half's code for a value past its largest, NaN among them, which the
// writer never makes (it clamps) but a hostile one can.
uint8_t kNonFiniteHalf[2] = {0xFF, 0x7F};

// One argument in its wire form: the valid value (0, false, NULL, a text at
// its longest), or the fault's.
bool writeArgument(Packet& out, const RPCArgumentForm& form, CallFault::Kind fault, const NetRole& sender) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    switch (form.wire) {
        case RPCArgumentForm::BIT: {
            bool value = false;
            out.doBool(&value);
            return true;
        }
        case RPCArgumentForm::SIGNED: {
            // 0 unless the range leaves it out, then the lower end: 3 to 9 gives 3.
            int32_t value = form.bRanged && (form.min > 0 || form.max < 0) ? static_cast<int32_t>(form.min) : 0;
            if (fault == CallFault::OUTOFRANGE) {
                // One past the upper end, so 0 to 9 gives 10. With the upper end at the type's
                // largest value, adding 1 would overflow, so the value goes one below the lower
                // end instead.
                if (!form.bRanged)
                    value = std::numeric_limits<int32_t>::min();
                else if (form.max < std::numeric_limits<int32_t>::max())
                    value = static_cast<int32_t>(form.max) + 1;
                else
                    value = static_cast<int32_t>(form.min) - 1;
            }
            out.doInt(&value);
            return true;
        }
        case RPCArgumentForm::UNSIGNED: {
            uint32_t value = fault == CallFault::OUTOFRANGE ? std::numeric_limits<uint32_t>::max() : 0;
            out.doUInt(&value);
            return true;
        }
        case RPCArgumentForm::RAW32: {
            uint8_t bytes[4] = {};
            out.doBytes(bytes, 4);
            return true;
        }
        case RPCArgumentForm::HALF:
        case RPCArgumentForm::HALFDOUBLE:
        case RPCArgumentForm::FULLFLOAT: {
            const bool bHalf = form.wire != RPCArgumentForm::FULLFLOAT;
            // A half's largest finite value.
            const float largest = bHalf ? 65504.0f : std::numeric_limits<float>::max();
            float value = form.bRanged && (form.min > 0 || form.max < 0) ? static_cast<float>(form.min) : 0.0f;
            if (fault == CallFault::NONFINITE) value = nan;
            if (fault == CallFault::OUTOFRANGE) {
                // Doubling leaves room for the coarse steps of a half: for an upper end of 4096,
                // 4097 would round back to 4096, while 8193 lands near 8192, clearly outside. An
                // upper end of 40000 would give 80001, more than a half holds, so 65504 is sent;
                // with no room above the upper end the lowest finite value is used.
                if (!form.bRanged)
                    value = -largest;
                else if (form.max + 1.0 <= largest)
                    value = static_cast<float>(form.max * 2.0 + 1.0 <= largest ? form.max * 2.0 + 1.0 : largest);
                else
                    value = -largest;
            }
            if (bHalf && fault == CallFault::NONFINITE) {
                out.doBytes(kNonFiniteHalf, 2);
            } else if (form.wire == RPCArgumentForm::HALF) {
                out.doHalf(&value);
            } else if (form.wire == RPCArgumentForm::HALFDOUBLE) {
                double wide = value;
                out.doHalfDouble(&wide);
            } else {
                out.doFloat(&value);
            }
            return true;
        }
        case RPCArgumentForm::HALFVECTOR: {
            float xyz[3] = {0, 0, 0};
            if (fault == CallFault::NONFINITE) {
                out.doBytes(kNonFiniteHalf, 2);
                out.doBytes(kNonFiniteHalf, 2);
            } else {
                out.doHalfVector2(xyz);
            }
            return true;
        }
        case RPCArgumentForm::OBJECT: {
            uint32_t uid = 0;
            if (fault == CallFault::WRONGCLASS) uid = RegisteredCalls::objectNotOf(sender, form.objectClass);
            if (fault == CallFault::UNKNOWNOBJECT) uid = kUnknownUID;
            // UID 0 would read as a plain NULL, a valid argument, so without an object of another
            // class there is no fault to write.
            if (fault == CallFault::WRONGCLASS && uid == 0) return false;
            out.doUInt(&uid);
            return true;
        }
        case RPCArgumentForm::TEXT: {
            // With a limit of 16 the valid text is 16 characters and the overlong one 17, so a
            // whole call also tries the limit itself.
            std::wstring text(static_cast<size_t>(form.maxLength + (fault == CallFault::OVERLONG ? 1 : 0)), L'W');
            out.doUString(&text);
            return true;
        }
        case RPCArgumentForm::OWN: return false;
    }
    return false;
}

}  // namespace

bool RegisteredCalls::write(Packet& packet, const RegisteredCall& call, uint32_t targetUID, const CallFault& fault,
                            const NetRole& sender) {
    const bool bOwnForm = std::any_of(call.arguments.begin(), call.arguments.end(), [](const RPCArgumentForm& form) {
        return form.wire == RPCArgumentForm::OWN;
    });
    // A truncated call is written apart and copied up to its end, into an
    // empty packet (so that its bits are read as written); the others go
    // straight on, after what the packet holds.
    const bool bTruncated = fault.kind == CallFault::TRUNCATED;
    if (bTruncated && packet.usedLength() > 0) return false;
    Packet scratch(PACKET_NETWORK, 1024);
    Packet& out = bTruncated ? scratch : packet;
    uint8_t code = static_cast<uint8_t>(RoleCommand::RPC);
    RuntimeClass* record = call.record;
    uint32_t uid = targetUID;
    if (fault.argument < 0 && fault.kind == CallFault::WRONGCLASS) uid = objectNotOf(sender, call.target);
    if (fault.argument < 0 && fault.kind == CallFault::UNKNOWNOBJECT) uid = kUnknownUID;
    // Catches a targetUID of 0 as well as a sender's world with no object for the wrong-class
    // target.
    if (uid == 0) return false;
    // A record with an argument of its own wire form is written whole by
    // its own writer.
    std::unique_ptr<RPC> made;
    if (fault.kind == CallFault::NONE && bOwnForm) {
        made.reset(static_cast<RPC*>(call.record->createObject()));
        made->target = sender.lookupObject(static_cast<int32_t>(uid));
        if (!made->target) return false;
    } else if (fault.argument >= 0 && bOwnForm) {
        return false;
    }
    // Asked before the first byte: writeArgument would notice the missing object only with the
    // command, class and target already in the packet.
    if (fault.argument >= 0 && fault.kind == CallFault::WRONGCLASS &&
        objectNotOf(sender, call.arguments[fault.argument].objectClass) == 0)
        return false;
    out.doBits(&code, 2);
    out.doClassID(&record);
    // Length at which a truncated call ends, -1 until that point is reached. For the target it is
    // taken right after the class ID; for argument 1 it is taken once argument 0 is written,
    // before any of argument 1.
    int32_t cut = -1;
    if (made) {
        made->netSerialize(out);
        return true;
    }
    if (fault.argument < 0 && bTruncated) cut = out.usedLength();
    if (cut < 0) out.doUInt(&uid);
    // The reader stops at a faulty target: nothing follows it.
    const bool bArguments = cut < 0 && !(fault.argument < 0 && fault.kind != CallFault::NONE &&
                                          fault.kind != CallFault::NOTOWNED);
    // A NOTOWNED call gets its arguments as a whole one does, since only the ownership of its
    // target is wrong.
    for (int i = 0; bArguments && i < static_cast<int>(call.arguments.size()); ++i) {
        const bool bFaulty = i == fault.argument;
        if (bFaulty && bTruncated) {
            cut = out.usedLength();
            break;
        }
        if (!writeArgument(out, call.arguments[i], bFaulty ? fault.kind : CallFault::NONE, sender)) return false;
    }
    if (bTruncated) {
        // The fault named an argument the call does not have, so no end was found; packet is still
        // untouched.
        if (cut < 0) return false;
        if (cut > 0) packet.doBytes(scratch.buffer, cut);
    }
    return true;
}

bool RegisteredCalls::isTestsOwn(const RuntimeClass* record) {
    // Built at the first question and kept, so the test sources are read once a process. Names and
    // IDs are both compared, as a class registered under a hashed name is listed by ID only.
    static const TestsOwnRecords own;
    return record && (own.names.count(record->name) > 0 || own.ids.count(record->classID) > 0);
}

bool RegisteredCalls::isTestsOwn(const RegisteredCall& call) { return isTestsOwn(call.record) || isTestsOwn(call.target); }
