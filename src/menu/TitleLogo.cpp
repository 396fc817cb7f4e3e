#include "menu/TitleLogo.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/Skin.h"

namespace {

Skin* titleLogoSkin(const wchar_t* name) { return static_cast<Skin*>(OQA->pResourceManager->find(name, true)); }

}  // namespace

TitleLogo::TitleLogo() {
    logo.pSkin = titleLogoSkin(L"logo:0");
    twirlShadow.pSkin = titleLogoSkin(L"logoTwirl:0");
    twirlShadow.color = 0xFF000000u;
    twirl.pSkin = titleLogoSkin(L"logoTwirl:0");
    twirl.position = Vector(0.0f, 10.0f, 0.0f);
    updateVisuals();
}

void TitleLogo::tick(double time, double delta) {
    // The fade drives the alpha of all three pictures.
    FadeRenderable::tick(time, delta);
    const uint32_t alpha = color & 0xFF000000u;
    for (Renderable* picture : {&logo, &twirlShadow, &twirl}) picture->color = (picture->color & 0x00FFFFFFu) | alpha;
    elapsed += delta;

    // The slant toward the eye of the context being ticked: exactly the tilt
    // when the logo stands level with the eye, less when above it.
    Vector eye(0.0f, 0.0f, -Camera::getHalfScreenWidth());
    if (const Context* context = OQA->currentContext; context && context->pCamera) eye = context->pCamera->eye;
    const float tilt = TWIRL_TILT - std::atan2(position.y - eye.y, position.z - eye.z);
    const Vector turn(tilt, 0.0f, TWIRL_SPIN * static_cast<float>(time));

    // Growth over the second after the delay and the fade-in.
    const float ready = static_cast<float>(std::max(startDelay, 0.0)) + static_cast<float>(fadeInTime);
    float growth = 0.0f;
    if (ready != ready + 1.0f) growth = std::clamp(static_cast<float>(elapsed) - ready, 0.0f, 1.0f);

    for (Renderable* disc : {&twirlShadow, &twirl}) {
        disc->rotation = turn;
        disc->scale.x = disc->scale.y = TWIRL_FULL_SCALE * growth;
        disc->updateVisuals();
    }
}

void TitleLogo::render() {
    if (startDelay > 0.0) return;
    twirlShadow.render();
    twirl.render();
    logo.render();
}

void TitleLogo::updateVisuals() {
    Renderable::updateVisuals();
    for (Renderable* picture : {&logo, &twirlShadow, &twirl}) {
        picture->postXform = Xform;
        picture->updateVisuals();
    }
}
