#include "menu/ContextManager.h"

OQA_IMPLEMENT_CLASS(ContextManager, OQA_PARENT(Context), OQA_NO_FACTORY)
