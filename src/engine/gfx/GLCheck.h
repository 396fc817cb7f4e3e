#pragma once
// Every OpenGL call of the engine goes through OQA_GL: the call, then one
// glGetError. An error is logged with the call's text and kept as the frame's
// first error when none is kept yet; drawing goes on. In release mode the
// check per call is left out (each one waits on the driver) and the frame
// collects the error once, before it is shown.

// Logs and keeps the pending OpenGL error, if any. Called by OQA_GL; nothing
// in release mode.
void oqaCheckGLError(const char* statement, const char* function, const char* file, int line);
// The same check in every mode.
void oqaCollectGLError(const char* statement, const char* function, const char* file, int line);

// OQA_GL(0) checks after a group of calls made without their own check.
#define OQA_GL(call)                                              \
    do {                                                          \
        (void)(call);                                             \
        oqaCheckGLError(#call, __func__, __FILE__, __LINE__);     \
    } while (0)
