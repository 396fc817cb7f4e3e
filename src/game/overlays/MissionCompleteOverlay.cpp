#include "game/overlays/MissionCompleteOverlay.h"

#include "app/Global.h"
#include "fx/TextLabel.h"

MissionCompleteOverlay::MissionCompleteOverlay(bool bFinal_) : bFinal(bFinal_) {
    if (GLOBAL && GLOBAL->fontLarge) {
        auto* label = new TextLabel(sceneName, GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f);
        label->flags = 0x14;
        appendChild(label);
    }
    timeLimit = STAND_IN_LENGTH;
}
