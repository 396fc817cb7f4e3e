// A tally counts the live objects made while it is open: members and
// children included, each taken off again when it goes.
#include "engine/core/object/ObjectTally.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Oqa.h"
#include "engine/core/object/OqaBase.h"

namespace {

// Three objects in one: the object and two members.
struct TalliedPair : OqaBase {
    OqaBase first;
    OqaBase second;
};

}  // namespace

TEST(ObjectTally, CountsWhatIsMadeWhileOpenUntilItGoes) {
    Oqa engine{Oqa::BareTag{}};
    ObjectTally tally;
    auto before = std::make_unique<OqaBase>();
    std::unique_ptr<TalliedPair> pair;
    OqaBase* child = nullptr;
    {
        ObjectTally::Scope open(&tally);
        pair = std::make_unique<TalliedPair>();
        child = new OqaBase();
        pair->appendChild(child);
    }
    auto after = std::make_unique<OqaBase>();
    EXPECT_EQ(tally.getLive(), 4);
    EXPECT_EQ(before->tally, nullptr);
    EXPECT_EQ(after->tally, nullptr);
    EXPECT_EQ(pair->first.tally, &tally);

    child->requestDelete();
    EXPECT_EQ(tally.getLive(), 3);
    pair.reset();
    EXPECT_EQ(tally.getLive(), 0);
}

TEST(ObjectTally, InnerScopeChargesItsOwnTallyAndReopensTheOuter) {
    Oqa engine{Oqa::BareTag{}};
    ObjectTally outer;
    ObjectTally inner;
    std::unique_ptr<OqaBase> objects[3];
    {
        ObjectTally::Scope openOuter(&outer);
        objects[0] = std::make_unique<OqaBase>();
        {
            ObjectTally::Scope openInner(&inner);
            objects[1] = std::make_unique<TalliedPair>();
        }
        objects[2] = std::make_unique<OqaBase>();
    }
    EXPECT_EQ(outer.getLive(), 2);
    EXPECT_EQ(inner.getLive(), 3);
    EXPECT_EQ(ObjectTally::getOpen(), nullptr);
}

// Objects that outlive their tally go without reaching it (ASan watches).
TEST(ObjectTally, ObjectsMayOutliveTheirTally) {
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<TalliedPair> survivor;
    {
        auto tally = std::make_unique<ObjectTally>();
        ObjectTally::Scope open(tally.get());
        survivor = std::make_unique<TalliedPair>();
        EXPECT_EQ(tally->getLive(), 3);
        tally.reset();
        EXPECT_EQ(survivor->tally, nullptr);
        EXPECT_EQ(survivor->second.tally, nullptr);
    }
    survivor.reset();
}
