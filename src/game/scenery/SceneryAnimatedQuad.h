#pragma once
// A free-standing scenery picture drawn as a fan of shards whose rim wobbles
// (a glowing corona, an anemone), optionally turning slowly. Drawn only with
// the detail setting High.
#include "game/level/SceneryObject.h"

class GodCoronaSkin;
class Quad;

class SceneryAnimatedQuad : public SceneryObject {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t SHARDS = 64;

    // Not owned; "vantrelle:0" until a picture is assigned.
    Quad* pRefQuad = nullptr;
    // Speed of the rim animation.
    double timeFactor = 1.0;
    // Radians per second about z.
    float rotationRate = 0.0f;

    SceneryAnimatedQuad();
    ~SceneryAnimatedQuad() override;

    // Rim and turn while visible; the rim is laid out when it is drawn or
    // measured, so a world nobody draws (a server's) never lays it out.
    void tick(double time, double delta) override;
    void render() override;
    // The corona's fan as it is now.
    bool getDrawnBoxes(const Camera* camera, std::vector<DrawnBox>* boxes) override;
    // A fresh corona over the picture.
    void netPostReplicate() override;
    void addPropertiesTo(PropertyContainer* container) override;
    void onEdited() override;

    // The corona skin; null before netPostReplicate.
    GodCoronaSkin* getCorona() const;

private:
    // The rim's phase at the last visible tick, not yet laid out.
    float coronaPhase = 0.0f;
    bool bCoronaDue = false;

    // The picture into the corona, at rest.
    void refreshCorona();
    // The rim at coronaPhase, when a tick has moved it since.
    void layOutCorona();
};
