// The console commands that open, save and close a level for editing: where
// the level comes from, the names and states refused, a save that keeps the
// old file when it cannot be written or would not open again, and the way
// back from a user's copy that does not open.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/object/BasicLink.h"
#include "engine/core/object/RuntimeClassManager.h"
#include "engine/core/property/PropertyClass.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Console.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/SkinGrid.h"
#include "engine/gfx/Texture.h"
#include "engine/net/NetRole.h"
#include "engine/net/OqaNetwork.h"
#include "game/editor/ContextEditor.h"
#include "game/editor/EditorConsoleCommands.h"
#include "game/editor/PropertyWidgetClass.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorBezierPath.h"
#include "game/level/EditorBezierVertex.h"
#include "game/level/EditorCavePlant.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorObject.h"
#include "game/level/EditorTentacle.h"
#include "game/level/LevelFile.h"
#include "menu/GUIthemeMinimal.h"
#include "platform/WideText.h"
#include "support/EditWorld.h"
#include "support/TempHome.h"
#include "support/TestLevel.h"

namespace {

// No level edited, a screen stack, a console, the data set in the current folder.
struct EditCmdRig {
    EditWorld world{false};
    LevelPictures pictures;
    std::unique_ptr<Console> console{new Console()};
    std::vector<std::unique_ptr<Texture>> rowFrames;
    std::unique_ptr<GUIthemeMinimal> rowTheme;
    std::unique_ptr<Texture> cavePlantTexture, cavePlantTile;

    EditCmdRig() {
        // A new level's default objects name the data set's pictures.
        pictures.addManifestQuads();
        OQA->pConsole = console.get();
    }
    ~EditCmdRig() {
        if (EditorLevel::theLevel) run(L"closelevel");
        OQA->pConsole = nullptr;
        world.rig.global->themeMinimal = nullptr;
    }
    void run(const std::wstring& line) { console->executeCommand(line); }
    std::string lastLine() const { return console->lines.empty() ? "" : wideToUtf8(console->lines.back()); }
    std::string lineBeforeLast() const {
        return console->lines.size() < 2 ? "" : wideToUtf8(console->lines[console->lines.size() - 2]);
    }
    // What Ctrl+X on the class's row of the F1 list does, the pointer at (100, 50).
    bool placeFromClassList(RuntimeClass* record) {
        if (!rowTheme) {
            // The list's rows are drawn in the minimal theme.
            // (Their frames are there as the manifest's quads, the pictures not.)
            for (const wchar_t* name : {L"gui-invisible", L"gui-minimal-generic"})
                if (!OQA->pResourceManager->find(name, false)) {
                    rowFrames.push_back(std::make_unique<Texture>(16, 16, 0));
                    OQA->pResourceManager->addResource(name, rowFrames.back().get());
                }
            rowTheme = std::make_unique<GUIthemeMinimal>();
            world.rig.global->themeMinimal = rowTheme.get();
        }
        EditorLevel::theLevel->pointerPos = Vector(100.0f, 50.0f, 0.0f);
        PropertyClass row(record->name, 0, record);
        auto widget = std::make_unique<PropertyWidgetClass>(&row);
        return widget->placePrototype();
    }
    // The plant's texture as a device of small textures loads it: frame 0 a
    // grid ("cavePlant:0") whose one cell lies on a tile, a quad of no name.
    // Returns the cell.
    Quad* tiledCavePlantTexture() {
        cavePlantTexture = std::make_unique<Texture>(64, 64, 0);
        cavePlantTile = std::make_unique<Texture>(64, 64, 0);
        auto* grid = new SkinGrid();
        grid->setDimensions(1, 1);
        grid->setCell(0, 0, static_cast<Quad*>(cavePlantTile->skins[0]));
        grid->build();
        delete cavePlantTexture->skins[0];
        cavePlantTexture->skins[0] = grid;
        OQA->pResourceManager->addResource(L"cavePlant", cavePlantTexture.get());
        if (!OQA->pResourceManager->find(L"cavePlant:0", false))
            OQA->pResourceManager->addResource(L"cavePlant:0", grid);
        return grid->cells[0];
    }
    template <class T>
    T* firstInLayers() const {
        for (const auto& layer : EditorLevel::theLevel->layers)
            for (BasicLink* link = layer->firstChild; link; link = link->next)
                if (auto* found = dynamic_cast<T*>(static_cast<OqaBase*>(link))) return found;
        return nullptr;
    }
    std::string userCopy(const std::string& name) const {
        return world.rig.user.logged.home.userDataFolder() + "levels/" + name + ".lev";
    }
    // The data set's water edited and saved once: the user's copy.
    std::string savedWaterCopy() {
        writeDataSetWater();
        run(L"editlevel water");
        run(L"savelevel");
        return userCopy("water");
    }
    // The data set's water level: makeTestLevel's, its UID counter at 10.
    std::string writeDataSetWater() {
        EditorLevel* level = makeTestLevel();
        level->editor->nextEditorObjectUID = 10;
        writeLevelFile("levels/water.lev", level);
        delete level;
        return readFileBytes("levels/water.lev");
    }
};

}  // namespace

// While a game runs the editor stays shut; once its role is gone it opens.
TEST(EditorConsoleCommands, NotWhileAGameIsRunning) {
    EditCmdRig rig;
    rig.writeDataSetWater();
    OQA->pNetwork = Oqa::networkHooks.create();
    {
        NetRole game(L"editor commands", L"player", 0, true, 1.0, 0.001);
        ASSERT_EQ(THEROLE, &game);
        rig.run(L"editlevel water");
        EXPECT_EQ(rig.lastLine(), "Not while a game is running.");
        EXPECT_EQ(EditorLevel::theLevel, nullptr);
        EXPECT_EQ(rig.world.stack->getActive(), nullptr);
    }
    THEROLE = nullptr;
    rig.run(L"editlevel water");
    EXPECT_EQ(rig.lastLine(), "Editing level water from ./levels/water.lev.");
    EXPECT_NE(EditorLevel::theLevel, nullptr);
    Oqa::networkHooks.destroy(OQA->pNetwork);
    OQA->pNetwork = nullptr;
}

TEST(EditorConsoleCommands, RefusedLinesOpenNothing) {
    struct Case {
        const wchar_t* line;
        const char* printed;
    };
    const Case cases[] = {
        {L"editlevel", "Not a level name: \"\" (1 to 32 letters, digits or _)."},
        {L"editlevel ", "Not a level name: \"\" (1 to 32 letters, digits or _)."},
        {L"editlevel ../x", "Not a level name: \"../x\" (1 to 32 letters, digits or _)."},
        {L"editlevel abcdefghijklmnopqrstuvwxyzabcdefg",
         "Not a level name: \"abcdefghijklmnopqrstuvwxyzabcdefg\" (1 to 32 letters, digits or _)."},
        {L"editlevel a/b", "Not a level name: \"a/b\" (1 to 32 letters, digits or _)."},
        {L"savelevel", "No level is being edited."},
        {L"closelevel", "No level is being edited."},
        {L"editlevels water", "Unknown command: editlevels water"},
    };
    EditCmdRig rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(wideToUtf8(c.line));
        rig.run(c.line);
        EXPECT_EQ(rig.lastLine(), c.printed);
        EXPECT_EQ(EditorLevel::theLevel, nullptr);
        EXPECT_EQ(rig.world.stack->getActive(), nullptr);
    }
    // 32 characters are a name.
    rig.run(L"editlevel abcdefghijklmnopqrstuvwxyz_0123A");
    EXPECT_EQ(rig.lastLine(), "Editing level abcdefghijklmnopqrstuvwxyz_0123A from a new level.");
}

// The user's copy comes first, then the data set's level, then a new level.
TEST(EditorConsoleCommands, OpensFromTheFirstSourceThere) {
    struct Case {
        bool bUserCopy;
        bool bDataSet;
        const char* from;
        int32_t circleRadiusOrMinus;
    };
    const Case cases[] = {
        {true, true, "user", 99},
        {false, true, "./levels/water.lev", 30},
        {false, false, "a new level", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EditCmdRig rig;
        if (c.bDataSet) rig.writeDataSetWater();
        if (c.bUserCopy) {
            EditorLevel* level = makeTestLevel();
            static_cast<EditorHelperCircle*>(level->collisionList->firstChild)->circleRadius = 99.0f;
            writeLevelFile(rig.userCopy("water"), level);
            delete level;
        }
        rig.run(L"editlevel water");
        const std::string from = std::string(c.from) == "user" ? rig.userCopy("water") : c.from;
        EXPECT_EQ(rig.lastLine(), "Editing level water from " + from + ".");
        EditorLevel* level = EditorLevel::theLevel;
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(rig.world.stack->getActive(), level);
        EXPECT_FALSE(level->bCloseOnEscape);
        ASSERT_NE(level->editor.get(), nullptr);
        if (c.circleRadiusOrMinus < 0) {
            EXPECT_EQ(level->editor->levelName, L"water");
        } else {
            auto* circle = static_cast<EditorHelperCircle*>(level->collisionList->firstChild);
            ASSERT_NE(circle, nullptr);
            EXPECT_EQ(circle->circleRadius, static_cast<float>(c.circleRadiusOrMinus));
        }
        // A second level waits for the first to close.
        rig.run(L"editlevel cave");
        EXPECT_EQ(rig.lastLine(), "Level water is open; closelevel first.");
        rig.run(L"closelevel");
        EXPECT_EQ(rig.lastLine(), "Level closed.");
        EXPECT_EQ(EditorLevel::theLevel, nullptr);
        EXPECT_EQ(rig.world.stack->getActive(), nullptr);
    }
}

// Saved unchanged, a data-set level gives the very bytes it was read from;
// reopened, the user's copy is what opens.
TEST(EditorConsoleCommands, SavesTheUsersCopy) {
    EditCmdRig rig;
    const std::string original = rig.writeDataSetWater();
    rig.run(L"editlevel water");
    rig.run(L"savelevel");
    const std::string path = rig.userCopy("water");
    EXPECT_EQ(rig.lastLine(), "Level saved: " + path + " (" + std::to_string(original.size()) + " bytes).");
    EXPECT_EQ(readFileBytes(path), original);
    rig.run(L"closelevel");
    rig.run(L"editlevel water");
    EXPECT_EQ(rig.lastLine(), "Editing level water from " + path + ".");
}

// A file that cannot be replaced keeps its old bytes and the reason is printed.
TEST(EditorConsoleCommands, FailedSaveKeepsTheOldFile) {
    EditCmdRig rig;
    rig.run(L"editlevel fresh");
    const std::string path = rig.userCopy("fresh");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    writeFileBytes(path, "old bytes");
    std::filesystem::create_directories(path + ".tmp");
    rig.run(L"savelevel");
    EXPECT_EQ(rig.lastLine(), "Level not saved: creating " + path + ".tmp failed: Is a directory.");
    EXPECT_EQ(readFileBytes(path), "old bytes");
}

// A damaged user copy is refused and left as it is; no data-set level stands in.
TEST(EditorConsoleCommands, DamagedUserCopyIsRefusedUntouched) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    EditCmdRig rig;
    const std::string good = rig.writeDataSetWater();
    const Case cases[] = {
        {"empty", "", "packet too short"},
        {"cut", good.substr(0, good.size() / 2), "array longer than the packet"},
        {"noise", std::string(40, '\xff'), "integer too long"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directories(std::filesystem::path(rig.userCopy("water")).parent_path());
        writeFileBytes(rig.userCopy("water"), c.bytes);
        rig.run(L"editlevel water");
        EXPECT_EQ(rig.lineBeforeLast(), "Level " + rig.userCopy("water") + " not opened: " + c.reason + ".");
        EXPECT_EQ(rig.lastLine(), "Move or delete that file to edit the data set's level water again.");
        EXPECT_EQ(EditorLevel::theLevel, nullptr);
        EXPECT_EQ(rig.world.stack->getActive(), nullptr);
        EXPECT_EQ(readFileBytes(rig.userCopy("water")), c.bytes);
    }
}

// A UID counter at or below a UID of the file (the highest is 9) is raised
// above them all; the level is the edited one before its post-load steps, so
// objects made then count on. An object made next takes a UID of its own,
// and the level saved with it opens again.
TEST(EditorConsoleCommands, UidCounterRaisedAboveTheFilesUids) {
    struct Case {
        int32_t counter;
        const char* logged;
    };
    const Case cases[] = {
        {3, "Next editor UID 3 raised to 10, above every UID of the level."},
        {9, "Next editor UID 9 raised to 10, above every UID of the level."},
        {10, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        EditCmdRig rig;
        EditorLevel* level = makeTestLevel();
        level->editor->nextEditorObjectUID = c.counter;
        writeLevelFile("levels/water.lev", level);
        delete level;
        rig.run(L"editlevel water");
        ASSERT_NE(EditorLevel::theLevel, nullptr);
        EXPECT_EQ(EditorLevel::theLevel->editor->nextEditorObjectUID, 10);
        EXPECT_EQ(rig.world.rig.user.logContains("Next editor UID"), c.logged != nullptr);
        if (c.logged) {
            EXPECT_TRUE(rig.world.rig.user.logContains(c.logged));
        }
        auto* circle = new EditorHelperCircle();
        EXPECT_EQ(circle->editorObjectUID, 10);
        EditorLevel::theLevel->collisionList->appendChild(circle);
        rig.run(L"savelevel");
        rig.run(L"closelevel");
        rig.run(L"editlevel water");
        EXPECT_EQ(rig.lastLine(), "Editing level water from " + rig.userCopy("water") + ".");
        ASSERT_NE(EditorLevel::theLevel, nullptr);
        EXPECT_NE(EditorLevel::findObjectByUID(EditorLevel::theLevel->collisionList.get(), 10), nullptr);
        EXPECT_EQ(EditorLevel::theLevel->editor->nextEditorObjectUID, 11);
    }
}

// Opened for editing, the level's camera is where the editor kept it.
TEST(EditorConsoleCommands, CameraWhereTheEditorKeptIt) {
    EditCmdRig rig;
    EditorLevel* level = makeTestLevel();
    level->editor->nextEditorObjectUID = 10;
    level->editor->editorCamera = Vector(120.0f, -40.0f, -300.0f);
    writeLevelFile("levels/water.lev", level);
    delete level;
    rig.run(L"editlevel water");
    ASSERT_NE(EditorLevel::theLevel, nullptr);
    const Vector eye = EditorLevel::theLevel->pCamera->eye;
    EXPECT_EQ(eye.x, 120.0f);
    EXPECT_EQ(eye.y, -40.0f);
    EXPECT_EQ(eye.z, -300.0f);
}

// A user's copy that does not open names the way back: without it the data
// set's level opens, or a new one where the data set has none.
TEST(EditorConsoleCommands, UnopenableUserCopySaysHowToGetBack) {
    struct Case {
        bool bDataSet;
        const char* hint;
        const char* opensAfter;
    };
    const Case cases[] = {
        {true, "Move or delete that file to edit the data set's level water again.", "./levels/water.lev"},
        {false, "Move or delete that file to start level water anew.", "a new level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opensAfter);
        EditCmdRig rig;
        if (c.bDataSet) rig.writeDataSetWater();
        std::filesystem::create_directories(std::filesystem::path(rig.userCopy("water")).parent_path());
        writeFileBytes(rig.userCopy("water"), "damaged");
        rig.run(L"editlevel water");
        EXPECT_EQ(rig.lastLine(), c.hint);
        std::filesystem::remove(rig.userCopy("water"));
        rig.run(L"editlevel water");
        EXPECT_EQ(rig.lastLine(), std::string("Editing level water from ") + c.opensAfter + ".");
    }
}

// A placed tentacle has no path, which the editor refuses to open: the save
// says so and the user's copy keeps its bytes; once the tentacle has gone,
// the level saves again.
TEST(EditorConsoleCommands, SaveRefusesWhatWouldNotOpenAndKeepsTheOldFile) {
    EditCmdRig rig;
    const std::string path = rig.savedWaterCopy();
    const std::string before = readFileBytes(path);
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(rig.placeFromClassList(&EditorTentacle::classRecord));
    rig.run(L"savelevel");
    EXPECT_EQ(rig.lastLine(), "Level not saved: tentacle without a path (it could not be opened again).");
    EXPECT_EQ(readFileBytes(path), before);
    // The level is still edited, the tentacle in it.
    ASSERT_NE(EditorLevel::theLevel, nullptr);
    rig.run(L"closelevel");
    rig.run(L"editlevel water");
    EXPECT_EQ(rig.lastLine(), "Editing level water from " + path + ".");
}

// An object naming a resource that has no name cannot be written: the save
// says so, the old file stays and the level is still edited.
TEST(EditorConsoleCommands, SaveRefusesAResourceWithoutANameAndKeepsTheOldFile) {
    EditCmdRig rig;
    const std::string path = rig.savedWaterCopy();
    const std::string before = readFileBytes(path);
    ASSERT_FALSE(before.empty());
    Quad unnamed;
    unnamed.setSize(8.0f, 8.0f);
    auto* object = new A99Object();
    object->pSkin = &unnamed;
    EditorLevel::theLevel->layers[EditorLevel::LAYER_FRONT]->appendChild(object);
    rig.run(L"savelevel");
    EXPECT_EQ(rig.lastLine(), "Level not saved: a resource without a name (it could not be written).");
    EXPECT_EQ(readFileBytes(path), before);
    ASSERT_NE(EditorLevel::theLevel, nullptr);
    delete object;
    rig.run(L"savelevel");
    EXPECT_EQ(rig.lastLine().rfind("Level saved: " + path + " (", 0), 0u) << rig.lastLine();
}

// A cave plant keeps frame 0 of its texture as its stem picture; on a tiled
// texture that is a cell without a name. Copied, and given a stem path and
// saved, the plant keeps that picture.
TEST(EditorConsoleCommands, CavePlantOnATiledTextureSavesAndOpensWithItsOwnStem) {
    EditCmdRig rig;
    rig.writeDataSetWater();
    const Quad* cell = rig.tiledCavePlantTexture();
    rig.run(L"editlevel water");
    ASSERT_TRUE(rig.placeFromClassList(&EditorCavePlant::classRecord));
    auto* plant = rig.firstInLayers<EditorCavePlant>();
    ASSERT_NE(plant, nullptr);
    EXPECT_EQ(plant->pRefQuad, cell);
    // A copy (Ctrl+V) goes through the same bytes and keeps it too.
    std::unique_ptr<EditorObject> copy(plant->duplicate());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(static_cast<EditorCavePlant*>(copy.get())->pRefQuad, cell);
    copy.reset();
    auto* stem = new EditorBezierPath();
    stem->position = plant->position;
    stem->addVertex(Vector(0.0f, 0.0f, 0.0f))->setTangent(Vector(0.0f, 60.0f, 0.0f));
    stem->addVertex(Vector(20.0f, 120.0f, 0.0f))->setTangent(Vector(10.0f, 50.0f, 0.0f));
    stem->onEdited();
    plant->parent->appendChild(stem);
    plant->pBezier.set(stem);
    plant->onEdited();
    rig.run(L"savelevel");
    const std::string path = rig.userCopy("water");
    ASSERT_EQ(rig.lastLine().rfind("Level saved: " + path + " (", 0), 0u) << rig.lastLine();
    rig.run(L"closelevel");
    rig.run(L"editlevel water");
    ASSERT_EQ(rig.lastLine(), "Editing level water from " + path + ".");
    auto* opened = rig.firstInLayers<EditorCavePlant>();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->pRefQuad, cell);
    EXPECT_NE(opened->pBezier.get(), nullptr);
}

// Every class the F1 list offers, placed as Ctrl+X places it in the data
// set's water level, then saved, closed and opened again: what was saved
// opens from the user's copy; what was not saved names its reason and
// leaves no file. Three classes need more than a placing gives them. The
// cave plant's texture is tiled, as on a device of small textures, so
// that its own stem picture has no resource name.
TEST(EditorConsoleCommands, EveryListedClassPlacedSavesOnlyWhatOpensAgain) {
    EditCmdRig rig;
    rig.writeDataSetWater();
    rig.tiledCavePlantTexture();
    const std::string path = rig.userCopy("water");
    RuntimeClassManager::getInstance()->buildClassArray();
    const std::vector<RuntimeClass*> records = RuntimeClassManager::getInstance()->classArray;
    int listed = 0, placed = 0;
    std::map<std::string, std::string> refused;
    for (RuntimeClass* record : records) {
        if (!record->isDerivedFrom(&EditorObject::classRecord)) continue;
        ++listed;
        SCOPED_TRACE(wideToUtf8(record->name));
        std::filesystem::remove(path);
        rig.run(L"editlevel water");
        ASSERT_NE(EditorLevel::theLevel, nullptr);
        if (rig.placeFromClassList(record)) ++placed;
        rig.run(L"savelevel");
        const std::string said = rig.lastLine();
        rig.run(L"closelevel");
        rig.run(L"editlevel water");
        if (said.rfind("Level saved: " + path + " (", 0) == 0) {
            EXPECT_EQ(rig.lastLine(), "Editing level water from " + path + ".");
        } else {
            const std::string head = "Level not saved: ", tail = " (it could not be opened again).";
            ASSERT_EQ(said.rfind(head, 0), 0u) << said;
            ASSERT_GT(said.size(), head.size() + tail.size());
            EXPECT_EQ(said.substr(said.size() - tail.size()), tail);
            refused[wideToUtf8(record->name)] = said.substr(head.size(), said.size() - head.size() - tail.size());
            EXPECT_FALSE(std::filesystem::exists(path));
            EXPECT_EQ(rig.lastLine(), "Editing level water from ./levels/water.lev.");
        }
        rig.run(L"closelevel");
        EXPECT_EQ(EditorLevel::theLevel, nullptr);
    }
    EXPECT_GE(listed, 59);
    EXPECT_EQ(placed, listed);
    const std::map<std::string, std::string> expected = {
        {"_08973297", "tentacle without a path"},
        {"_f1d85725", "cave plant without a stem path"},
        {"_f8c7fdfc", "terrain without segments"},
    };
    EXPECT_EQ(refused, expected);
}
