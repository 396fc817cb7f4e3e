// Time per frame of a scene of 2,000 renderables: ticking them (each moves
// and recomputes its matrix and bounds), drawing them through their quads
// and vertex buffers into a real OpenGL window, and both together. The window
// comes from SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise,
// so the drawing numbers include Mesa's software rasteriser.
#include <GL/gl.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Oqa.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/core/object/BasicLink.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/MemoryImageFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Renderable.h"
#include "engine/gfx/Texture.h"
#include "platform/ByteBuffer.h"

namespace {

constexpr int kRenderables = 2000;
constexpr int kTextures = 8;

// A renderable that turns and drifts a little every tick, as game objects do.
class Drifter : public Renderable {
public:
    float spin = 0.0f;
    Vector velocity;

    void tick(double time, double delta) override {
        Renderable::tick(time, delta);
        rotation.z += spin;
        position = position + velocity;
        if (std::fabs(position.x) > 420.0f) velocity.x = -velocity.x;
        if (std::fabs(position.y) > 260.0f) velocity.y = -velocity.y;
        updateVisuals();
    }
};

class RenderScene {
public:
    Oqa engine{Oqa::BareTag{}};
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    std::vector<std::unique_ptr<Texture>> textures;
    std::unique_ptr<Context> context;
    bool bReady = false;

    RenderScene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        const char* text = "[OqaGraphics]\nvideoModeWidth=800\nvideoModeHeight=480\nbFullScreen=No\n";
        config.reset(new MemoryIniFile(ByteBuffer(text, int(strlen(text)))));
        engine.pUserConfig = config.get();
        engine.hq2x = 1;
        graphics.reset(new OqaGraphics());
        if (!graphics->glContext) return;

        // Small pictures with alpha, one colour each, as sprite textures.
        for (int t = 0; t < kTextures; ++t) {
            MemoryImageFile image(32, 32);
            for (int i = 0; i < 32 * 32; ++i) image.pixels[i] = 0xFF000000u | (0x1F3F7Fu * uint32_t(t + 1));
            textures.push_back(std::make_unique<Texture>(&image, 0));
        }

        // Spread over the screen on a fixed pattern; every tenth is tinted.
        context = std::make_unique<Context>();
        context->clearColor = 0xFF000000u;
        for (int i = 0; i < kRenderables; ++i) {
            Drifter* d = new Drifter();
            context->appendChild(d);
            d->spin = 0.01f * float(i % 7 - 3);
            d->velocity = Vector(float(i % 5 - 2) * 0.5f, float(i % 3 - 1) * 0.5f, 0.0f);
            d->color = (i % 10 == 0) ? 0xC0FFFFFFu : 0xFFFFFFFFu;
            const Vector position(float((i * 37) % 800 - 400), float((i * 53) % 480 - 240), 0.0f);
            d->setTransform(textures[size_t(i % kTextures)]->skins[0], &position, nullptr, nullptr, nullptr);
        }
        bReady = true;
    }

    ~RenderScene() {
        context.reset();
        textures.clear();
        graphics.reset();
        engine.pUserConfig = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Every sprite on the first texture, or on its own of the kTextures in turn.
    void useOneSkin(bool bOne) {
        int i = 0;
        for (BasicLink* link = context->firstChild; link; link = link->next, ++i)
            static_cast<Renderable*>(link)->pSkin = textures[bOne ? 0 : size_t(i % kTextures)]->skins[0];
    }

    void tick() {
        ++engine.frameCount;
        context->tick(0.0, 0.0);
    }
    // Drawn and finished, so the time includes the rasteriser's work.
    void render() {
        engine.vertices = engine.texturesUsed = engine.renderablesDrawn = 0;
        graphics->setInitialFrameRenderState();
        context->render();
        glFinish();
    }
};

RenderScene* scene() {
    static RenderScene instance;
    // Benchmarks run in any order, and one that ran in between may have put
    // its own engine and OpenGL context in place: this scene's come back.
    OQA = &instance.engine;
    if (instance.graphics && instance.graphics->glContext)
        SDL_GL_MakeCurrent(instance.graphics->windowHandle, instance.graphics->glContext);
    return &instance;
}

void reportFrame(benchmark::State& state) {
    state.counters["renderables"] = kRenderables;
    state.counters["drawCalls"] = scene()->graphics->drawCalls;
    state.counters["drawn"] = scene()->engine.renderablesDrawn;
    state.counters["vertices"] = scene()->engine.vertices;
    state.SetItemsProcessed(int64_t(state.iterations()) * kRenderables);
}

void BM_Tick2000(benchmark::State& state) {
    if (!scene()->bReady) return state.SkipWithError("no OpenGL window");
    scene()->engine.updateVisuals = 0;
    for (auto _ : state) scene()->tick();
    state.counters["updates"] = double(scene()->engine.updateVisuals) / double(state.iterations());
    state.SetItemsProcessed(int64_t(state.iterations()) * kRenderables);
}
BENCHMARK(BM_Tick2000)->Unit(benchmark::kMillisecond);

// Arguments: batching on (1) or off (0); one shared skin (1) or the textures alternating (0).
void BM_Render2000(benchmark::State& state) {
    if (!scene()->bReady) return state.SkipWithError("no OpenGL window");
    scene()->graphics->bBatching = state.range(0) != 0;
    scene()->useOneSkin(state.range(1) != 0);
    scene()->tick();
    for (auto _ : state) scene()->render();
    reportFrame(state);
    scene()->graphics->bBatching = true;
    scene()->useOneSkin(false);
}
BENCHMARK(BM_Render2000)->ArgNames({"batched", "oneSkin"})->ArgsProduct({{1, 0}, {1, 0}})->Unit(benchmark::kMillisecond);

void BM_Frame2000(benchmark::State& state) {
    if (!scene()->bReady) return state.SkipWithError("no OpenGL window");
    for (auto _ : state) {
        scene()->tick();
        scene()->render();
    }
    reportFrame(state);
}
BENCHMARK(BM_Frame2000)->Unit(benchmark::kMillisecond);

}  // namespace
