#pragma once
// The mesh skin of a terrain decoration: a lattice of one column per terrain
// segment built from the decoration's settings, drawn only over the columns
// near the visible area.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/paths/MeshSkin.h"

class Camera;
class SceneryTerrainDeco;

class SceneryTerrainDecoSkin : public MeshSkin {
public:
    // Not owned: the decoration owns this skin. NULL once the decoration is
    // deleted; a skin left without one builds and culls nothing.
    ObjectRef<SceneryTerrainDeco> deco{this};

    explicit SceneryTerrainDecoSkin(SceneryTerrainDeco* owner);
    ~SceneryTerrainDecoSkin() override;

    // The lattice from the decoration's terrain, picture and flags; false
    // (nothing built) without a terrain with segments or a picture.
    bool build();
    // The columns near what the camera shows at depth 0.
    void draw(Renderable* renderable) override;
    // The columns to draw through the camera (all of them up to 7 columns);
    // false when none.
    bool visibleColumns(const Camera* camera, int32_t* first, int32_t* last) const;
    // The height profile of column i from flags 0x8, 0x10, 0x20 and 0x40.
    static float profile(int32_t flags, int32_t i, int32_t columns);
};
