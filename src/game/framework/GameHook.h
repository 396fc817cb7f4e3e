#pragma once
// A game hook: an entry a higher floor installs at static initialisation for
// a lower one that holds no object to ask. It is read through this, so that a
// missing one fails one way: an assertion that names it.
#include "engine/core/ErrorManager.h"

#define OQA_GAME_HOOK(hook) \
    (OQA_ASSERT_MSG((hook) != nullptr, L"A game hook is not installed: " #hook), (hook))
