#include "engine/gfx/Console.h"

#include "engine/core/Logger.h"

OQA_IMPLEMENT_CLASS(Console, OQA_PARENT(Context), OQA_NO_FACTORY)

Console::Console() { OQA_LOG(L"Started."); }
