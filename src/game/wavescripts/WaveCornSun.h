#pragma once
// "Popcorn" / "Turn up the heat!": twelve corn cobs drift in from the sides
// in groups of three, four and five, one group at a time. Shots only push
// them; a cob kept in the top fifth heats up and pops. A sun hangs over the
// top edge on presenting clients: it rises as the cobs come in, sets once
// the enemy layer is empty, and the wave ends a second later. The wave's
// state is the stage: 0 before the build, 1 cobs in play, 2 sunset, 3 over.
#include <cstdint>

#include "engine/core/object/ObjectReference.h"
#include "game/waves/WaveScript.h"

class GodCorona;
class GroupFirstN;

class WaveCornSun : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t STATE_PLAY = 1;
    static constexpr int32_t STATE_SUNSET = 2;
    static constexpr int32_t STATE_DONE = 3;
    static constexpr int32_t GROUPS = 3;

    // The two sun pictures: presentation of this client alone, never
    // registered, owned by the front effects layer; NULL where none was
    // built (the server, the second local player's client) or once the
    // layer deleted them.
    ObjectRef<GodCorona> pCorona1{this};
    ObjectRef<GodCorona> pCorona2{this};

    WaveCornSun();
    // Asks the layer to delete the suns that are still there.
    ~WaveCornSun() override;

    // The state machine; then on the server the sunset once the enemy layer
    // and the controller's waiting enemies are empty, and here the sun's size.
    void tick(double time, double delta) override;
    // The wave's values, then its stage; a peer's stage outside 0 to 3 or a
    // time in state that is not finite marks the packet malformed.
    void netSerializeState(Packet& packet) override;
    // A presenting client builds its two suns (once).
    void netPostReplicate() override;
    // Only once the sun has set, and then the base's test.
    bool isFinished() override;
    // The sunset ends the wave a second later.
    void local_onStateChange(ReceivedPacket* from) override;
    // The three groups of cobs, then stage 1.
    void local_createWave(ReceivedPacket* from) override;

    // The sun's size factor in a stage after that many seconds in it.
    static float sunSize(int32_t stage, double timeInState);

private:
    // Group k and its k + 3 cobs, alternating left and right.
    static bool buildGroup(GroupFirstN* outer, int32_t k, float width, float height);
    static GodCorona* makeCorona(const wchar_t* skin, float rotationRate, uint32_t colour, float height);
    void applySunSize();
};
