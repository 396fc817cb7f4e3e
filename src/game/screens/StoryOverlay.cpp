#include "game/screens/StoryOverlay.h"

#include "app/Global.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/Oqa.h"
#include "fx/TextLabel.h"

StoryOverlay::StoryOverlay(const wchar_t* sceneName_) : sceneName(sceneName_) {
    propLayer = new OqaBase();
    appendChild(propLayer);
    subtitleLayer = new Context();
    appendChild(subtitleLayer);
    if (GLOBAL && GLOBAL->fontLarge) {
        auto* label = new TextLabel(sceneName, GLOBAL->fontLarge, 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f);
        label->flags = 0x14;
        subtitleLayer->appendChild(label);
    }
    timeLimit = STAND_IN_LENGTH;
}

void StoryOverlay::onActivate(bool bFirstTime) {
    Context::onActivate(bFirstTime);
    if (music && OQA->pAudio) OQA->pAudio->playMusic(music);
}
