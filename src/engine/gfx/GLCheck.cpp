/*
 * Takes one pending OpenGL error, logs it with its call site and stores its code only if the
 * graphics object holds none.
 */
#include "engine/gfx/GLCheck.h"

#include <GL/gl.h>

#include "engine/core/ErrorManager.h"
#include "engine/core/Logger.h"
#include "engine/core/Oqa.h"
#include "engine/gfx/OqaGraphics.h"
#include "platform/WideText.h"

void oqaCheckGLError(const char* statement, const char* function, const char* file, int line) {
    // Until both OQA and its graphics object exist, the check runs even in release mode.
    if (OQA && OQA->bReleaseMode && OQA->pGraphics) return;
    oqaCollectGLError(statement, function, file, line);
}

void oqaCollectGLError(const char* statement, const char* function, const char* file, int line) {
    // Reading the error also clears it, so it must be stored and logged here.
    GLenum code = glGetError();
    if (code == GL_NO_ERROR) return;
    if (OQA && OQA->pGraphics && OQA->pGraphics->firstGLError == 0) OQA->pGraphics->firstGLError = code;
    std::wstring functionName = utf8ToWide(function);
    oqaLogFn(functionName.c_str(), L"OpenGL error: %s\n Statement: %s\n Function: %s()\n File: %s\n Line: %d",
             ErrorManager::getGLErrorName(code).c_str(), utf8ToWide(statement).c_str(), functionName.c_str(),
             getFileName(utf8ToWide(file)).c_str(), line);
}
