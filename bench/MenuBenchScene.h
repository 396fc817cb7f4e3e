#pragma once
// A menu screen's surroundings for the benchmarks: the bench window with the
// data set's archive, pictures and fonts, English, mouse input, and an
// application object holding the menu background and layer, its user data
// in a temporary folder. ready() once the
// derived scene made its screen; advance() runs one frame of the engine's
// clock and ticks it, render() draws it and waits for the rasteriser.
#include <memory>

#include "BenchWindow.h"
#include "app/Global.h"
#include "engine/core/FileManager.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/language/Language.h"
#include "support/TempHome.h"

class Context;

class MenuBenchScene : public BenchWindow {
public:
    // Only the fonts, resources and the menus' shared contexts.
    class BenchGlobal : public Global {
    public:
        BenchGlobal() { GLOBAL = this; }
        ~BenchGlobal() override { GLOBAL = nullptr; }
        void createMainMenu() override {}

    protected:
        ContextManager* createContextManager() override { return nullptr; }
    };

    // The user data the application object loads and saves.
    TempHome home;
    FileManager files;
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<Language> language;
    std::unique_ptr<BenchGlobal> global;

    MenuBenchScene();
    // The derived scene deletes its screen first.
    ~MenuBenchScene();
    MenuBenchScene(const MenuBenchScene&) = delete;
    MenuBenchScene& operator=(const MenuBenchScene&) = delete;

    bool ready() const { return screen() != nullptr; }
    void advance(double seconds);
    void render();

protected:
    // The screen ticked and drawn; null without a window.
    virtual Context* screen() const = 0;
};
