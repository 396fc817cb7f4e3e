#include "game/hud/ContextHud.h"

#include "engine/gfx/Camera.h"

OQA_IMPLEMENT_HASHED_CLASS(ContextHud, 0xEABB58A6u, OQA_PARENT(Context), OQA_LINK_FACTORY(ContextHud))

Vector touchPauseButtonPos{0, 0, 0};
Vector touchMissileButtonPos{0, 0, 0};
Vector touchFireButtonPos{0, 0, 0};

Vector ContextHud::screenToHud(const Vector& screen) const {
    return pCamera ? pCamera->screenToWorld(screen.x, screen.y, 0.0f) : screen;
}
