#include "menu/ContextManager.h"

#include "app/Global.h"

OQA_IMPLEMENT_CLASS(ContextManager, OQA_PARENT(Context), OQA_NO_FACTORY)

namespace {
// The application object reaches its screen stack through these.
[[maybe_unused]] const bool screenStackHooksInstalled =
    (Global::screenStackHooks = {[](ContextManager* screens) -> Context* { return screens; },
                                 [](const ContextManager* screens) { return screens->bMenusEnded; }},
     true);
}  // namespace
