#pragma once
// The context behind the play field, the controller's first child. In open
// space a scrolling starfield (and, at high detail, a hyperspace starfield
// that fades in during a jump); on scenery planets the kind's own backdrop:
// a water tint, storm flashes with thunder, or an earth backdrop with rising
// sparks; black in the cave. Every peer keeps the kind, speed and direction;
// the animation runs on clients only.
#include <cstdint>
#include <memory>

#include "engine/gfx/MathConstants.h"
#include "fx/ContextBlender.h"
#include "fx/InterpolatedValue.h"
#include "game/framework/Scenery.h"

class PlayField;
class Packet;
class Renderable;
class Starfield;

class ContextBackground : public ContextBlender, public Scenery {
    OQA_DECLARE_CLASS();

public:
    enum { STARFIELD_DEFAULT = 0 };

    // How far the hyperspace starfield is faded in (0..1); a change takes 4 s.
    InterpolatedValue hyperspaceAmount{1, true, false, 0.25f};
    std::unique_ptr<Starfield> starfield;
    // Clients at high detail only; made with alpha 0.
    std::unique_ptr<Starfield> hyperspaceStarfield;
    // The last speed and direction set; replicated.
    float scrollSpeed = 0.0f;
    float scrollDirection = HALF_PI;
    // 0 before the first kind is set, then 1 to 5.
    int32_t sceneryKind = 0;
    // Backdrops of kinds 2, 4 and 5, made on clients when their kind is first
    // set: the sea (tinted by depth), the storm's sky with its rain, the
    // lightning's light (its alpha the flash), the earth's sky.
    std::unique_ptr<Renderable> waterOverlay;
    std::unique_ptr<Renderable> stormLayer;
    std::unique_ptr<Renderable> stormFlashLayer;
    // Seconds spent in kind 4, and when the next flash comes.
    double thunderClock = 0.0;
    double nextThunderTime = 10.0;
    // Brightness of the lightning flash.
    InterpolatedValue flash{2, true, false, 1.0f};
    std::unique_ptr<Renderable> earthBackdrop;
    // Children are the StormSparks of kind 5.
    OqaBase sparks;
    // Context time when the next spark may come.
    double nextSparkTime = 0.0;

    ContextBackground();
    ~ContextBackground() override;

    // The OqaBase part, then speed and direction as half floats.
    void netSerializeState(Packet& packet) override;
    // The starfield eases to the replicated speed and direction.
    void netPostReplicate() override;
    // The children, then on clients the animation of the current kind.
    void tickContents(double time, double delta) override;
    void renderContents() override;

    // Handlers of the records in ContextBackgroundRPCs.h.
    void local_setSceneryType(int32_t kind);
    void local_setScrollSpeed(bool hyperspace, float speed);
    void local_setScrollDirection(float angle);
    // Every peer; only the default style is ever sent.
    void setStarfieldStyle(int32_t style);
    void local_setStarfieldStyle(int32_t style);

    // Factor on the background camera's distance at a play-field zoom: the
    // open-space starfield (kinds 0 and 1) recedes half as much as the play
    // field, (zoom - 1) * 0.5 + 1; scenery kinds keep 1.
    float getZoomDepthFactor(float zoom) const;

    // Scenery: the background's part (the sea, its camera, hyperspace).
    bool isUnderwaterScenery() const override;
    bool findCameraHeight(float* height) const override;
    float hyperspaceVisibility() const override;

    // The background of the current role's game; NULL without one.
    static ContextBackground* getCurrent();
    // How far the current game's hyperspace starfield shows (0..1); 0 without a game.
    static float getHyperspaceVisibility();
    // The current game's background shows the underwater scenery (kind 2).
    static bool isUnderwater();

private:
    // The game this background belongs to (its parent); NULL when none.
    PlayField* getPlayField() const;
    // The kind's empty backdrop slots filled, screen-sized.
    void fillBackdrop(int32_t kind);
    void tickStorm(double time, double delta);
    void tickEarth(double time, double delta);
};
