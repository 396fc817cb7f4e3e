#pragma once
// The mission summary page after a story in a local game ("Mission Overview",
// or "Mission Complete!" at the ending): progress, artifacts, satellites,
// weapons, bonuses, medals and unlockables, with what grew since the last
// summary in green and its growth beside it. Everything is built once from
// the play field and the current profile; only the footer fades in.
// The overlay stack dismisses it like a story scene.
#include <cstdint>
#include <string>

#include "game/vocabulary/WeaponType.h"
#include "menu/ContextMenu.h"

class PlayField;
class ProfileData;

class MissionCompleteOverlay : public ContextMenu {
public:
    // Entry colours: grown since the last summary, owned, not yet had; the
    // panel titles take the last too.
    static constexpr uint32_t COLOUR_NEW = 0xff00ff80u;
    static constexpr uint32_t COLOUR_OWNED = 0xfff0a800u;
    static constexpr uint32_t COLOUR_MISSING = 0xff805900u;
    // A medal not won: a dark silhouette.
    static constexpr uint32_t COLOUR_SILHOUETTE = 0x80000000u;
    // Rows of a panel are this far apart.
    static constexpr float ROW_STEP = 18.0f;
    // The footer waits, then fades in.
    static constexpr double FOOTER_DELAY = 3.0;
    static constexpr double FOOTER_FADE_IN = 1.0;
    // The planet after which each artifact is owned (owned once past it).
    static constexpr int NUM_ARTIFACTS = 4;
    static constexpr int32_t ARTIFACT_PLANETS[NUM_ARTIFACTS] = {3, 5, 7, 10};
    // The weapon every mission starts with; its count is at least 1.
    static constexpr int STARTING_WEAPON = STARTING_WEAPON_TYPE;

    // The ending's page.
    bool bFinal = false;
    std::wstring sceneName = L"MissionCompleteOverlay";

    // Reads the current role's play field and the current profile.
    explicit MissionCompleteOverlay(bool bFinal);
    // Reads those given; either may be NULL (all counts 0, nothing unlocked).
    // A play field whose starting weapon count is 0 gets it set to 1.
    MissionCompleteOverlay(bool bFinal, PlayField* field, const ProfileData* profile);
    ~MissionCompleteOverlay() override = default;

    // The campaign's progress as shown: 0 to 1, anything not finite 0.
    static float shownProgress(float waveProgress);
    // "+n" of the growth, taken in 64 bits.
    static std::wstring growthText(int32_t current, int32_t previous);

private:
    void build(PlayField* field, const ProfileData* profile);
};
