#pragma once
// The picture of a player's spaceship: hull, cockpit, three paint-job layers
// and two shine layers drawn with the model's transform, two side flames and
// the engine flame. Every layer takes its frame from one banking value, so
// the ship rolls visibly as it moves sideways.
#include <cstdint>

#include "engine/gfx/Renderable.h"
#include "game/effects/ExhaustFlame.h"

class Packet;
class Texture;
struct SpaceshipCustomizationData;

class SpaceshipModel : public Renderable {
public:
    enum { HULL_CLASSIC = 1, HULL_ALTERNATIVE = 2 };
    // How setRoll picks the frame.
    enum { ROLL_FLYING = 0, ROLL_CUSTOMIZATION = 1, ROLL_STORY = 2 };

    int32_t hullType = 0;
    // Frame sequences (texture resources); none where null.
    Texture* hullFrames = nullptr;
    Texture* cockpitFrames = nullptr;
    Texture* fuselagePaintFrames = nullptr;
    Texture* podsPaintFrames = nullptr;
    Texture* wingPaintFrames = nullptr;
    Texture* specularFrames = nullptr;
    // Last banking value, -1..1.
    float roll = 0.0f;
    // The chosen frame as a fraction of the hull sequence, mapped to -1..1.
    float framePosition = 0.0f;
    ExhaustFlame exhaust;
    Renderable sideFlame1;
    Renderable sideFlame2;
    Renderable hullSprite;
    Renderable cockpitSprite;
    Renderable fuselagePaintSprite;
    Renderable podsPaintSprite;
    Renderable wingPaintSprite;
    Renderable specularSprite;
    Renderable specularSprite2;
    // 0: none.
    int32_t fuselagePaintJob = 0;
    int32_t podsPaintJob = 0;
    int32_t wingPaintJob = 0;

    // Hull type 1, level.
    SpaceshipModel();
    ~SpaceshipModel() override;

    // 1 classic, 2 the alternative hull (only the hull sequence changes).
    void setHullType(int32_t type);
    void setRoll(int mode, float newRoll);
    // Numbers outside the table give no layer; frames change at the next setRoll.
    void setPaintJobs(int32_t fuselage, int32_t pods, int32_t wing);
    void setColours(uint32_t hull, uint32_t cockpit, uint32_t fuselage, uint32_t pods, uint32_t wing,
                    uint32_t specular, uint32_t specular2, uint32_t exhaustColour, uint32_t exhaustColour2);
    // A record in the applied form (SpaceshipCustomizationData::fromProfile).
    void applyCustomization(const SpaceshipCustomizationData& record);
    void setExhaust(float throttle);
    void restartExhaust();

    void tick(double time, double delta) override;
    void render() override;
    // OqaBase's part, the nine sprite colours, the three paint jobs, the flame.
    void netSerializeState(Packet& packet) override;
    // The paint jobs again from the three numbers.
    void netPostReplicate() override;
    // The layers take the model's world matrix.
    void updateVisuals() override;

private:
    // The seven layers in drawing order.
    Renderable* layers[7];
};
