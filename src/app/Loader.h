#pragma once
// The loading screen: registers every resource of the manifest, a slice of
// steps per frame under a progress bar, settles the language, builds the
// fonts and ends with the application object's initPostLoader.
#include <cstdint>
#include <string>

#include "engine/gfx/Context.h"

class PercentageBar;

class Loader : public Context {
public:
    // Seconds of steps per frame.
    static constexpr double SLICE = 0.25;

    // A child of the loader.
    PercentageBar* progressBar = nullptr;
    int32_t numSteps = 0;
    // Ends this frame's loading after the next step.
    bool bYield = true;
    // The last step performed.
    int32_t step = 0;

    Loader();
    ~Loader() override;

    // Children, then steps until the slice is used up, the step asked to
    // yield, or another screen is on top.
    void tickContents(double time, double delta) override;

    // countOnly: the number of steps. Otherwise performs the next step and
    // returns its number; after the last, returns it and does nothing.
    int32_t loadStuff(bool countOnly);

    // A group of the sounds base + 1, base + 2, ... registered before.
    static void soundGroupRes(const std::wstring& name, const std::wstring& memberBase, double minInterval);
    // The pages, extra pages and code-point table of a font for a code page
    // (empty: the language's), falling back to "1252".
    static void fontRes(const std::wstring& resName, const std::wstring& prefix, const std::wstring& fontName,
                        std::wstring& codePage);
    // The font of the manifest's row from its registered pages, as the
    // application object's font and a resource.
    static void buildFont(int row);

private:
    void perform(int32_t number);
    void settleLanguageMode();
};
