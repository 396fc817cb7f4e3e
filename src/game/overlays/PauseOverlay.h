#pragma once
// The pause menu over a running game: resume, quit and mute; in network
// games it also shows where the other players point.
#include "game/overlays/OverlayBase.h"

class MenuButton;
class PlayerInfo;

class PauseOverlay : public OverlayBase {
    OQA_DECLARE_CLASS();

public:
    // Children of the overlay.
    MenuButton* resumeButton = nullptr;
    MenuButton* quitButton = nullptr;

    PauseOverlay();
    ~PauseOverlay() override = default;

    // Resume asks to finish the overlay; quit (after the continue delay)
    // sets this machine's exit reason.
    void tickContents(double time, double delta) override;
    // The frozen game, the menu, the pointer, then the other players' pointers.
    void renderContents() override;
    // In network games the others' pointers are drawn; in playback every one.
    bool isPointerShown(const PlayerInfo* record) const;
};
