#pragma once
// The mission summary page after a story in a local game ("Mission Overview",
// or "Mission Complete!" at the ending). A stand-in for now: it shows its
// class name and closes itself after 2 s.
#include <string>

#include "menu/ContextMenu.h"

class MissionCompleteOverlay : public ContextMenu {
public:
    static constexpr double STAND_IN_LENGTH = 2.0;

    // The ending's page.
    bool bFinal = false;
    std::wstring sceneName = L"MissionCompleteOverlay";

    explicit MissionCompleteOverlay(bool bFinal);
    ~MissionCompleteOverlay() override = default;
};
