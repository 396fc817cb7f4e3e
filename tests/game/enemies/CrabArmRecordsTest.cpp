// The crab arms' remote-call records: IDs under the hash of
// "RPC_<class>_" + the sender's name, run on the server and the clients, and
// their arguments in wire order (a construct call's place first).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/rpc/RPC.h"
#include "game/enemies/CrabSegment5RPCs.h"
#include "game/enemies/CrabTentacle5LaunchA.h"
#include "game/enemies/CrabTentacle5RPCs.h"

namespace {

// One letter per argument: B bool, I int, F float, D double, V 2-D vector, P player record.
std::string crabArgumentKinds(const PropertyContainer& arguments) {
    std::string kinds;
    // Letters are added in the order the children are linked, so the first letter stands for the
    // first argument that addArgumentsTo() appended.
    for (const BasicLink* link = arguments.firstChild; link; link = link->next) {
        const auto* p = static_cast<const Property*>(link);
        // Whatever matches no branch, a pointer to another class or a container without exactly
        // two children included, becomes '?'. No expected string holds a '?', so an unforeseen
        // kind fails its row instead of being skipped.
        if (dynamic_cast<const PropertyBool*>(p)) kinds += 'B';
        else if (dynamic_cast<const PropertyInt*>(p)) kinds += 'I';
        else if (dynamic_cast<const PropertyFloat*>(p)) kinds += 'F';
        else if (dynamic_cast<const PropertyDouble*>(p)) kinds += 'D';
        else if (const auto* ptr = dynamic_cast<const PropertyPointer*>(p))
            kinds += ptr->pointerClass == &PlayerInfo::classRecord ? 'P' : '?';
        else if (dynamic_cast<const PropertyContainer*>(p) && p->getChildCount() == 2) kinds += 'V';
        else kinds += '?';
    }
    return kinds;
}

}  // namespace

// The IDs are written out as literals, not computed from the names here, so a renamed class or a
// changed hash shows up as a failing row.
TEST(CrabArmRecords, IdsTargetsAndArguments) {
    struct Case {
        RuntimeClass* record;
        uint32_t id;
        RuntimeClass* target;
        const char* kinds;
    };
    // The letters follow the parameters of send(). For example, send(arm, 0.5f, 0.0, 3, 1) for a
    // launch gives "FDII": swing speed, delay, number of throws, cargo type. The state-change
    // record has no arguments, so its string is empty.
    const Case cases[] = {
        {&CrabSegment5ConstructRPC::classRecord, 0x776fd4c8u, &CrabSegment5::classRecord, "VFFB"},
        {&CrabSegment5MetalConstructRPC::classRecord, 0xd698d67bu, &CrabSegment5Metal::classRecord, "VFFB"},
        {&CrabSegment5LaunchConstructRPC::classRecord, 0x2e5557a3u, &CrabSegment5Launch::classRecord, "VFFB"},
        {&CrabSegment5SetAngleRPC::classRecord, 0xc8a638b6u, &CrabSegment5::classRecord, "FDF"},
        {&CrabSegment5LaunchSetCargoTypeRPC::classRecord, 0xac02f6d8u, &CrabSegment5Launch::classRecord, "I"},
        {&CrabSegment5LaunchSetTargetPlayerRPC::classRecord, 0x11101d7eu, &CrabSegment5Launch::classRecord, "P"},
        {&CrabSegment5LaunchLaunchCargoRPC::classRecord, 0xeb5aaea5u, &CrabSegment5Launch::classRecord, "VF"},
        {&CrabSegment5LaunchSetLaunchNowRPC::classRecord, 0xbad6dd19u, &CrabSegment5Launch::classRecord, "B"},
        {&CrabTentacle5ConstructRPC::classRecord, 0x0b6e1665u, &CrabTentacle5::classRecord, "VFI"},
        {&CrabTentacle5LaunchConstructRPC::classRecord, 0x07b79b00u, &CrabTentacle5Launch::classRecord, "VFI"},
        {&CrabTentacle5SetPoseRPC::classRecord, 0x35076803u, &CrabTentacle5::classRecord, "FFFFF"},
        {&CrabTentacle5LaunchLaunchRPC::classRecord, 0x3c9dca56u, &CrabTentacle5Launch::classRecord, "FDII"},
        {&CrabTentacle5LaunchOnStateChangeRPC::classRecord, 0x932df5bfu, &CrabTentacle5Launch::classRecord, ""},
    };
    // Declared ahead of the loop so that it outlives every call object, each of which is freed at
    // the end of its own pass.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.record->name));
        EXPECT_EQ(c.record->classID, c.id) << std::hex << c.id;
        // The cast is unchecked, so each row has to name an RPC class. If nothing is created, the
        // ASSERT below ends the whole test and the later rows do not run.
        std::unique_ptr<RPC> call(static_cast<RPC*>(c.record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), c.target);
        // A new container for each row keeps the letters of one record out of the next. Being
        // declared after the call, it is also destroyed before it.
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        EXPECT_EQ(crabArgumentKinds(arguments), c.kinds);
    }
    // The links' kinds are made by their factories; the abstract link is not.
    EXPECT_EQ(CrabSegment5::classRecord.factory, nullptr);
    EXPECT_NE(CrabSegment5Metal::classRecord.factory, nullptr);
    EXPECT_NE(CrabSegment5Launch::classRecord.factory, nullptr);
    // The three checks walk up one level at a time. The pose record targets CrabTentacle5, while
    // the arm tests send it to a CrabTentacle5LaunchA, two levels further down this chain.
    EXPECT_EQ(CrabTentacle5LaunchA::classRecord.parentClass, &CrabTentacle5Launch::classRecord);
    EXPECT_EQ(CrabTentacle5Launch::classRecord.parentClass, &CrabTentacle5::classRecord);
    EXPECT_EQ(CrabTentacle5::classRecord.parentClass, &EnemyGroup::classRecord);
}
