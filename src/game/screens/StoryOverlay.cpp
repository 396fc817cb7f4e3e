/*
 * Provides the shared machinery of the story scenes. A derived constructor fills propLayer, sets
 * music and speaker and queues events; activation starts the music, and each tick runs the
 * timeline, whose events show lines, move props and finally request the close. Engine services are
 * checked before use in the size, text and sound helpers, so a scene can be built without them,
 * whereas the camera helpers need a camera.
 */
#include "game/screens/StoryOverlay.h"

#include "app/Global.h"
#include "engine/audio/OqaAudio.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Rect.h"
#include "engine/language/Language.h"
#include "fx/CameraMove.h"
#include "fx/ShakeCamera.h"
#include "game/framework/GameObject.h"
#include "game/framework/ResourceLookup.h"
#include "game/player/SpeechBubble.h"
#include "game/screens/CutsceneShip.h"
#include "game/hud/TextDisplay.h"
#include "menu/ContextManager.h"
#include "menu/RingTransition.h"

namespace {
// How far a bubble keeps from the screen edge on its open side.
constexpr float BUBBLE_EDGE = 5.0f;
// Where a bubble sits relative to its speaker.
constexpr float BUBBLE_OFFSET = 20.0f;
// Where the fortune teller's bubbles stand.
constexpr float ORACLE_BUBBLE_X = -80.0f;
}  // namespace

// A positive standInLength turns the scene into a placeholder that shows its own name and closes;
// real scenes pass 0.0 and queue their own ending.
StoryOverlay::StoryOverlay(const wchar_t* sceneName_, double standInLength) : sceneName(sceneName_) {
    // The layers.
    propLayer = new OqaBase();
    appendChild(propLayer);
    subtitleLayer = new Context();
    appendChild(subtitleLayer);

    // The subtitle line: centred, its bottom just above the screen's, kept when empty.
    const int w = screenWidth();
    const int h = screenHeight();
    // On a 720 high screen y is 10 - 360 = -350, measured from the centre.
    subtitle = new TextDisplay(GLOBAL ? GLOBAL->fontLarge : nullptr, true, 0x24,
                               0.0f, static_cast<float>(10 - h / 2), 0.0f);
    subtitleLayer->appendChild(subtitle);
    subtitle->wrapWidth = static_cast<float>(0.9 * w);
    // The same object serves line after line through the subtitle pointer; deleting it when its
    // text runs out would leave that pointer dangling.
    subtitle->bDeleteWhenEmpty = false;

    // A stand-in names itself and goes.
    if (standInLength > 0.0) {
        // Has to follow the creation of the subtitle, which it writes to at once.
        showSubtitle(sceneName, standInLength);
        timeline.at(standInLength, [this] { bCloseRequested = true; });
    }
}

// Returns 0 without graphics, which collapses positions derived from it to the centre.
int StoryOverlay::screenWidth() { return OQA->pGraphics ? OQA->pGraphics->logicalWidth : 0; }

int StoryOverlay::screenHeight() { return OQA->pGraphics ? OQA->pGraphics->logicalHeight : 0; }

// An absent language service yields an empty string, so the line still runs its course.
std::wstring StoryOverlay::text(int stringID) {
    return OQA->pLanguage ? OQA->pLanguage->getText(stringID) : std::wstring();
}

// An unchecked cast: pCamera has to be a ShakeCamera whenever the result is used.
ShakeCamera* StoryOverlay::getCamera() const { return static_cast<ShakeCamera*>(pCamera); }

void StoryOverlay::setStarStreaks(float intensity) {
    // Does nothing when no transition exists. Being static, it can be called from timeline lambdas
    // that capture no scene.
    if (RingTransition* transition = ContextManager::currentTransition()) transition->targetCoverage = intensity;
}

void StoryOverlay::onActivate(bool bFirstTime) {
    Context::onActivate(bFirstTime);
    // Named in the log: a picture cannot tell every scene from the others.
    OQA_LOG(L"Story scene %s begins.", sceneName.c_str());
    // Ignores bFirstTime, so the music is requested on each activation, not just the first.
    if (music && OQA->pAudio) OQA->pAudio->playMusic(music);
}

void StoryOverlay::onDeactivate(bool bClosing) {
    Context::onDeactivate(bClosing);
    // Logged for a real close, not for a deactivation that leaves the scene open.
    if (bClosing) OQA_LOG(L"Story scene %s ends.", sceneName.c_str());
}

void StoryOverlay::tickContents(double time, double delta) {
    // Runs before the children tick, so props that an event adds or sets moving are already in
    // place for this frame's update. Overrides call this method last for the same flow.
    timeline.run(time, delta);
    Context::tickContents(time, delta);
}

void StoryOverlay::showSubtitle(const std::wstring& line, double duration) { subtitle->showText(line, duration); }

void StoryOverlay::speak(const std::wstring& line, bool bMirrored, double duration) {
    // Without a speaker both bubble and beep are dropped, so a scene with HERO lines must set
    // speaker before the first one is due.
    if (!speaker) return;
    addSpeechBubble(speaker, line, bMirrored, duration);
    if (Sound* beep = findSoundResource(L"speechBeep")) playSound(beep, 1.0f);
}

void StoryOverlay::addSpeechBubble(CutsceneShip* who, const std::wstring& line, bool bMirrored, double duration) {
    if (!who) return;

    // Beside the speaker; a mirrored bubble opens to the left.
    auto* bubble = new SpeechBubble(0, false);
    const Vector place(bMirrored ? -BUBBLE_OFFSET : BUBBLE_OFFSET, BUBBLE_OFFSET, 0.0f);
    const Vector flip(-1.0f, 1.0f, 1.0f);
    bubble->setTransform(nullptr, &place, nullptr, bMirrored ? &flip : nullptr, nullptr);

    // A third of the screen, narrowed to stay inside it on the open side.
    float width = static_cast<float>(screenWidth() / 3);
    // The bubble is not attached yet, so its offset is added to the speaker's current animated
    // position by hand.
    const float anchor = bubble->position.x + who->animPosition.value.x;
    const Camera* camera = pCamera;
    // Taken from the camera's present place, so the edges are right after a pan too. The fit is
    // made once, here; it is not repeated if speaker or camera moves later.
    const Rect visible = camera->getVisibleRect(0.0f, camera->eye.x, camera->eye.y, camera->eye.z);
    // On a 1280 screen centred on 0, a third is 426. A speaker at x 300 gives an anchor of 320,
    // and 746 passes the limit of 635, so the width becomes 315.
    if (!bMirrored && anchor + width > visible.right - BUBBLE_EDGE) width = visible.right - BUBBLE_EDGE - anchor;
    if (bMirrored && visible.left + BUBBLE_EDGE > anchor - width) width = anchor - (visible.left + BUBBLE_EDGE);
    bubble->setText(line, duration, static_cast<int>(width));

    // The speaker carries it.
    propLayer->appendChild(bubble);
    who->attach(bubble);
}

void StoryOverlay::oracleSays(const std::wstring& line, bool bMirrored, double duration) {
    auto* bubble = new SpeechBubble(0, true);
    // Placed in propLayer coordinates and attached to nobody, so it does not follow a moving prop.
    const Vector place(ORACLE_BUBBLE_X, 0.0f, 0.0f);
    const Vector flip(-1.0f, 1.0f, 1.0f);
    bubble->setTransform(nullptr, &place, nullptr, bMirrored ? &flip : nullptr, nullptr);
    bubble->setText(line, duration, 0);
    propLayer->appendChild(bubble);
    if (Sound* beep = findSoundResource(L"speechBeep2")) playSound(beep, 1.0f);
}

void StoryOverlay::addLines(const StoryLine* lines, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const StoryLine* line = &lines[i];
        // Stores a pointer into the caller's table, not a copy. The table must outlive the scene,
        // which is why the scripts are constants with static storage.
        timeline.at(line->time, [this, line] { say(*line); });
    }
}

void StoryOverlay::say(const StoryLine& line) {
    // Recorded before the voice is chosen, so a HERO line counts as said even if speak drops it
    // for lack of a speaker.
    linesSaid.push_back(&line);
    const std::wstring words = text(line.stringID);
    switch (line.voice) {
        case StoryLine::SUBTITLE: showSubtitle(words, line.seconds); break;
        case StoryLine::HERO: speak(words, line.bMirrored, line.seconds); break;
        case StoryLine::ORACLE: oracleSays(words, line.bMirrored, line.seconds); break;
    }
}

void StoryOverlay::moveCameraTo(int curve, float x, float y, double duration) {
    ShakeCamera* camera = getCamera();
    // Keeps the current eye height, so the move pans without zooming. The move is a child of the
    // camera and plays out over the duration.
    auto* move = new CameraMove(x, y, camera->eye.z);
    move->curve = curve;
    move->duration = duration;
    move->delay = 0.0;
    camera->appendChild(move);
}

void StoryOverlay::setCameraPosition(float x, float y) {
    ShakeCamera* camera = getCamera();
    // Jumps there at once, unlike moveCameraTo, and also leaves the eye height alone.
    camera->setBasePosition(x, y, camera->eye.z);
}

void StoryOverlay::closeAt(double length, bool bFadeMusic) {
    // For a length of 87.1 the streaks begin at 86.1. With bFadeMusic false the music is left
    // playing when the scene closes.
    timeline.at(length - 1.0, [bFadeMusic] {
        setStarStreaks(1.0f);
        if (bFadeMusic && OQA->pAudio) OQA->pAudio->fadeMusic(0.0f, 1.0);
    });
    timeline.at(length, [this] { bCloseRequested = true; });
}
