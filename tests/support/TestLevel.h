#pragma once
// A small scenery level for the game's tests, built in memory and written as
// a level file with the level reader's own packet.
//
//   LevelPictures pictures;                      // stub skins the level names
//   EditorLevel* level = makeTestLevel();        // terrain, rail, circle, scenery
//   writeLevelFile("levels/water.lev", level);   // into the current folder
//   delete level;
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ContextEditor;
class EditorLevel;
class Quad;
class ResourceManager;
class Skin;

// Stub quads (32 x 32, no texture) for "editor_icons:0" to ":26",
// "vantrelle:0" and the enemy spawners' pictures, in the engine's resource
// manager; one is made (and removed again) when the engine has none. Names the manager knows are left alone.
class LevelPictures {
public:
    LevelPictures();
    ~LevelPictures();
    LevelPictures(const LevelPictures&) = delete;
    LevelPictures& operator=(const LevelPictures&) = delete;

    // Registers one more stub quad under the name.
    Skin* add(const std::wstring& name);
    // Stub quads (64 x 64) for frame 0 of every picture the resource
    // manifest registers, which is what generated levels name.
    void addManifestQuads();

private:
    std::unique_ptr<ResourceManager> ownManager;
    std::vector<std::unique_ptr<Skin>> skins;
    std::vector<std::unique_ptr<Quad>> quads;
};

// Four layers, a terrain of 16 columns 32 apart at (0, -200) (upper edge 100,
// lower edge -50), a rail of three nodes ((0, 0) type 2, (400, 0) type 1,
// (800, 200) type 2), a helper circle with editor UID 7 at (100, 50), the
// studio logo ("vantrelle:0") in the front layer and a scenery object in
// the rear layer. Numbered as after loading.
EditorLevel* makeTestLevel();

// A level being edited for the scope's lifetime: EditorLevel::theLevel is
// the level (given or made with its structure and editor) and comes back
// to what it was at the end. A level the scope made is deleted with it.
//
//   EditingScope editing;                        // a new, empty level
//   editing.level->layers[EditorLevel::LAYER_FRONT]->appendChild(object);
class EditingScope {
public:
    EditorLevel* const level;

    explicit EditingScope(EditorLevel* edited = nullptr);
    ~EditingScope();
    EditingScope(const EditingScope&) = delete;
    EditingScope& operator=(const EditingScope&) = delete;

    // The level's editor context.
    ContextEditor* editor() const;

private:
    EditorLevel* const previous;
    const bool bOwnsLevel;
};

// The level-file bytes of the level.
std::vector<uint8_t> levelBytes(EditorLevel* level);
// Writes them under the path (folders made as needed).
void writeLevelFile(const std::string& path, EditorLevel* level);
