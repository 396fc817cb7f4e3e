#pragma once
// The level-file reader as the fuzz target and the mutation test drive it:
// the bytes are a level file. Checked on every input: a refused level comes
// back as NULL with a reason; an accepted one passes the reader's own check
// and answers every rail and terrain question with numbers (nothing read
// past an array, no division by zero), then goes without a leak.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/ResourceManifest.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Quad.h"
#include "game/level/EditorCameraRailNode.h"
#include "game/level/EditorLevel.h"
#include "game/level/EditorTerrain.h"
#include "game/level/LevelFile.h"

namespace levelfuzz {

// The most frames a picture of the data set has (tools/datagen/pictures/
// PictureTable.cpp): a level's objects name pictures by frame ("ufoPilot:2").
constexpr int MAX_PICTURE_FRAMES = 48;

// Every frame a level may name: each frame up to MAX_PICTURE_FRAMES of every
// picture of the resource manifest and of the editor's own pictures, the
// studio logo's last (ensurePictures' mark of a stubbed manager).
inline std::vector<std::wstring> levelPictureNames() {
    std::vector<std::wstring> pictures = {L"editor_icons", L"editor_symbols", L"editor_circle", L"editor_x"};
    for (const ResourceManifest::Picture& row : ResourceManifest::pictures()) pictures.push_back(row.name);
    for (const ResourceManifest::SymbolPicture& row : ResourceManifest::symbolPictures()) pictures.push_back(row.name);
    pictures.push_back(L"vantrelle");
    std::vector<std::wstring> names;
    for (const std::wstring& picture : pictures)
        for (int frame = 0; frame < MAX_PICTURE_FRAMES; ++frame)
            names.push_back(picture + L":" + std::to_wstring(frame));
    return names;
}

// Stub quads for the frames of levelPictureNames that the engine's resource
// manager lacks (one is made when there is none); they live as long as the
// process. A caller whose resource manager goes before the process adds
// them itself first (the tests' LevelPictures).
inline void ensurePictures() {
    static std::unique_ptr<ResourceManager> manager;
    static std::vector<std::unique_ptr<Quad>> quads;
    // The manager stubbed last; its last stub tells a new one at the same address from it.
    static const ResourceManager* stubbed = nullptr;
    if (!OQA->pResourceManager) {
        manager = std::make_unique<ResourceManager>();
        OQA->pResourceManager = manager.get();
    }
    const std::wstring last = L"vantrelle:" + std::to_wstring(MAX_PICTURE_FRAMES - 1);
    if (stubbed == OQA->pResourceManager && OQA->pResourceManager->find(last, false)) return;
    for (const std::wstring& name : levelPictureNames()) {
        if (OQA->pResourceManager->find(name, false)) continue;
        quads.push_back(std::make_unique<Quad>());
        quads.back()->setSize(64.0f, 64.0f);
        OQA->pResourceManager->addResource(name, quads.back().get());
    }
    stubbed = OQA->pResourceManager;
}

// The failed check, or nullptr.
inline const char* runLevelReader(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(LevelFile::MAX_FILE_SIZE)) return nullptr;
    ensurePictures();
    std::wstring reason;
    EditorLevel* level = LevelFile::read(data, static_cast<int32_t>(size), &reason);
    if (!level) return reason.empty() ? "refused level without a reason" : nullptr;
    std::unique_ptr<EditorLevel> owner(level);
    if (!reason.empty()) return "accepted level with a reason";
    if (!LevelFile::check(level, LevelFile::FOR_PLAY).empty()) return "accepted level fails the check";
    // The rail: positions along it, projections, nodes by rail.
    for (float d : {-10.0f, 0.0f, 1.0f, 100.0f, 1e6f}) level->projectOntoCameraRail(level->getCameraRailPosition(d));
    for (int32_t rail = -1; rail < 3; ++rail)
        if (EditorCameraRailNode* node = level->findCameraRailNode(rail))
            if (node->getAccelerationDistance() < 0.0f) return "negative braking distance";
    level->setCameraPosition(10.0f, 20.0f, -400.0f);
    // Terrains: every column and a sweep of points.
    for (BasicLink* link = level->terrainList->firstChild; link; link = link->next) {
        EditorTerrain* terrain = static_cast<EditorTerrain*>(link);
        for (int32_t column = -1; column <= terrain->segments; ++column) {
            terrain->getVertex(0, column);
            terrain->getVertex(1, column);
        }
        for (float x = -5000.0f; x <= 5000.0f; x += 250.0f) {
            const Vector p(x, 0.0f, 0.0f);
            const int32_t column = terrain->getSegmentIndexAt(p);
            if (column < 0 || column >= terrain->segments) return "column outside the terrain";
            terrain->isPointOver(p);
            Vector velocity(1.0f, -10.0f, 0.0f);
            terrain->getHeightAt(&velocity, p);
        }
    }
    return nullptr;
}

}  // namespace levelfuzz
