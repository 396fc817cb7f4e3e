/*
 * Checks that a listener joins a shared list while it lives and that a broadcast calls the live
 * ones in construction order. Each listener appends its letter to one string, which records who
 * was called and when.
 */
#include "engine/gfx/TextureFilterListener.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NamedListener : TextureFilterListener {
    std::string* pCalls;
    char name;
    NamedListener(std::string* calls, char n) : pCalls(calls), name(n) {}
    void onTextureFilterChanged() override { *pCalls += name; }
};

}  // namespace

TEST(TextureFilterListener, EveryLiveListenerHearsInOrder) {
    std::string calls;
    // Other listeners may already exist, so counts are compared with this starting value.
    const int before = TextureFilterListener::getCount();
    {
        NamedListener a(&calls, 'a');
        // On the heap, b can go while its neighbours still live.
        auto* b = new NamedListener(&calls, 'b');
        NamedListener c(&calls, 'c');
        EXPECT_EQ(TextureFilterListener::getCount(), before + 3);
        TextureFilterListener::notifyAll();
        EXPECT_EQ(calls, "abc");

        // A listener in the middle leaves the list when it goes.
        delete b;
        calls.clear();
        TextureFilterListener::notifyAll();
        EXPECT_EQ(calls, "ac");
    }
    EXPECT_EQ(TextureFilterListener::getCount(), before);
    calls.clear();
    TextureFilterListener::notifyAll();
    EXPECT_EQ(calls, "");
}
