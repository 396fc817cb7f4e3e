/*
 * Builds levels for editor and file tests without the game's data. LevelPictures registers blank
 * pictures under the names that are looked up, EditingScope makes one level the current one for a
 * while, and makeTestLevel assembles a small level that levelBytes and writeLevelFile turn into
 * bytes. Pictures come first, since makeTestLevel reads the resource manager.
 */
#include "support/TestLevel.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "app/ResourceManifest.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "game/editor/ContextEditor.h"
#include "game/level/A99Object.h"
#include "game/level/ContextParallaxLayer.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorHelperCircle.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/level/LevelFile.h"
#include "game/level/SceneryObject.h"
#include "platform/WideText.h"

LevelPictures::LevelPictures() {
    // A manager already in place is used as it is; one is made, and owned here, only when there is
    // none.
    if (!OQA->pResourceManager) {
        ownManager = std::make_unique<ResourceManager>();
        OQA->pResourceManager = ownManager.get();
    }
    // Registers editor_icons:0 to editor_icons:26.
    for (int frame = 0; frame < 27; ++frame) add(formatString(L"editor_icons:%d", frame));
    add(L"vantrelle:0");
    for (const wchar_t* name : {L"bossCave:0", L"bossCoop:0", L"bossIceCube:0", L"bossJellyfish:0", L"chaingunBase:0",
                                L"chick:0", L"chickScuba:0", L"iceRocks:0", L"jellyfish:0", L"sphereship5:0",
                                L"submarine:0", L"ufoPilot:2", L"ufoPilot:4"})
        add(name);
}

LevelPictures::~LevelPictures() {
    // Cleared only while it still points to the manager owned here, which is destroyed right after
    // this body; a manager from elsewhere stays in place.
    if (ownManager && OQA->pResourceManager == ownManager.get()) OQA->pResourceManager = nullptr;
}

Skin* LevelPictures::add(const std::wstring& name) {
    // A name already registered returns its existing picture, size unchanged, so adding it twice
    // is harmless.
    if (OqaBase* known = OQA->pResourceManager->find(name, false)) return static_cast<Skin*>(known);
    // Quads, as the data set's frames are: sprites take their picture as one.
    auto skin = std::make_unique<Quad>();
    skin->setSize(32.0f, 32.0f);
    OQA->pResourceManager->addResource(name, skin.get());
    // The manager was given a raw pointer; the vector holds the ownership. Moving the unique_ptr
    // does not move the picture, so that pointer stays good.
    skins.push_back(std::move(skin));
    return skins.back().get();
}

void LevelPictures::addManifestQuads() {
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures()) {
        const std::wstring name = std::wstring(row.name) + L":0";
        // Names registered earlier, such as those from the constructor, keep their 32 by 32
        // picture instead of getting a 64 by 64 one.
        if (OQA->pResourceManager->find(name, false)) continue;
        auto quad = std::make_unique<Quad>();
        quad->setSize(64.0f, 64.0f);
        OQA->pResourceManager->addResource(name, quad.get());
        quads.push_back(std::move(quad));
    }
}

namespace {

EditorLevel* levelWithEditor(EditorLevel* edited) {
    if (edited) return edited;
    EditorLevel* made = new EditorLevel();
    made->local_buildLevelStructure();
    return made;
}

}  // namespace

// With null the scope builds a level of its own and deletes it at the end; a level passed in stays
// the caller's. Nested scopes must end in reverse order, as each restores the level it found.
EditingScope::EditingScope(EditorLevel* edited)
    : level(levelWithEditor(edited)), previous(EditorLevel::theLevel), bOwnsLevel(edited == nullptr) {
    EditorLevel::theLevel = level;
}

EditingScope::~EditingScope() {
    // Restored before the delete, so theLevel does not go on naming a deleted level.
    EditorLevel::theLevel = previous;
    if (bOwnsLevel) delete level;
}

ContextEditor* EditingScope::editor() const { return level->editor.get(); }

EditorLevel* makeTestLevel() {
    EditorLevel* level = new EditorLevel();
    level->local_buildLevelStructure();

    EditorTerrain* terrain = new EditorTerrain();
    terrain->local_resizeTerrain(16, 32);
    // The loop bound must match the 16 given to local_resizeTerrain; every entry gets the same
    // pair of heights.
    for (int32_t i = 0; i < 16; ++i) terrain->setHeights(i, 100.0f, -50.0f);
    terrain->position = Vector(0.0f, -200.0f, 0.0f);
    terrain->editorObjectUID = 1;
    terrain->updateVisuals();
    level->terrainList->appendChild(terrain);

    const struct {
        float x, y;
        int32_t type;
    } nodes[] = {{0.0f, 0.0f, 2}, {400.0f, 0.0f, 1}, {800.0f, 200.0f, 2}};
    // The terrain has UID 1, so the three nodes take 2, 3 and 4. The objects below use 7, 8 and 9,
    // which leaves room for two more nodes before a UID repeats.
    int32_t uid = 2;
    for (const auto& n : nodes) {
        EditorCameraRailNode* node = new EditorCameraRailNode();
        node->position = Vector(n.x, n.y, 0.0f);
        node->nodeType = n.type;
        node->cameraSpeed = 50.0f;
        node->editorObjectUID = uid++;
        node->updateVisuals();
        level->cameraRailNodeList->appendChild(node);
    }

    EditorHelperCircle* circle = new EditorHelperCircle();
    circle->position = Vector(100.0f, 50.0f, 0.0f);
    circle->circleRadius = 30.0f;
    circle->editorObjectUID = 7;
    circle->updateVisuals();
    level->collisionList->appendChild(circle);

    A99Object* logo = new A99Object();
    // Needs a resource manager in place, which a living LevelPictures provides along with this
    // picture.
    logo->pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"vantrelle:0", true));
    logo->editorObjectUID = 8;
    logo->updateVisuals();
    level->layers[EditorLevel::LAYER_FRONT]->appendChild(logo);

    SceneryObject* scenery = new SceneryObject();
    scenery->position = Vector(-100.0f, 0.0f, 0.0f);
    scenery->editorObjectUID = 9;
    scenery->updateVisuals();
    level->layers[EditorLevel::LAYER_REAR]->appendChild(scenery);

    // Comes last, when every object already sits in its list or layer.
    level->netPostReplicate();
    return level;
}

std::vector<uint8_t> levelBytes(EditorLevel* level) { return LevelFile::write(level); }

void writeLevelFile(const std::string& path, EditorLevel* level) {
    const std::filesystem::path file(path);
    // A bare file name has no parent path, and creating an empty path would fail.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    // The bytes are made before the file is opened and truncated, so an exception while making
    // them leaves an existing file as it was.
    const std::vector<uint8_t> bytes = levelBytes(level);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
