#pragma once
// Base of the story scenes: a local context over the frozen game with a
// layer for its props and one for its subtitle, played by the overlay stack.
// A scene builds its content in its constructor and runs on its timeline,
// whose clock moves only while the scene is the stack's front one. The
// operations the scene scripts share: subtitles, speech bubbles of the
// speaker, camera moves and the closing pattern.
//
// Scenes not written yet are stand-ins: each shows its class name as the
// subtitle and closes itself after 2 s of its own clock.
#include <cstddef>
#include <string>
#include <vector>

#include "fx/ContextBlender.h"
#include "game/screens/StoryLine.h"
#include "game/screens/StoryTimeline.h"

class CutsceneShip;
class ShakeCamera;
class SoundStream;
class TextDisplay;

class StoryOverlay : public ContextBlender {
public:
    static constexpr double STAND_IN_LENGTH = 2.0;

    // Started when the scene becomes the front one; not owned.
    SoundStream* music = nullptr;
    // The first child: the scene's pictures, props and speech bubbles.
    OqaBase* propLayer = nullptr;
    // The second child: a plain context, so the subtitle stays in screen space.
    Context* subtitleLayer = nullptr;
    // Whose lines speak shows; a child of propLayer, or NULL.
    CutsceneShip* speaker = nullptr;
    // The subtitle line at the bottom of the screen; a child of subtitleLayer.
    TextDisplay* subtitle = nullptr;
    // The scene's class name.
    std::wstring sceneName;
    // The scene's timed actions and ranges.
    StoryTimeline timeline;
    // The lines said so far, in the order said: entries of the scene's table.
    std::vector<const StoryLine*> linesSaid;

    // standInLength > 0: a stand-in that shows its name for that long and
    // closes; real scenes pass 0.
    explicit StoryOverlay(const wchar_t* sceneName, double standInLength = STAND_IN_LENGTH);
    ~StoryOverlay() override = default;

    // Starts the music, when set.
    void onActivate(bool bFirstTime) override;
    // Names the scene's end in the log: the last scene of a story has no
    // next scene's line to tell when it went.
    void onDeactivate(bool bClosing) override;
    // The timeline's actions of the frame, then the state machine and children.
    void tickContents(double time, double delta) override;

    // Replaces the subtitle at once.
    void showSubtitle(const std::wstring& text, double duration);
    // A bubble of the speaker and its beep; nothing at all without a speaker.
    void speak(const std::wstring& text, bool bMirrored, double duration);
    // A bubble carried by the speaker, kept 5 units inside the screen on its
    // open side; nothing without a speaker.
    void addSpeechBubble(CutsceneShip* who, const std::wstring& text, bool bMirrored, double duration);
    // A camera move from where the earlier ones end, at the camera's depth.
    void moveCameraTo(int curve, float x, float y, double duration);
    // The camera jumps there; pending moves are dropped.
    void setCameraPosition(float x, float y);

    // Puts each line on the timeline at its time. The table outlives the
    // scene (a static one).
    void addLines(const StoryLine* lines, size_t count);
    template <size_t N>
    void addLines(const StoryLine (&lines)[N]) {
        addLines(lines, N);
    }
    // Says the line now, in its voice; its text is looked up now.
    void say(const StoryLine& line);
    // The fortune teller's bubble: standing at (-80, 0) where it is made,
    // not carried, at the default width; then "speechBeep2".
    void oracleSays(const std::wstring& text, bool bMirrored, double duration);

    // The closing pattern: one second before the length the star streaks
    // fade in (and the music fades out when asked); at the length the scene
    // asks to close.
    void closeAt(double length, bool bFadeMusic);

    ShakeCamera* getCamera() const;
    // The star streaks' target intensity: the screen stack's cover.
    static void setStarStreaks(float intensity);
    // The text of a string ID in the current language.
    static std::wstring text(int stringID);
    // W and H: the logical screen.
    static int screenWidth();
    static int screenHeight();
};
