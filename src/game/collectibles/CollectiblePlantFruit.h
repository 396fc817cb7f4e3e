#pragma once
// The cave plant's fruit, worth 5,000 points: it pops out along a short
// straight flight, sinks and sways, shrinks away over the last 15 % of its
// one to three seconds and is gone. Hard to touch: a third of the usual
// touch radius.
#include <cstdint>

#include "game/collectibles/Collectible.h"

class CollectiblePlantFruit : public Collectible {
    OQA_DECLARE_CLASS();

public:
    // Where the flight begins and ends.
    Vector start;
    Vector end;
    // Seconds until it disappears.
    double duration = 0.0;
    // Radians per second and radians of the sideways sway.
    double swayFrequency = 0.0;
    double swayPhase = 0.0;
    // Seconds since construction.
    double elapsed = 0.0;

    // Worth 5,000, touch sensitivity 0.25, its picture at a random angle.
    CollectiblePlantFruit();

    // Flight, sink, sway and shrink, then the touch test at the new
    // position; the server removes it when its time is up.
    void tick(double time, double delta) override;
    // Collectible's state, start and end (x, y as halves), the four times
    // as halves, then the colour.
    void netSerializeState(Packet& packet) override;
    // The points, and the sound on clients.
    void local_collect(CollisionCircle* collector) override;

    // Sender and handler of the construct record in CollectiblePlantFruitRPCs.h.
    void construct(uint32_t colour, const Vector& where, float angle, float distance);
    virtual void local_construct(uint32_t colour, const Vector& where, float angle, float distance);

    // The fruit's place after that many seconds of its life (no removal).
    void place(double seconds);
};
