// A menu screen of 50 items: one tick (the items' hover tests, the key
// navigation's checks), one frame drawn into a real OpenGL window (SDL's
// offscreen driver unless SDL_VIDEODRIVER says otherwise, so Mesa's software
// rasteriser is in the numbers), and one key search over the items'
// navigation points. Without a window the tick and the search run on a
// logical screen alone and the drawing is skipped.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchWindow.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/OqaGraphics.h"
#include "menu/ContextMenu.h"
#include "menu/MenuItem.h"
#include "support/MenuResources.h"

namespace {

constexpr int kMenuItems = 50;
constexpr int kMenuColumns = 5;

// The engine's services for a menu screen, the pieces its items look up and
// the screen itself: five columns of ten items, 160 by 45 units apart.
class MenuScene : public BenchWindow {
public:
    std::unique_ptr<OqaInput> input;
    std::unique_ptr<ResourceManager> resources;
    std::unique_ptr<MenuResources> pieces;
    std::unique_ptr<ContextMenu> menu;

    explicit MenuScene(bool bWantWindow) : BenchWindow(bWantWindow) {
        if (bWantWindow && !bWindow) return;
        input.reset(new OqaInput());
        engine.pInput = input.get();
        input->inputMode = 1;
        resources = std::make_unique<ResourceManager>();
        engine.pResourceManager = resources.get();
        pieces = std::make_unique<MenuResources>(*resources);

        menu = std::make_unique<ContextMenu>();
        for (int i = 0; i < kMenuItems; ++i) {
            const float x = -320.0f + 160.0f * float(i % kMenuColumns);
            const float y = 200.0f - 45.0f * float(i / kMenuColumns);
            menu->addItem(new MenuItem(L"Item", L"", x, y, 0.0f), i == 0);
        }
        menu->onActivate(true);
    }

    ~MenuScene() {
        menu.reset();
        pieces.reset();
        engine.pResourceManager = nullptr;
        resources.reset();
        engine.pInput = nullptr;
        input.reset();
    }
    MenuScene(const MenuScene&) = delete;
    MenuScene& operator=(const MenuScene&) = delete;

    bool ready() const { return menu != nullptr; }
    void tick() {
        ++engine.frameCount;
        menu->tickContext(0.0, 0.0);
    }
    // Drawn and finished, so the time includes the rasteriser's work.
    void render() {
        engine.vertices = 0;
        graphics->setInitialFrameRenderState();
        menu->renderContext();
        glFinish();
    }
};

void BM_MenuTick50(benchmark::State& state) {
    MenuScene scene(false);
    for (auto _ : state) scene.tick();
    state.counters["items"] = kMenuItems;
    state.SetItemsProcessed(int64_t(state.iterations()) * kMenuItems);
}
BENCHMARK(BM_MenuTick50)->Unit(benchmark::kMicrosecond);

void BM_MenuRender50(benchmark::State& state) {
    MenuScene scene(true);
    if (!scene.bWindow || !scene.ready()) return state.SkipWithError("no OpenGL window");
    scene.tick();
    for (auto _ : state) scene.render();
    state.counters["items"] = kMenuItems;
    state.counters["vertices"] = scene.engine.vertices;
    state.SetItemsProcessed(int64_t(state.iterations()) * kMenuItems);
}
BENCHMARK(BM_MenuRender50)->Unit(benchmark::kMicrosecond);

// From the middle of the screen downwards: every item's point is scored.
void BM_MenuKeySearch50(benchmark::State& state) {
    MenuScene scene(false);
    const Vector from(400.0f, 300.0f, 0.0f);
    for (auto _ : state) {
        Vector target = scene.menu->findNavigationTarget(ContextMenu::DIRECTION_DOWN, from);
        benchmark::DoNotOptimize(target);
    }
    state.counters["items"] = kMenuItems;
    state.SetItemsProcessed(int64_t(state.iterations()) * kMenuItems);
}
BENCHMARK(BM_MenuKeySearch50)->Unit(benchmark::kMicrosecond);

}  // namespace
