#pragma once
// A terrain decoration that sways in a travelling wave (seaweed): the built
// lattice is its rest shape, restored and waved every frame on the clients
// while the detail setting is High.
#include "game/scenery/SceneryTerrainDeco.h"

class SceneryTerrainDecoMesh : public SceneryTerrainDeco {
    OQA_DECLARE_CLASS();

public:
    SceneryTerrainDecoMesh();
    ~SceneryTerrainDecoMesh() override;

    void tick(double time, double delta) override;
    void netPostReplicateLate() override;
    // The base's rebuild, then the new rest shape.
    void onEdited() override;
};
