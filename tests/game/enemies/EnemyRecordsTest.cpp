// Every remote-call record of the enemies describes its arguments as one
// unnamed property each, in wire order, and runs on the server and clients.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyBool.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyDouble.h"
#include "engine/core/property/PropertyFloat.h"
#include "engine/core/property/PropertyInt.h"
#include "engine/core/property/PropertyPointer.h"
#include "engine/core/rpc/RPC.h"
#include "game/collectibles/Collectible.h"
#include "game/enemies/AnchoredBarrier.h"
#include "game/enemies/AnchoredBarrierRPCs.h"
#include "game/enemies/AstronautRPCs.h"
#include "game/enemies/BarrierSegmentRPCs.h"
#include "game/enemies/Bomb.h"
#include "game/enemies/BombRPCs.h"
#include "game/enemies/BubbleShield.h"
#include "game/enemies/BubbleShieldRPCs.h"
#include "game/enemies/Chaingun.h"
#include "game/enemies/ChaingunRPCs.h"
#include "game/enemies/CornFireworkMinion.h"
#include "game/enemies/CornFireworkRPCs.h"
#include "game/enemies/CornRPCs.h"
#include "game/enemies/FoodBubbleRPCs.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDamageStage.h"
#include "game/enemies/EnemyDamageStageRPCs.h"
#include "game/enemies/EnemyRPCs.h"
#include "game/enemies/KeyGlow.h"
#include "game/enemies/KeyGlowRPCs.h"
#include "game/enemies/LedBarrier.h"
#include "game/enemies/LedBarrierRPCs.h"
#include "game/enemies/SafeboxRPCs.h"
#include "game/enemies/SphereShip5RPCs.h"
#include "game/enemies/UfoSaucerChickRPCs.h"
#include "game/enemies/UfoSaucerRPCs.h"
#include "game/enemies/UfoSaucerAlienRPCs.h"
#include "game/enemies/UfoSaucerRazizorRPCs.h"
#include "game/enemies/UfoSaucerWreckRPCs.h"
#include "game/framework/GameObject.h"
#include "support/ClassRecordRows.h"

namespace {

// One letter per argument: B bool, I int, F float (flags 4), D double
// (flags 4), V 2-D vector, G pointer to GameObject, C pointer to
// Collectible, E pointer to Enemy.
void expectDescription(const PropertyContainer& arguments, const std::string& kinds) {
    // The count comes first because the loop below follows the links without testing for null. An
    // empty kinds string demands no children and skips the loop. A failed ASSERT leaves just this
    // helper, so the calling test goes on with its next record.
    ASSERT_EQ(arguments.getChildCount(), kinds.size());
    const BasicLink* link = arguments.firstChild;
    for (char kind : kinds) {
        // The cast is unchecked and relies on the container's children being properties; the
        // dynamic casts below then test the concrete type.
        const Property* p = static_cast<const Property*>(link);
        // Moved on before the checks, so the breaks in the switch cannot skip the step.
        link = link->next;
        // Arguments are matched by position alone: the letter at an index describes the child at
        // the same index, and a name on the argument itself is an error.
        EXPECT_EQ(p->name, L"");
        switch (kind) {
            case 'B':
                EXPECT_NE(dynamic_cast<const PropertyBool*>(p), nullptr);
                EXPECT_EQ(p->flags, 0);
                break;
            case 'I':
                EXPECT_NE(dynamic_cast<const PropertyInt*>(p), nullptr);
                EXPECT_EQ(p->flags, 0);
                break;
            case 'F':
                EXPECT_NE(dynamic_cast<const PropertyFloat*>(p), nullptr);
                // Floats and doubles must carry flags 4, while bools, ints, pointers and the
                // vector's container must carry 0, so a right type with the wrong flags still
                // fails.
                EXPECT_EQ(p->flags, 4);
                break;
            case 'D':
                EXPECT_NE(dynamic_cast<const PropertyDouble*>(p), nullptr);
                EXPECT_EQ(p->flags, 4);
                break;
            // A vector is one child of the outer list with two children of its own. "GVB"
            // therefore expects three arguments, not four, and the components are checked here
            // without taking letters from the string.
            case 'V': {
                ASSERT_NE(dynamic_cast<const PropertyContainer*>(p), nullptr);
                EXPECT_EQ(p->flags, 0);
                // Both components must exist before the next lines follow the links to them, so
                // this is an ASSERT and not an EXPECT.
                ASSERT_EQ(p->getChildCount(), 2u);
                const Property* x = static_cast<const Property*>(p->firstChild);
                const Property* y = static_cast<const Property*>(x->next);
                EXPECT_NE(dynamic_cast<const PropertyFloat*>(x), nullptr);
                EXPECT_NE(dynamic_cast<const PropertyFloat*>(y), nullptr);
                // Unlike the argument itself, the components have names, and x must come before y.
                EXPECT_EQ(x->name, L"x");
                EXPECT_EQ(y->name, L"y");
                EXPECT_EQ(x->flags, 4);
                EXPECT_EQ(y->flags, 4);
                break;
            }
            case 'G':
            case 'C':
            case 'E': {
                // One property type serves the three pointer letters; they differ just in the
                // class record the pointer names, compared below.
                const PropertyPointer* pointer = dynamic_cast<const PropertyPointer*>(p);
                ASSERT_NE(pointer, nullptr);
                EXPECT_EQ(p->flags, 0);
                // Compared by the record's address, so a pointer described with a base or derived
                // class fails. A further pointer letter needs a branch here as well as a case
                // label, or it would be compared with Enemy.
                EXPECT_EQ(pointer->pointerClass,
                          kind == 'G'   ? &GameObject::classRecord
                          : kind == 'C' ? &Collectible::classRecord
                                        : &Enemy::classRecord);
                break;
            }
            default:
                // A letter without a case ends the helper with a failure that prints it, so a
                // typing slip in a table cannot pass unnoticed.
                FAIL() << kind;
        }
    }
}

}  // namespace

// Makes a call object from its class record, as opposed to naming the C++ type, and compares what
// it says about itself with a table row. Nothing is sent: the calls are created, asked for their
// description and deleted.
TEST(EnemyRecords, ArgumentsDescribedInWireOrder) {
    // A row ties a call's record to the class it must name as its target and to its argument
    // letters. The target differs from row to row here, while the BubbleShield and Chaingun tests
    // fix it in the loop.
    struct Case {
        RuntimeClass* record;
        RuntimeClass* target;
        const char* kinds;
    };
    // Letters follow the order in which the arguments are added. CornConstructRPC's "VFFFF" reads
    // as one vector followed by four floats, five children in total. Swapping two arguments of
    // different kinds fails the row; swapping two floats does not, as they look the same here.
    const Case cases[] = {
        {&EnemyConstructRPC::classRecord, &Enemy::classRecord, ""},
        {&EnemyAddCarriedRPC::classRecord, &Enemy::classRecord, "C"},
        {&EnemySetHitPointsRPC::classRecord, &Enemy::classRecord, "II"},
        {&EnemySetLeaveAtWaveEndRPC::classRecord, &Enemy::classRecord, ""},
        {&EnemyOnZeroDamageTakenRPC::classRecord, &Enemy::classRecord, "GV"},
        {&EnemyOnDamageTakenRPC::classRecord, &Enemy::classRecord, "GVB"},
        {&EnemyCreateKeyGlowRPC::classRecord, &Enemy::classRecord, ""},
        {&EnemyOnDeathRPC::classRecord, &Enemy::classRecord, "G"},
        {&EnemyVanishRPC::classRecord, &Enemy::classRecord, ""},
        {&EnemyAttackRPC::classRecord, &Enemy::classRecord, "VI"},
        {&EnemyDamageStageOnDamageTakenRPC::classRecord, &EnemyDamageStage::classRecord, "GVB"},
        {&CornConstructRPC::classRecord, &Corn::classRecord, "VFFFF"},
        {&CornOverheatRPC::classRecord, &Corn::classRecord, ""},
        {&CornOnZeroDamageTakenRPC::classRecord, &Corn::classRecord, "GV"},
        {&CornOnDeathRPC::classRecord, &Corn::classRecord, "G"},
        {&CornFireworkConstructRPC::classRecord, &CornFirework::classRecord, "FVF"},
        {&CornFireworkExplodeRPC::classRecord, &CornFirework::classRecord, ""},
        {&CornFireworkOnDeathRPC::classRecord, &CornFirework::classRecord, "G"},
        {&CornFireworkOnStateChangeRPC::classRecord, &CornFirework::classRecord, ""},
        {&FoodBubbleConstructRPC::classRecord, &FoodBubble::classRecord, "I"},
        {&FoodBubbleOnZeroDamageTakenRPC::classRecord, &FoodBubble::classRecord, "GV"},
        {&KeyGlowConstructRPC::classRecord, &KeyGlow::classRecord, "F"},
        {&KeyGlowOnStateChangeRPC::classRecord, &KeyGlow::classRecord, ""},
        {&LedBarrierConstructRPC::classRecord, &LedBarrier::classRecord, "EFFFF"},
        {&LedBarrierOnDamageTakenRPC::classRecord, &LedBarrier::classRecord, "GVB"},
        {&LedBarrierOnDeathRPC::classRecord, &LedBarrier::classRecord, "G"},
        {&LedBarrierVanishRPC::classRecord, &LedBarrier::classRecord, ""},
        {&AnchoredBarrierConstructRPC::classRecord, &AnchoredBarrier::classRecord, "EFFFF"},
        {&AnchoredBarrierOnDamageTakenRPC::classRecord, &AnchoredBarrier::classRecord, "GVB"},
        {&AnchoredBarrierOnDeathRPC::classRecord, &AnchoredBarrier::classRecord, "G"},
        {&AnchoredBarrierVanishRPC::classRecord, &AnchoredBarrier::classRecord, ""},
        {&Barrier5A1ConstructRPC::classRecord, &Barrier5A1::classRecord, "EFFFF"},
        {&Barrier5A2ConstructRPC::classRecord, &Barrier5A2::classRecord, "EFFFF"},
        {&Barrier5A3ConstructRPC::classRecord, &Barrier5A3::classRecord, "EFFFF"},
        {&Barrier5B1ConstructRPC::classRecord, &Barrier5B1::classRecord, "EFFFF"},
        {&Barrier5B2ConstructRPC::classRecord, &Barrier5B2::classRecord, "EFFFF"},
        {&BarrierSphereConstructRPC::classRecord, &BarrierSphere::classRecord, "EFFFF"},
        {&BombConstructRPC::classRecord, &Bomb::classRecord, "F"},
        {&BombOnDeathRPC::classRecord, &Bomb::classRecord, "G"},
        {&AstronautConstructRPC::classRecord, &Astronaut::classRecord, ""},
        {&AstronautOnDamageTakenRPC::classRecord, &Astronaut::classRecord, "GVB"},
        {&AstronautOnDeathRPC::classRecord, &Astronaut::classRecord, "G"},
        {&AstronautAttackRPC::classRecord, &Astronaut::classRecord, "VI"},
        {&SphereShip5ConstructRPC::classRecord, &SphereShip5::classRecord, ""},
        {&SphereShip5OnDamageTakenRPC::classRecord, &SphereShip5::classRecord, "GVB"},
        {&SphereShip5OnDeathRPC::classRecord, &SphereShip5::classRecord, "G"},
        {&SphereShip5AttackRPC::classRecord, &SphereShip5::classRecord, "VI"},
        {&SafeboxConstructRPC::classRecord, &Safebox::classRecord, ""},
        {&SafeboxOnDamageTakenRPC::classRecord, &Safebox::classRecord, "GVB"},
        {&SafeboxOnDeathRPC::classRecord, &Safebox::classRecord, "G"},
        {&UfoSaucerConstructRPC::classRecord, &UfoSaucer::classRecord, ""},
        {&UfoSaucerOnDamageTakenRPC::classRecord, &UfoSaucer::classRecord, "GVB"},
        {&UfoSaucerOnDeathRPC::classRecord, &UfoSaucer::classRecord, "G"},
        {&UfoSaucerChickConstructRPC::classRecord, &UfoSaucerChick::classRecord, ""},
        {&UfoSaucerChickOnDeathRPC::classRecord, &UfoSaucerChick::classRecord, "G"},
        {&UfoSaucerChickAttackRPC::classRecord, &UfoSaucerChick::classRecord, "VI"},
        {&UfoSaucerRazizorConstructRPC::classRecord, &UfoSaucerRazizor::classRecord, ""},
        {&UfoSaucerRazizorOnDeathRPC::classRecord, &UfoSaucerRazizor::classRecord, "G"},
        {&UfoSaucerRazizorAttackRPC::classRecord, &UfoSaucerRazizor::classRecord, "VI"},
        {&UfoSaucerAlienConstructRPC::classRecord, &UfoSaucerAlien::classRecord, ""},
        {&UfoSaucerAlienAttackRPC::classRecord, &UfoSaucerAlien::classRecord, "VI"},
        {&UfoSaucerWreckConstructRPC::classRecord, &UfoSaucerWreck::classRecord, "VFV"},
        {&UfoSaucerWreckOnDamageTakenRPC::classRecord, &UfoSaucerWreck::classRecord, "GVB"},
        {&UfoSaucerWreckOnDeathRPC::classRecord, &UfoSaucerWreck::classRecord, "G"},
    };
    // Declared outside the loop, so one bare engine outlives the call objects made below.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        // The helper's failures report a line in the helper, which the whole table shares; the
        // trace adds the record's name so that the row can be found.
        SCOPED_TRACE(std::wstring(c.record->name));
        RuntimeClass* record = c.record;
        // The parent must be RPC itself; a call derived from another call's class would fail.
        EXPECT_EQ(record->parentClass, &RPC::classRecord);
        // The test owns the new object and frees it at the end of the pass. The static cast is not
        // checked at run time, so a record listed here must belong to an RPC class.
        std::unique_ptr<RPC> call(static_cast<RPC*>(record->createObject()));
        // A null result ends the whole test, because the lines below read the object's fields.
        ASSERT_NE(call, nullptr);
        // These flags are read from a freshly created call, so they show what the class sets up by
        // itself, before a sender has touched it.
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        // Pointer comparison again: a call written for a derived enemy must name that class and
        // not its base, as with LedBarrierOnDeathRPC and EnemyOnDeathRPC, which share the letters
        // "G".
        EXPECT_EQ(call->getTargetClass(), c.target);
        // A new container for each row keeps the count from including the previous call's
        // arguments. It is declared after the call and so is destroyed before it.
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        expectDescription(arguments, c.kinds);
    }
}

// Checks the class record as well as its calls. Since the four calls share one target, the table
// has a column for the class id instead.
TEST(EnemyRecords, BubbleShieldClassAndCalls) {
    EXPECT_EQ(BubbleShield::classRecord.name, L"_897cf225");
    EXPECT_EQ(BubbleShield::classRecord.parentClass, &Enemy::classRecord);
    // Beyond name and parent, the record must hold a factory.
    EXPECT_NE(BubbleShield::classRecord.factory, nullptr);
    // The letters mean the same as in the first test: "EEFDDD" asks for two Enemy pointers, a
    // float and three doubles, six children in that order.
    struct Case {
        RuntimeClass* record;
        uint32_t id;
        const char* kinds;
    };
    // Under the hash of "RPC_BubbleShield_" + the sender's name.
    const Case cases[] = {
        {&BubbleShieldConstructRPC::classRecord, 0xf6c2cfcdu, "EEFDDD"},
        {&BubbleShieldOnZeroDamageTakenRPC::classRecord, 0xd63f2157u, "GV"},
        {&BubbleShieldOnStateChangeRPC::classRecord, 0xcb30c90cu, ""},
        {&BubbleShieldOnDeathRPC::classRecord, 0xbf4ad26bu, "G"},
    };
    // The class record checks above run without an engine; it is made just before the first call
    // object is needed.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::wstring(c.record->name));
        // The ids are unsigned integers, which the test library prints in decimal; the added hex
        // value can be searched for in the table.
        EXPECT_EQ(c.record->classID, c.id) << std::hex << c.id;
        EXPECT_EQ(c.record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call(static_cast<RPC*>(c.record->createObject()));
        // An ASSERT, so a record that makes nothing stops the test before the pointer is used.
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(call->bRunsOnServer);
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        // One fixed target for the whole table: a call of another enemy class put here by mistake
        // would fail at this line.
        EXPECT_EQ(call->getTargetClass(), &BubbleShield::classRecord);
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        expectDescription(arguments, c.kinds);
    }
}

// Follows the BubbleShield test step by step, with Chaingun as the one target. A change to the
// shared checks belongs in both loops.
TEST(EnemyRecords, ChaingunClassAndCalls) {
    EXPECT_EQ(Chaingun::classRecord.name, L"_04d1ee8d");
    EXPECT_EQ(Chaingun::classRecord.parentClass, &Enemy::classRecord);
    EXPECT_NE(Chaingun::classRecord.factory, nullptr);
    // The id stands beside the letters, so a row fails if either the registration or the argument
    // list changes. For "DDDIF" the helper wants three doubles with flags 4, an int with flags 0
    // and a float with flags 4.
    struct Case {
        RuntimeClass* record;
        uint32_t id;
        const char* kinds;
    };
    // Under the hash of "RPC_Chaingun_" + the sender's name; the set-up's
    // delays first, then the burst count and the heading.
    const Case cases[] = {
        {&ChaingunConstructRPC::classRecord, 0xe6005c35u, "DDDIF"},
        {&ChaingunAttackAtHeadingRPC::classRecord, 0x57c48cadu, "VF"},
        {&ChaingunOnDamageTakenRPC::classRecord, 0xb5434c5fu, "GVB"},
        {&ChaingunOnDeathRPC::classRecord, 0xa96a24d3u, "G"},
        {&ChaingunOnStateChangeRPC::classRecord, 0xfdae4974u, ""},
    };
    // Stays alive through the loop, past the deletion of the last call object.
    Oqa engine{Oqa::BareTag{}};
    for (const Case& c : cases) {
        // Wraps the record's name in a wide string for the trace, which then stands beside
        // failures from this loop and from expectDescription.
        SCOPED_TRACE(std::wstring(c.record->name));
        EXPECT_EQ(c.record->classID, c.id) << std::hex << c.id;
        EXPECT_EQ(c.record->parentClass, &RPC::classRecord);
        std::unique_ptr<RPC> call(static_cast<RPC*>(c.record->createObject()));
        ASSERT_NE(call, nullptr);
        EXPECT_TRUE(call->bRunsOnServer);
        // Holds for the state-change and damage calls alike: the table has no exceptions, so these
        // flags need no column.
        EXPECT_TRUE(call->bRunsOnClients);
        EXPECT_FALSE(call->bCallableFromClient);
        EXPECT_EQ(call->getTargetClass(), &Chaingun::classRecord);
        // Filled by the call on the next line and read by the helper; with "" for
        // ChaingunOnStateChangeRPC it must stay empty.
        PropertyContainer arguments(L"", 0);
        call->addArgumentsTo(&arguments);
        expectDescription(arguments, c.kinds);
    }
}

// Rows give the record, its registered name and its direct parent. The parent is the nearest class
// and not the root of the family: CornFireworkMinion stands under CornFirework, and BarrierSphere
// under AnchoredBarrier, though both descend from Enemy.
TEST(EnemyRecords, ClassesRegisteredUnderTheirHashedNames) {
    // Numbered siblings have names that lie close together, such as _a6f0d82e, _a6f0d82f and
    // _a6f0d830 for Barrier5A1 to Barrier5A3, so rows are easily swapped when editing. Their
    // parents are equal and would not reveal it; the name column does.
    expectClassRecords({
        {&Enemy::classRecord, L"_051ea89e", &GameObject::classRecord},
        {&EnemyDamageStage::classRecord, L"_becee491", &Enemy::classRecord},
        {&KeyGlow::classRecord, L"_819f3222", &GameObject::classRecord},
        {&Corn::classRecord, L"_0026a4b2", &Enemy::classRecord},
        {&CornFirework::classRecord, L"_bb07425b", &Enemy::classRecord},
        {&CornFireworkMinion::classRecord, L"_402bbf05", &CornFirework::classRecord},
        {&FoodBubble::classRecord, L"_c194d034", &Enemy::classRecord},
        {&LedBarrier::classRecord, L"_350a1a9c", &EnemyDamageStage::classRecord},
        {&AnchoredBarrier::classRecord, L"_21287a2b", &EnemyDamageStage::classRecord},
        {&Barrier5A1::classRecord, L"_a6f0d82e", &LedBarrier::classRecord},
        {&Barrier5A2::classRecord, L"_a6f0d82f", &LedBarrier::classRecord},
        {&Barrier5A3::classRecord, L"_a6f0d830", &LedBarrier::classRecord},
        {&Barrier5B1::classRecord, L"_a6f0d84f", &LedBarrier::classRecord},
        {&Barrier5B2::classRecord, L"_a6f0d850", &LedBarrier::classRecord},
        {&BarrierSphere::classRecord, L"_40e8398e", &AnchoredBarrier::classRecord},
        {&Bomb::classRecord, L"_002617a0", &Enemy::classRecord},
        {&Astronaut::classRecord, L"_a8918f41", &EnemyDamageStage::classRecord},
        {&SphereShip5::classRecord, L"_c35603b0", &EnemyDamageStage::classRecord},
        {&Safebox::classRecord, L"_ded4ece8", &EnemyDamageStage::classRecord},
    });
}

// Pins the ids as literal values, so a record registered under a different id fails its row.
// Despite the test's name, the table also covers the corn, bubble, bomb, ship, astronaut and
// safebox calls.
TEST(EnemyRecords, BarrierCallsUnderTheHashOfClassAndSender) {
    // Neither arguments nor target appear here. Reading an id needs just the record, so this test
    // creates no call objects and no engine.
    struct Case {
        RuntimeClass* record;
        uint32_t id;
    };
    const Case cases[] = {
        {&CornConstructRPC::classRecord, 0x1ba3b29au},
        {&CornSetMotionRPC::classRecord, 0x9db84337u},
        {&CornOverheatRPC::classRecord, 0xcc1954b3u},
        {&CornOnZeroDamageTakenRPC::classRecord, 0xfe888124u},
        {&CornOnDeathRPC::classRecord, 0x750a9df8u},
        {&CornFireworkConstructRPC::classRecord, 0x36ff5b83u},
        {&CornFireworkExplodeRPC::classRecord, 0x691275afu},
        {&CornFireworkOnDeathRPC::classRecord, 0x5064f8a1u},
        {&CornFireworkOnStateChangeRPC::classRecord, 0xa9983fc2u},
        {&FoodBubbleConstructRPC::classRecord, 0x47f1a39cu},
        {&FoodBubbleOnZeroDamageTakenRPC::classRecord, 0x37305426u},
        {&LedBarrierConstructRPC::classRecord, 0x4bb51004u},
        {&LedBarrierOnDamageTakenRPC::classRecord, 0x8abb4faeu},
        {&LedBarrierOnDeathRPC::classRecord, 0x6f7198e2u},
        {&LedBarrierVanishRPC::classRecord, 0x9e836a48u},
        {&AnchoredBarrierConstructRPC::classRecord, 0x69300cd3u},
        {&AnchoredBarrierOnDamageTakenRPC::classRecord, 0xb3f61bfdu},
        {&AnchoredBarrierOnDeathRPC::classRecord, 0x851915f1u},
        {&AnchoredBarrierVanishRPC::classRecord, 0x51980177u},
        {&Barrier5A1ConstructRPC::classRecord, 0x55cb6c16u},
        {&Barrier5A2ConstructRPC::classRecord, 0xdb282157u},
        {&Barrier5A3ConstructRPC::classRecord, 0x6084d698u},
        {&Barrier5B1ConstructRPC::classRecord, 0x86bec977u},
        {&Barrier5B2ConstructRPC::classRecord, 0x0c1b7eb8u},
        {&BarrierSphereConstructRPC::classRecord, 0x10241af6u},
        {&BombConstructRPC::classRecord, 0xab4a2708u},
        {&BombOnDeathRPC::classRecord, 0xba0d1ee6u},
        {&AstronautConstructRPC::classRecord, 0x0c601a69u},
        {&AstronautOnDamageTakenRPC::classRecord, 0x64ff0493u},
        {&AstronautOnDeathRPC::classRecord, 0x389cc607u},
        {&AstronautAttackRPC::classRecord, 0xf119a95cu},
        {&SphereShip5ConstructRPC::classRecord, 0x0e3c2e98u},
        {&SphereShip5OnDamageTakenRPC::classRecord, 0x62179842u},
        {&SphereShip5OnDeathRPC::classRecord, 0x46b80276u},
        {&SphereShip5AttackRPC::classRecord, 0xb37793ebu},
        {&SafeboxConstructRPC::classRecord, 0x55882bd0u},
        {&SafeboxOnDamageTakenRPC::classRecord, 0x3d0f717au},
        {&SafeboxOnDeathRPC::classRecord, 0xd1f351aeu},
    };
    // EXPECT lets the loop run to the end, so one run lists the wrong ids together. With no trace
    // here, the hex value is what leads back to the row.
    for (const Case& c : cases) EXPECT_EQ(c.record->classID, c.id) << std::hex << c.id;
}
