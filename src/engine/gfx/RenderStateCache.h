#pragma once
// The OpenGL state the engine draws with, as last sent: a call that would set
// what is set already is left out. Whatever changes that state behind its back
// (a new context, a texture upload, a test's own calls) makes it forget.
#include <cstdint>

struct Vertex;

// The state one draw call needs: its texture (0: texturing off), alpha
// blending with the alpha test, and the texture environment (replace or
// modulate).
struct DrawState {
    uint32_t texture = 0;
    bool bBlend = true;
    bool bReplace = false;

    bool operator==(const DrawState&) const = default;
};

class RenderStateCache {
public:
    // Off, blending keeps every fragment, alpha 0 too (a pixel counter
    // counts them so); set it between frames, then forget().
    bool bAlphaTest = true;

    // Nothing known: the next call of each kind reaches OpenGL.
    void forget();
    void forgetModelView() { bModelViewKnown = false; }
    // Someone bound a texture directly.
    void noteBound(uint32_t handle);
    // A deleted texture is no longer bound by that name.
    void noteDeleted(uint32_t handle);

    void bindTexture(uint32_t handle);
    void setTexturing(bool on);
    void setBlend(bool on);
    void setTexEnvReplace(bool replace);
    void loadModelView(const float* m);
    void setVertexArray(const Vertex* data);
    // Texture, texturing, blend and environment of a draw.
    void apply(const DrawState& state);

private:
    enum Known : int8_t { UNKNOWN = -1, OFF = 0, ON = 1 };
    static Known known(bool on) { return on ? ON : OFF; }

    Known texturing = UNKNOWN;
    Known blend = UNKNOWN;
    Known replace = UNKNOWN;
    bool bBindingKnown = false;
    bool bModelViewKnown = false;
    bool bArrayKnown = false;
    uint32_t boundTexture = 0;
    const Vertex* vertexArray = nullptr;
    float modelView[16] = {};
};
