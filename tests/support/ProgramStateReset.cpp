// Every test starts from the same program-wide state, whatever ran before it
// in its process: the generators, the hooks, the injected clocks and the
// settings a screen leaves in static members go back before every test.
//
// The state is saved twice: once as the program starts (before any test), and
// once per suite after its SetUpTestSuite ran, since a suite may keep a rig
// alive across its tests. At a suite's start everything goes back to the
// program's start; before each of its tests, back to the suite's own start.
//
// A singleton a test made and forgot to delete (the engine, the application
// object, a network role) is no state to put back: the test that left it
// fails, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/MemoryCounters.h"
#include "engine/core/Oqa.h"
#include "engine/core/ServiceHooks.h"
#include "engine/core/TimeKeeper.h"
#include "engine/core/TouchPoint.h"
#include "engine/core/io/MemoryFile.h"
#include "engine/core/io/Packet.h"
#include "engine/core/object/ObjectTally.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/rpc/RemoteCallRole.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/FontLanguage.h"
#include "engine/gfx/TextureFilterListener.h"
#include "engine/net/LocalPacket.h"
#include "engine/net/NetRandom.h"
#include "game/editor/EditorConsoleCommands.h"
#include "game/framework/GameObject.h"
#include "game/framework/GameRoot.h"
#include "game/framework/PlayerControls.h"
#include "game/framework/PlayerShip.h"
#include "game/level/EditorEnemy.h"
#include "game/level/EditorLevel.h"
#include "game/level/LevelEditor.h"
#include "game/level/TerrainDecoMaker.h"
#include "game/screens/ContextNetManager.h"
#include "game/screens/NetManagerLauncher.h"
#include "game/screens/SessionRoleMakers.h"
#include "menu/ContextMenu.h"
#include "menu/MenuChoice.h"
#include "platform/Platform.h"
#include "platform/ProgramRandom.h"
#include "platform/TerminationSignal.h"
#include "platform/UrlOpener.h"

namespace {

// When a value was saved: as the program started, or as the current suite's
// first test started.
enum SaveMoment { PROGRAM_START, SUITE_START, MOMENTS };

// What a global's difference from its saved value means.
enum GlobalPolicy {
    // Tests may change it; it is put back silently.
    RESTORE,
    // Whoever changed it must have put it back (deleted what it made): the
    // test that left it different fails, then it is put back where it can be.
    OWNED,
    // The same, checked as the suite ends: a rig kept for the suite gathers
    // such things (the textures it loads) across its tests.
    OWNED_BY_SUITE,
};

class SavedGlobal {
public:
    const char* const name;
    const GlobalPolicy policy;

    SavedGlobal(const char* name, GlobalPolicy policy) : name(name), policy(policy) {}
    virtual ~SavedGlobal() = default;
    virtual void save(SaveMoment moment) = 0;
    virtual bool differs(SaveMoment moment) const = 0;
    virtual void restore(SaveMoment moment) = 0;
};

// A global variable, saved by copy.
template <class T>
class SavedVariable : public SavedGlobal {
public:
    SavedVariable(const char* name, T* where, GlobalPolicy policy) : SavedGlobal(name, policy), where(where) {}

    void save(SaveMoment moment) override { copy(*where, saved[moment]); }
    bool differs(SaveMoment moment) const override {
        if constexpr (std::is_array_v<T>)
            return !std::equal(std::begin(*where), std::end(*where), std::begin(saved[moment]));
        else if constexpr (std::is_class_v<T>)
            return false;  // hook tables and the like: put back, never compared
        else
            return *where != saved[moment];
    }
    void restore(SaveMoment moment) override { copy(saved[moment], *where); }

private:
    T* const where;
    T saved[MOMENTS];

    static void copy(const T& from, T& to) {
        if constexpr (std::is_array_v<T>)
            std::copy(std::begin(from), std::end(from), std::begin(to));
        else
            to = from;
    }
};

// An atomic global (one that signal handlers change), saved by value.
template <class T>
class SavedAtomic : public SavedGlobal {
public:
    SavedAtomic(const char* name, std::atomic<T>* where) : SavedGlobal(name, RESTORE), where(where) {}

    void save(SaveMoment moment) override { saved[moment] = where->load(); }
    bool differs(SaveMoment moment) const override { return where->load() != saved[moment]; }
    void restore(SaveMoment moment) override { where->store(saved[moment]); }

private:
    std::atomic<T>* const where;
    T saved[MOMENTS] = {};
};

// A value only readable from outside: compared, never put back.
template <class T>
class WatchedValue : public SavedGlobal {
public:
    WatchedValue(const char* name, T (*read)(), GlobalPolicy policy) : SavedGlobal(name, policy), read(read) {}

    void save(SaveMoment moment) override { saved[moment] = read(); }
    bool differs(SaveMoment moment) const override { return read() != saved[moment]; }
    void restore(SaveMoment) override {}

private:
    T (*const read)();
    T saved[MOMENTS] = {};
};

// The program's class registry: records register at static initialisation;
// one a test put in the program's registry (not a registry of its own) would
// outlive the test.
class SavedClassRegistry : public SavedGlobal {
public:
    SavedClassRegistry() : SavedGlobal("RuntimeClassManager (program registry)", OWNED) {}

    void save(SaveMoment moment) override { saved[moment] = RuntimeClassManager::getInstance()->firstClass; }
    bool differs(SaveMoment moment) const override {
        return RuntimeClassManager::getInstance()->firstClass != saved[moment];
    }
    void restore(SaveMoment moment) override {
        RuntimeClassManager* registry = RuntimeClassManager::getInstance();
        if (registry->firstClass == saved[moment]) return;
        // The sorted table is built again from the records of the start.
        registry->firstClass = saved[moment];
        registry->classArray.clear();
        registry->bBadClasses = false;
    }

private:
    RuntimeClass* saved[MOMENTS] = {};
};

// A protected static member, reached as a derived class may.
struct EditorEnemyStatics : EditorEnemy {
    static int* spawnDepthOf() { return &spawnDepth; }
};

int textureFilterListeners() { return TextureFilterListener::getCount(); }

template <class T>
std::unique_ptr<SavedGlobal> savedVariable(const char* name, T* where, GlobalPolicy policy = RESTORE) {
    return std::make_unique<SavedVariable<T>>(name, where, policy);
}

template <class T>
std::unique_ptr<SavedGlobal> watchedValue(const char* name, T (*read)(), GlobalPolicy policy = OWNED) {
    return std::make_unique<WatchedValue<T>>(name, read, policy);
}

#define SAVED_GLOBAL(var, ...) savedVariable(#var, &(var), ##__VA_ARGS__)

std::vector<std::unique_ptr<SavedGlobal>> programGlobals() {
    std::vector<std::unique_ptr<SavedGlobal>> table;
    auto add = [&](std::unique_ptr<SavedGlobal> global) { table.push_back(std::move(global)); };

    // The generator and where start-up seeds come from.
    add(SAVED_GLOBAL(programRandomState));
    add(SAVED_GLOBAL(kernelSeedSource));
    add(SAVED_GLOBAL(deviceSeedSource));
    add(SAVED_GLOBAL(clockSeedSource));

    // The process: its name, its command line, a restart asked for, where
    // its end stands.
    add(SAVED_GLOBAL(programName));
    add(SAVED_GLOBAL(commandLineParameters));
    add(SAVED_GLOBAL(bRestartRequested));
    add(std::make_unique<SavedAtomic<int>>("TerminationSignal::state", &TerminationSignal::state));
    add(std::make_unique<SavedAtomic<int>>("TerminationSignal::fileWrites", &TerminationSignal::fileWrites));
    add(std::make_unique<SavedAtomic<bool>>("TerminationSignal::bGraceWaiting", &TerminationSignal::bGraceWaiting));

    // Clocks, sleeps and outside programs that tests inject.
    add(SAVED_GLOBAL(Logger::clock));
    add(SAVED_GLOBAL(TimeKeeper::clock));
    add(SAVED_GLOBAL(TimeKeeper::sleep));
    add(SAVED_GLOBAL(Oqa::sleep));
    add(SAVED_GLOBAL(UrlOpener::launch));

    // Hooks each layer installs at static initialisation.
    add(SAVED_GLOBAL(Oqa::networkHooks));
    add(SAVED_GLOBAL(Oqa::graphicsHooks));
    add(SAVED_GLOBAL(Oqa::contextHooks));
    add(SAVED_GLOBAL(Oqa::consoleHooks));
    add(SAVED_GLOBAL(Oqa::systemFontHooks));
    add(SAVED_GLOBAL(Oqa::audioHooks));
    add(SAVED_GLOBAL(Oqa::languageHooks));
    add(SAVED_GLOBAL(Oqa::debugOverlayHook));
    add(SAVED_GLOBAL(Global::screenStackHooks));
    add(SAVED_GLOBAL(GameRoot::currentRootHook));
    add(SAVED_GLOBAL(PlayerShip::make));
    add(SAVED_GLOBAL(LevelEditor::record));
    add(SAVED_GLOBAL(LevelEditor::make));
    add(SAVED_GLOBAL(TerrainDecoMaker::make));
    add(SAVED_GLOBAL(SessionRoleMakers::makeServer));
    add(SAVED_GLOBAL(SessionRoleMakers::makeClient));
    add(SAVED_GLOBAL(NetManagerLauncher::newNetManager));
    add(SAVED_GLOBAL(Console::applicationCommands));
    add(SAVED_GLOBAL(ProfileData::checkSavegamePayload));
    add(SAVED_GLOBAL(oqaCrashScreenshotHook));
    add(SAVED_GLOBAL(oqaReleasePresentationHook));

    // Hooks a live network role holds installed: different after a test,
    // a role outlived it.
    add(SAVED_GLOBAL(Packet::currentObjectResolver, OWNED));
    add(SAVED_GLOBAL(NetRandom::drawAllowed, OWNED));
    add(SAVED_GLOBAL(LocalPacket::registerRestoredObject, OWNED));
    add(SAVED_GLOBAL(RemoteCallRole::currentHook, OWNED));
    add(SAVED_GLOBAL(RemoteCallRole::makeCurrentHook, OWNED));

    // Singletons and registries: a test deletes what it made.
    add(SAVED_GLOBAL(OQA, OWNED));
    add(SAVED_GLOBAL(GLOBAL, OWNED));
    add(SAVED_GLOBAL(EditorLevel::theLevel, OWNED));
    add(watchedValue("ObjectTally::open", &ObjectTally::getOpen));
    add(watchedValue("TextureFilterListener::getCount", &textureFilterListeners, OWNED_BY_SUITE));
    add(std::make_unique<SavedClassRegistry>());

    // Settings screens leave in static members.
    add(SAVED_GLOBAL(ContextMenu::layoutDirection));
    add(SAVED_GLOBAL(ContextMenu::menuNavigationMode));
    add(SAVED_GLOBAL(ContextMenu::menuNavigationModeFrame));
    add(SAVED_GLOBAL(MenuChoice::sortOrder));
    add(SAVED_GLOBAL(ContextNetManager::lanSearchAddress));
    add(SAVED_GLOBAL(EditorConsoleCommands::editedName));
    add(savedVariable("EditorEnemy::spawnDepth", EditorEnemyStatics::spawnDepthOf()));
    add(SAVED_GLOBAL(TouchPoint::nextId));
    add(SAVED_GLOBAL(touchPauseButtonPos));
    add(SAVED_GLOBAL(touchMissileButtonPos));
    add(SAVED_GLOBAL(touchFireButtonPos));

    // Byte counters of live resources.
    add(SAVED_GLOBAL(textureBytes));
    add(SAVED_GLOBAL(memoryImageFileBytes));
    add(SAVED_GLOBAL(soundBytes));
    add(SAVED_GLOBAL(streamBytes));
    add(SAVED_GLOBAL(memoryFileBytes));

    // Left alone on purpose: OqaGraphics::contextsMade numbers the GL
    // contexts so that a texture made in an earlier one is never taken for
    // one of the current; counting again from the start would defeat it.
    return table;
}

#undef SAVED_GLOBAL

class ProgramStateListener : public testing::EmptyTestEventListener {
    std::vector<std::unique_ptr<SavedGlobal>> globals = programGlobals();
    bool bSuiteSaved = false;

    void OnTestProgramStart(const testing::UnitTest&) override {
        for (auto& global : globals) global->save(PROGRAM_START);
    }

    void OnTestSuiteStart(const testing::TestSuite&) override {
        for (auto& global : globals) global->restore(PROGRAM_START);
        // Set only through its scope; none is open between suites.
        FontLanguage::setOverride(nullptr);
        bSuiteSaved = false;
    }

    // Runs after the suite's SetUpTestSuite, before the test's fixture.
    void OnTestStart(const testing::TestInfo&) override {
        if (!bSuiteSaved) {
            for (auto& global : globals) global->save(SUITE_START);
            bSuiteSaved = true;
            return;
        }
        for (auto& global : globals) global->restore(SUITE_START);
    }

    void OnTestEnd(const testing::TestInfo&) override { blameLeftovers(SUITE_START, "the test"); }

    // Runs after the suite's TearDownTestSuite.
    void OnTestSuiteEnd(const testing::TestSuite&) override { blameLeftovers(PROGRAM_START, "the suite"); }

    void blameLeftovers(SaveMoment moment, const char* who) {
        for (auto& global : globals) {
            const bool bChecked =
                global->policy == OWNED || (global->policy == OWNED_BY_SUITE && moment == PROGRAM_START);
            if (!bChecked || !global->differs(moment)) continue;
            ADD_FAILURE() << global->name << " is not as it was before " << who << " started: " << who
                          << " left something it made alive (or a hook replaced)";
            global->restore(moment);
        }
    }
};

struct ProgramStateResetInstaller {
    ProgramStateResetInstaller() { testing::UnitTest::GetInstance()->listeners().Append(new ProgramStateListener); }
} programStateResetInstaller;

}  // namespace
