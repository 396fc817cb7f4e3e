// The rules on the registry's rows: every construct call, which builds an
// object's parts, runs once an object, so that a peer cannot have them built
// again for a few bytes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/rpc/RPC.h"
#include "support/RegisteredCalls.h"

TEST(CallRules, EveryConstructCallRunsOnceAnObject) {
    int constructs = 0;
    std::string unbounded;
    for (const RegisteredCall& call : RegisteredCalls::all()) {
        const std::unique_ptr<RPC> made(static_cast<RPC*>(call.record->createObject()));
        const std::wstring handler = made->getHandlerName();
        if (handler != L"local_construct" && handler != L"construct") continue;
        ++constructs;
        if (!call.bOnce) unbounded += " " + call.name();
    }
    EXPECT_GE(constructs, 100);
    EXPECT_EQ(unbounded, "");
}
