/*
 * Checks the table that finds engine objects by wide-string name: lookup in both directions, the
 * log lines of its lifetime, and the fatal errors for a repeated name or a reported miss. The
 * tests create the objects themselves, register them, and query the table while the fixture's
 * engine records the log. They count on the table not owning what is registered, so the objects
 * outlive it and are freed separately.
 */
#include "engine/core/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Oqa.h"
#include "engine/core/object/OqaBase.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

namespace {

class ResourceManagerTest : public testing::Test {
protected:
    LoggedEngine logged;
    // Bound to a member of logged, so it has to be declared after it.
    Oqa& engine = logged.engine;

    std::string logText() { return logged.logText(); }
};

}  // namespace

TEST_F(ResourceManagerTest, FindAndGetName) {
    OqaBase skin, font, other;
    ResourceManager resources;
    resources.addResource(L"vantrelle:0", &skin);
    resources.addResource(L"font", &font);
    resources.addResource(L"alias", &skin);  // a second name for the same object
    // Names are counted, not objects: two objects under three names give 3.
    EXPECT_EQ(resources.getCount(), 3);

    struct Case {
        const wchar_t* name;
        const OqaBase* expected;
    };
    const Case cases[] = {
        {L"vantrelle:0", &skin}, {L"alias", &skin}, {L"font", &font},
        {L"Vantrelle:0", nullptr},  // case matters
        {L"vantrelle", nullptr},    {L"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)));
        EXPECT_EQ(resources.find(c.name, false), c.expected);
        // Only hits are repeated with the flag set, because a miss with it is a fatal error.
        if (c.expected) {
            EXPECT_EQ(resources.find(c.name, true), c.expected);
        }
    }

    EXPECT_EQ(resources.getName(&skin), L"vantrelle:0");  // the first name
    EXPECT_EQ(resources.getName(&font), L"font");
    EXPECT_EQ(resources.getName(&other), L"");
    EXPECT_EQ(resources.getName(nullptr), L"");
}

TEST_F(ResourceManagerTest, LogsStartAndCountAndLeavesResourcesAlive) {
    OqaBase* texture = new OqaBase();
    auto* resources = new ResourceManager();
    resources->addResource(L"a", texture);
    resources->addResource(L"b", texture);
    // Taken while the manager still exists, so an equal count afterwards shows that deleting it
    // removed nothing from the list.
    const size_t allBefore = engine.allObjectsList.getChildCount();
    // A lookup that misses without the flag writes nothing.
    const std::string before = logText();
    EXPECT_EQ(resources->find(L"missing", false), nullptr);
    EXPECT_EQ(logText(), before);
    delete resources;

    EXPECT_EQ(engine.allObjectsList.getChildCount(), allBefore);
    EXPECT_EQ(texture->ownerLink.parent, &engine.allObjectsList);
    delete texture;
    // Read after the deletion, since the destructor writes the second line. It says 2 for a single
    // texture because it counts names.
    std::string log = logText();
    EXPECT_NE(log.find("\tResourceManager(): Starting...\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\t~ResourceManager(): Destroying 2 resources.\n"), std::string::npos) << log;
}

TEST_F(ResourceManagerTest, DuplicateNameAndReportedMissIsFatal) {
    OqaBase a, b;
    ResourceManager resources;
    resources.addResource(L"name", &a);
    EXPECT_FATAL(resources.addResource(L"name", &b),
                 regexLiteral("*** ERROR *** Error: Assertion failed.\n Statement: map.find(key)==map.end()\n"));
    EXPECT_FATAL(resources.find(L"nothing", true),
                 regexLiteral("*** ERROR *** Error: Could not find resource 'nothing'.\n Function: find()\n"));
}
