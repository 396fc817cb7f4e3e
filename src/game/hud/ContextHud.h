#pragma once
// The in-game heads-up display, for the player of this machine only: the
// heat gauge, score, counters, bonus popups, wave progress, destruction
// meter, crosshair and touch buttons, the network scoreboard and the four
// message lines (messengers 1, 2, 3 and the tip line 9). Nothing ticks or
// draws on the server or before this machine's player record exists.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/math/Vector.h"
#include "engine/core/object/OqaBase.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Renderable.h"
#include "fx/InterpolatedValue.h"
#include "fx/TextLabel.h"
#include "game/hud/TextDisplay.h"

class FontQuad;
class PercentageBar;
class PlayField;
class PlayerInfo;
class PlayerObject;

// Damage dealt by the local player, recorded on the HUD's clock.
class DestructionSample : public OqaBase {
public:
    float amount = 0.0f;
    double time = 0.0;
    DestructionSample(float amount_, double time_) : amount(amount_), time(time_) {}
};

class ContextHud : public Context {
    OQA_DECLARE_CLASS();

public:
    // Messenger numbers of the game's messages (PlayField::showMessage).
    enum { MESSENGER_1 = 1, MESSENGER_2 = 2, MESSENGER_3 = 3, MESSENGER_TIP = 9 };
    // The scoreboard's names start this far in from the screen's edge; its
    // column title stands there too.
    static constexpr float SCOREBOARD_WIDTH = 200.0f;

    // Message lines 1-3 and the tip line; they never delete themselves.
    TextDisplay messageLine1;
    TextDisplay messageLine2;
    TextDisplay messageLine3;
    TextDisplay messageLine9;
    // The BonusPopups, oldest first; not part of the context's tree.
    OqaBase popupList;
    // The screen side of the corner elements, +1 or -1 (-1: on the left).
    int32_t side = -1;
    // 0 score, 1 lives, 2 ping.
    int32_t scoreboardColumn = 0;
    InterpolatedValue displayedScore{1, true, false, 1.25f};
    float popupScroll = 0.0f;
    // Built only where their pictures are registered.
    std::unique_ptr<PercentageBar> heatBars[5];
    std::unique_ptr<PercentageBar> progressBar;
    std::unique_ptr<PercentageBar> destructionBar;
    InterpolatedValue destructionLevel{1, true, false, 4.0f};
    bool beepArmed = true;
    // DestructionSamples of the last quarter second; not part of the tree.
    OqaBase destructionSamples;
    TextLabel destructionLabel;
    Renderable crosshair;

    ContextHud();
    ~ContextHud() override;

    // The side for the role and the configuration (the popups shown take it
    // too), then the touch buttons, bars and message lines placed for it.
    void placeElements();

    // The message line of a messenger (1, 2, 3 or 9); NULL for any other.
    TextDisplay* getMessageLine(int32_t messenger);
    // A bonus popup under the others, on this HUD's side (colour as the renderer takes it).
    void addBonusPopup(const std::wstring& title, const std::wstring& subtitle, uint32_t colour);

    void tickContents(double time, double delta) override;
    void renderContents() override;

    // The score as drawn: counting up to the player's score and stopping there.
    int32_t shownScore(const PlayerInfo* player) const;

    // A logical screen point in HUD units.
    Vector screenToHud(const Vector& screen) const;

    // The side for a reading direction (+1 left to right, -1 right to left),
    // the touch firing mode and whether this is the second player of a
    // two-player game on one computer.
    static int32_t computeSide(bool bSecondLocalPlayer, int32_t readingDirection, int32_t firingMode,
                               int32_t gameType);
    // The fill of heat bar k (0..4) for the ship's heat gauge (1 cool, 0 overheated).
    static float heatFraction(float gauge, int k);
    // The width of the destruction meter's level for damage per second.
    static float destructionLevelFor(float rate);
    // The text cut to what fits in maxWidth units, "..." appended when cut.
    static std::wstring fitName(FontQuad* font, const std::wstring& text, float maxWidth);

private:
    // The local record and the play field when the HUD is live on this peer.
    PlayerInfo* findLocalPlayer(PlayField** playField) const;
    void tickPopups(double time, double delta);
    void tickDestructionMeter(PlayerInfo* player);
    void renderScoreboard(FontQuad* font);
    void renderDebugLines(FontQuad* font, PlayField* playField);
};
