#pragma once
// "Black Hole Skipping": a row of portals drops in from above the top edge
// and drifts, each inside its own band of the field. Rows of ten birds come
// one row at a time; each bird shows up at a portal, glides to the next,
// vanishes into it and shows up at the one after, round and round until it
// is shot. The later form has a fourth portal, a fourth row (saucers) and a
// wider field.
#include <array>
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class PortalEnemy;

class WaveBlackHoles : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t MAX_PORTALS = 4;
    static constexpr int32_t ROW_MEMBERS = 10;
    using Portals = std::array<PortalEnemy*, MAX_PORTALS>;

    WaveBlackHoles();
    // The base intro, then the field zoom of the form.
    void local_showIntro() override;
    // The row queue, the portals, then the rows.
    void local_createWave(ReceivedPacket* from) override;

    // Portals and rows: 3, or 4 in the later form.
    int32_t portalCount() const;

private:
    // Portal p of n, dropped above the top edge and drifting in its band.
    // NULL when this peer's role refused an object.
    static PortalEnemy* buildPortal(int32_t p, int32_t n, const Bounds& bounds);
    // Row g into the queue: its release group and ten birds, each cycling
    // through the portals. False when this peer's role refused an object.
    static bool buildRow(GroupFirstN* queue, int32_t g, const Portals& portals, int32_t n);
    // The bird's cycle: appear at a portal, glide to the next, for each pair.
    static bool appendCycle(Navigator* navigator, const Portals& portals, int32_t n);
};
