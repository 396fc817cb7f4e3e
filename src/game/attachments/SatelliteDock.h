#pragma once
// A docking station on a player's ship: hosts one satellite of its category,
// ticks and draws it while docked, and lets it go when given another one or
// none. The ship shows, hides and fills its docks every tick.
#include <cstddef>
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Renderable.h"

class Packet;
class PlayerInfo;
class Satellite;
class Texture;

class SatelliteDock : public Renderable {
    OQA_DECLARE_CLASS();

public:
    enum DisplayMode { DISPLAY_HIDDEN = 1, DISPLAY_SHOWN = 2, DISPLAY_NEAREST = 3 };
    // Radians a second the nearest dock turns.
    static constexpr float NEAREST_SPIN = 2.0f;

    // "dock": frame 0 shown, frame 1 nearest; none on a peer without resources.
    Texture* pDockSkin = nullptr;
    int32_t dockCategory = 0;
    // The player whose ship carries the dock.
    ObjectRef<PlayerInfo> pOwner{this};
    // Must host a satellite before this dock takes one; none for most docks.
    ObjectRef<SatelliteDock> pPreviousDock{this};
    // Place relative to the ship before the turn by the scroll direction.
    Vector dockOffset;
    ObjectRef<Satellite> hostedSatellite{this};
    int32_t displayMode = DISPLAY_HIDDEN;
    // Takes no satellite.
    bool bLocked = false;

    // Hidden until the ship shows it.
    SatelliteDock();
    // Deletes the hosted satellite.
    ~SatelliteDock() override;

    // Handlers of the records in SatelliteDockRPCs.h.
    virtual void local_construct(int32_t category, PlayerInfo* owner, SatelliteDock* previous, Vector offset);
    // Releases the hosted satellite, then docks the new one (or none). The
    // new one must be drifting (a live child of the satellite layer): any
    // other is refused from a peer and fatal from the program.
    virtual void local_setSatellite(ReceivedPacket* from, Satellite* satellite);
    virtual void local_setLocked(bool bFlag);

    // Local, every tick: 1 hidden, 2 frame 0, 3 frame 1 and spinning; other
    // modes are only stored.
    void setDisplayMode(int32_t mode);
    // Not locked, empty, the satellite's category, and the previous dock (if
    // any) occupied.
    bool canAcceptSatellite(const Satellite* satellite) const;

    void tick(double time, double delta) override;
    // The dock, then the hosted satellite even while the dock is hidden.
    void render() override;
    // Child list, category, owner, previous dock, offset, satellite, mode, lock.
    void netSerializeState(Packet& packet) override;
    // Saved games: the dock under its local index, then its satellite.
    virtual void saveState(Packet& packet);

private:
    // The frame of pDockSkin; the transform only changes with the frame.
    void showFrame(size_t frame);
    // True (after the report) when the satellite may not dock.
    static bool refuseSatellite(ReceivedPacket* from, Satellite* satellite, OqaBase* layer);
};
