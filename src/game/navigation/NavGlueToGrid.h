#pragma once
// Holds a knot of a formation grid; the server removes the owner once the
// grid is gone.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/navigation/NavCommand.h"

class HelperGrid;

class NavGlueToGrid : public NavCommand {
    OQA_DECLARE_CLASS();

public:
    ObjectRef<HelperGrid> pGrid{this};
    // Clamped into the grid by its knot lookup.
    int32_t knotX = 0;
    int32_t knotY = 0;
    // The knot in the grid's own frame (the grid attached as the formation)
    // rather than in world coordinates.
    bool bUseLocalCoordinates = false;

    // After the command's fields: the grid, knotX, knotY, bUseLocalCoordinates (bit).
    void netSerializeState(Packet& packet) override;
    // The server's removal of an owner whose grid is gone, then the target
    // := the knot's position and heading.
    void step(double time, double delta) override;
    // Handlers of the records in NavGlueToGridRPCs.h.
    virtual void local_construct(HelperGrid* grid, int32_t knotX, int32_t knotY, bool bUseLocalCoordinates);
};
