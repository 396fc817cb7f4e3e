#pragma once
// The glow that marks an enemy that may drop a key: a god corona around the
// enemy that fades in, shines for 15 s and fades out over 1 s, then ends.
// The server runs the states; clients fade and animate the corona.
#include "app/GodCorona.h"
#include "fx/InterpolatedValue.h"
#include "game/framework/GameObject.h"

class KeyGlow : public GameObject {
    OQA_DECLARE_CLASS();

public:
    enum { STATE_FADE_IN = 1, STATE_FADE_OUT = 2, STATE_END = 3 };

    // Requested size over the corona skin's width: the scale at full brightness.
    float glowScale = 0.0f;
    // Brightness 0 to 1: ease out, clamped, 0.5 s for a full change.
    InterpolatedValue fade{3, true, false, 2.0f};
    // "godcorona2:0", no spin, phase speed 4.
    GodCorona corona;

    // The resource "godcorona2:0" must exist.
    KeyGlow();

    // glowScale from the size, then STATE_FADE_IN at once.
    virtual void local_construct(float size);

    // Clients only: fade and animate the corona.
    void tick(double time, double delta) override;
    // The corona at the glow's position.
    void render() override;
    // GameObject's state, the state machine, fade, glowScale.
    void netSerializeState(Packet& packet) override;
    void local_onStateChange(ReceivedPacket* from) override;
};
