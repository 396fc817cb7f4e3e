/*
 * Draws the same frame twice, each time inside its own occlusion query, first with the alpha test
 * on and then off. Without a context or a full set of query calls it draws nothing and returns the
 * count unmarked.
 */
#include "support/FragmentCount.h"

#include <GL/gl.h>
#include <SDL.h>

#include "engine/gfx/OqaGraphics.h"

namespace {

// OpenGL 1.5's query entry points, looked up in the current context.
struct QueryCalls {
    using Gen = void (*)(GLsizei, GLuint*);
    using Delete = void (*)(GLsizei, const GLuint*);
    using Begin = void (*)(GLenum, GLuint);
    using End = void (*)(GLenum);
    using Get = void (*)(GLuint, GLenum, GLuint*);
    Gen gen = reinterpret_cast<Gen>(SDL_GL_GetProcAddress("glGenQueries"));
    Delete remove = reinterpret_cast<Delete>(SDL_GL_GetProcAddress("glDeleteQueries"));
    Begin begin = reinterpret_cast<Begin>(SDL_GL_GetProcAddress("glBeginQuery"));
    End end = reinterpret_cast<End>(SDL_GL_GetProcAddress("glEndQuery"));
    Get get = reinterpret_cast<Get>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
    bool usable() const { return gen && remove && begin && end && get; }
};

constexpr GLenum SAMPLES_PASSED = 0x8914;
constexpr GLenum QUERY_RESULT = 0x8866;

uint64_t samplesOf(const QueryCalls& calls, OqaGraphics& graphics, bool bAlphaTest,
                   const std::function<void()>& draw) {
    GLuint query = 0;
    calls.gen(1, &query);
    // The flag is set directly in the state cache, and forget() follows each such change, here and
    // after the query.
    graphics.getStateCache().bAlphaTest = bAlphaTest;
    graphics.getStateCache().forget();
    calls.begin(SAMPLES_PASSED, query);
    draw();
    // Must come before the query ends, because only samples passed between begin and end are
    // counted.
    graphics.finishDrawing();
    calls.end(SAMPLES_PASSED);
    GLuint samples = 0;
    // Asking for the result waits until the GPU has finished the query, so no polling is needed.
    calls.get(query, QUERY_RESULT, &samples);
    calls.remove(1, &query);
    graphics.getStateCache().bAlphaTest = true;
    graphics.getStateCache().forget();
    return samples;
}

}  // namespace

FragmentCount countFragments(OqaGraphics& graphics, const std::function<void()>& draw) {
    FragmentCount count;
    if (!graphics.glContext) return count;
    // Built only after the context check, since the entry points are looked up as its fields are
    // initialised.
    const QueryCalls calls;
    if (!calls.usable()) return count;
    count.written = samplesOf(calls, graphics, true, draw);
    count.shaded = samplesOf(calls, graphics, false, draw);
    count.bCounted = true;
    return count;
}
