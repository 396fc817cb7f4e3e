// The layers above the core install every entry the core calls through; a
// missing one would only show as a crash on the path that needs it.
#include "engine/core/ServiceHooks.h"

#include <gtest/gtest.h>

#include "engine/core/Oqa.h"

// Looks only at whether each pointer is set and calls none of them, so a pass says nothing about
// what an entry does. No engine is built here: the hooks have to be in place before the test body
// runs.
TEST(ServiceHooks, EveryEntryIsInstalledAtStart) {
    // References to the static tables, so the rows below read the installed values themselves.
    const GraphicsHooks& g = Oqa::graphicsHooks;
    const ContextHooks& scene = Oqa::contextHooks;
    const ConsoleHooks& console = Oqa::consoleHooks;
    const AudioHooks& a = Oqa::audioHooks;
    // The name serves the failure message; bInstalled is worked out when the table is built, not
    // when the loop runs.
    struct Case {
        const char* name;
        bool bInstalled;
    };
    // The rows are written by hand and do not follow the hook structs, so a new entry needs its
    // own row to be covered. Graphics, console and audio keep create and destroy in a nested
    // lifetime, while the system font and language tables hold the pair directly.
    const Case cases[] = {
        {"graphics create", g.lifetime.create != nullptr},
        {"graphics destroy", g.lifetime.destroy != nullptr},
        {"graphics saveSettings", g.saveSettings != nullptr},
        {"graphics changeMode", g.changeMode != nullptr},
        {"graphics isFullScreen", g.isFullScreen != nullptr},
        {"graphics restorePresentation", g.restorePresentation != nullptr},
        {"graphics beginFrame", g.beginFrame != nullptr},
        {"graphics saveScreenshot", g.saveScreenshot != nullptr},
        {"graphics present", g.present != nullptr},
        {"graphics firstGLError", g.firstGLError != nullptr},
        {"graphics windowToLogical", g.windowToLogical != nullptr},
        {"graphics logicalToWindow", g.logicalToWindow != nullptr},
        {"graphics logicalWidth", g.logicalWidth != nullptr},
        {"graphics logicalHeight", g.logicalHeight != nullptr},
        {"graphics window", g.window != nullptr},
        {"context asObject", scene.asObject != nullptr},
        {"context fromObject", scene.fromObject != nullptr},
        {"context tick", scene.tick != nullptr},
        {"context render", scene.render != nullptr},
        {"console create", console.lifetime.create != nullptr},
        {"console destroy", console.lifetime.destroy != nullptr},
        {"console asContext", console.asContext != nullptr},
        {"system font create", Oqa::systemFontHooks.create != nullptr},
        {"system font destroy", Oqa::systemFontHooks.destroy != nullptr},
        {"audio create", a.lifetime.create != nullptr},
        {"audio destroy", a.lifetime.destroy != nullptr},
        {"audio changeMode", a.changeMode != nullptr},
        {"audio collectFinishedChannels", a.collectFinishedChannels != nullptr},
        {"language create", Oqa::languageHooks.create != nullptr},
        {"language destroy", Oqa::languageHooks.destroy != nullptr},
    };
    // EXPECT rather than ASSERT lets the loop go on after a null entry, so one run names every
    // missing hook in the table.
    for (const Case& c : cases) EXPECT_TRUE(c.bInstalled) << c.name;
}
