// The engine's walk over its live objects survives an object that deletes
// another one on the way (a sound deleting its decoder, created right after it).
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/object/OqaBase.h"

namespace {

std::vector<int> told;

struct Owner : OqaBase {
    int number;
    OqaBase* pOwned = nullptr;
    explicit Owner(int n) : number(n) {}
    ~Owner() override { delete pOwned; }
    void onLowMemory() override {
        told.push_back(number);
        delete pOwned;
        pOwned = nullptr;
    }
};

TEST(LiveObjectWalk, StepsPastAnObjectDeletedOnTheWay) {
    Oqa engine{Oqa::BareTag{}};
    told.clear();
    Owner first(1);
    first.pOwned = new Owner(2);  // the next entry of the list
    Owner last(3);
    engine.forEachLiveObject([](OqaBase* object) { object->onLowMemory(); });
    EXPECT_EQ(told, std::vector<int>({1, 3}));
    // Nested walks each step past it too.
    first.pOwned = new Owner(4);
    told.clear();
    engine.forEachLiveObject([&](OqaBase* object) {
        if (object == &first) engine.forEachLiveObject([](OqaBase* inner) { inner->onLowMemory(); });
    });
    EXPECT_EQ(told, std::vector<int>({1, 3}));
}

}  // namespace
