#pragma once
// A crystal a cave level places: it copies its placement from its editor
// crystal, scrolls with the level and goes once it has been seen and has
// left the screen, or when the level has scrolled past its disappear mark.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/enemies/CrystalBase.h"

class Packet;

class Crystal : public CrystalBase {
    OQA_DECLARE_CLASS();

public:
    // In the controller's loaded level; clears when the level goes.
    ObjectRef<Renderable> editorObject{this};
    bool bSeen = false;

    // 2500 points a stage, 25000 for the kill.
    Crystal();
    ~Crystal() override = default;

    using CrystalBase::local_construct;
    // The body, then the editor crystal of that UID in the level's misc
    // list. None: fatal in the program's own spawn, malformed from a host.
    virtual void local_construct(ReceivedPacket* from, int32_t uid);

    // Follows the level; the server removes it as above.
    void tick(double time, double delta) override;
    // The stage's state, then the editor crystal as its editor UID; a host's
    // UID that the level does not hold is malformed.
    void netSerializeState(Packet& packet) override;
    // Turn, scale and colour of the editor crystal.
    void netPostReplicate() override;

    // The editor crystal of that UID in the level's misc list, or NULL.
    static Renderable* findEditorCrystal(int32_t uid);
};
