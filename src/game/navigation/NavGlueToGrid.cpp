/*
 * Reads the target from one knot of a referenced grid in each step, so the owner follows the grid
 * as it changes. The server also watches the reference and asks for the owner's removal when the
 * grid is gone.
 */
#include "game/navigation/NavGlueToGrid.h"

#include "engine/core/ErrorManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPCRecord.h"
#include "game/framework/EnemyLinks.h"
#include "game/framework/GameObject.h"
#include "game/navigation/NavGlueToGridRPCs.h"
#include "game/navigation/NavigatorHost.h"

OQA_IMPLEMENT_HASHED_CLASS(NavGlueToGrid, 0x9c17d91b, OQA_PARENT(NavCommand), OQA_LINK_FACTORY(NavGlueToGrid))

namespace {

// A helper grid's knots: every grid is a knot grid.
KnotGrid& knotsOf(HelperGrid* grid) {
    // The cast starts from the plain object behind the grid; the assertion holds callers to grids
    // that really are knot grids.
    auto* knots = dynamic_cast<KnotGrid*>(asObject(grid));
    OQA_ASSERT(knots);
    return *knots;
}

}  // namespace

void NavGlueToGrid::netSerializeState(Packet& packet) {
    NavCommand::netSerializeState(packet);
    serializeReference(packet, pGrid, rpcargument::classRecordOf<HelperGrid>());
    packet.doInt(&knotX);
    packet.doInt(&knotY);
    packet.doBool(&bUseLocalCoordinates);
}

void NavGlueToGrid::step(double, double) {
    serverOnly([this] {
        GameObject* owner = getOwner();
        // This only raises a request flag, so the owner still exists for the rest of the step.
        if (!pGrid && owner) owner->bDestroyRequested = true;
    });
    // With no grid the target and angle keep their last values on every peer.
    if (HelperGrid* grid = referenced(pGrid))
        targetPosition = knotsOf(grid).getKnotPosition(knotX, knotY, &targetAngle, bUseLocalCoordinates);
}

void NavGlueToGrid::local_construct(HelperGrid* grid, int32_t x, int32_t y, bool bLocal) {
    pGrid.setTarget(asObject(grid));
    knotX = x;
    knotY = y;
    bUseLocalCoordinates = bLocal;
}
