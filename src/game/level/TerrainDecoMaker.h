#pragma once
// How a level makes the decorations along its default terrain, whose classes
// build above the level: the scenery installs the maker at static
// initialisation.
#include <cstdint>

class EditorTerrain;
class OqaBase;

struct TerrainDecoMaker {
    // A decoration along the terrain, constructed: a lattice or a flat one,
    // the name of its picture, its flags; null while none is installed.
    static inline OqaBase* (*make)(EditorTerrain* terrain, bool bMesh, const wchar_t* picture, int32_t flags) = nullptr;
};
