#pragma once
// A local game whose client draws into a real window: the rig's engine
// gets the window, a file manager over the data archives and a resource
// index filled with the loader's pictures, sounds and fonts; then the
// client joins and builds its world from them.
#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FileManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/MemoryIniFile.h"
#include "engine/gfx/OqaGraphics.h"
#include "support/GameRig.h"

class ContextHud;
class FontQuad;
class GameController;
class PlayerInfo;

// A box of logical pixels: x from -400, y from -240 (up).
struct FrameBox {
    int left, bottom, right, top;
};

class HudFrameRig {
public:
    GameRig rig;
    std::unique_ptr<MemoryIniFile> config;
    std::unique_ptr<OqaGraphics> graphics;
    FileManager files;
    ResourceManager resources;
    FontQuad* rigFont = nullptr;

    // The fonts are built from the pages of the code page given, by default
    // from those of the code page the fonts are built for.
    explicit HudFrameRig(int32_t gameType = 0, const wchar_t* fontCodePage = L"");
    ~HudFrameRig();

    GameController* gc() const;
    ContextHud* hud() const;
    PlayerInfo* record();

    // Both peers scroll upwards and the server sets the zoom; two steps so
    // the client has it too.
    void faceUpAtZoom(float zoom = 1.0f);

    // The client's world drawn into a cleared frame.
    void draw();
    // The server's HUD drawn into a cleared frame.
    void drawServerHud();
    // The client's HUD alone drawn into a cleared frame.
    void drawHud();
    // The whole frame read back, bottom row first.
    std::vector<uint32_t> readFrame() const;

    // Pixels inside the box for which the test holds (bytes red, green, blue).
    template <class Test>
    int countPixels(const FrameBox& b, Test test) const {
        std::vector<uint8_t> p(size_t(b.right - b.left) * size_t(b.top - b.bottom) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(b.left + 400, b.bottom + 240, b.right - b.left, b.top - b.bottom, GL_RGBA, GL_UNSIGNED_BYTE,
                     p.data());
        int n = 0;
        for (size_t i = 0; i < p.size(); i += 4) n += test(int(p[i]), int(p[i + 1]), int(p[i + 2])) ? 1 : 0;
        return n;
    }
    // Pixels brighter than the starfield's dim stars.
    int brightPixels(const FrameBox& b) const {
        return countPixels(b, [](int r, int g, int bl) { return r + g + bl > 360; });
    }
    int reddishPixels(const FrameBox& b) const {
        return countPixels(b, [](int r, int g, int bl) { return r > 140 && g < 110 && bl < 110; });
    }
    bool save(const std::string& path) const;
};
