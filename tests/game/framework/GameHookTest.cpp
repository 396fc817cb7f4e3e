// The game hooks that stay (a lower floor with no object to ask): the higher
// floors install every one at start, and a missing one fails one way, an
// assertion that names it.
#include "game/framework/GameHook.h"

#include <gtest/gtest.h>

#include "game/framework/GameRoot.h"
#include "game/framework/PlayerShip.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelEditor.h"
#include "game/level/TerrainDecoMaker.h"
#include "game/screens/NetManagerLauncher.h"
#include "game/screens/SessionRoleMakers.h"
#include "support/ExpectFatal.h"
#include "support/LoggedEngine.h"

TEST(GameHooks, EveryHookIsInstalledAtStart) {
    struct Case {
        const char* name;
        bool bInstalled;
    };
    const Case cases[] = {
        {"GameRoot::currentRootHook", GameRoot::currentRootHook != nullptr},
        {"PlayerShip::make", PlayerShip::make != nullptr},
        {"LevelEditor::record", LevelEditor::record != nullptr},
        {"LevelEditor::make", LevelEditor::make != nullptr},
        {"TerrainDecoMaker::make", TerrainDecoMaker::make != nullptr},
        {"SessionRoleMakers::makeServer", SessionRoleMakers::makeServer != nullptr},
        {"SessionRoleMakers::makeClient", SessionRoleMakers::makeClient != nullptr},
        {"NetManagerLauncher::newNetManager", NetManagerLauncher::newNetManager != nullptr},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.bInstalled) << c.name;
}

TEST(GameHooks, AMissingHookIsAnAssertionThatNamesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The current root, asked outside a game.
    EXPECT_FATAL(
        {
            GameRoot::currentRootHook = nullptr;
            GameRoot::getCurrent();
        },
        regexLiteral("A game hook is not installed: GameRoot::currentRootHook"));
    // A level's editing screen, made as a level file or a peer builds the level.
    EXPECT_FATAL(
        {
            LoggedEngine logged;
            EditorLevel level;
            LevelEditor::make = nullptr;
            level.local_buildLevelStructure();
        },
        regexLiteral("A game hook is not installed: LevelEditor::make"));
}
