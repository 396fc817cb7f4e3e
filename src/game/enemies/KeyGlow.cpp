/*
 * Runs a life of three states in which entering one sets up the fade and schedules the next.
 * Clients multiply the fade value into the corona's scale, so the glow appears by growing and goes
 * by shrinking. Only the server asks for the object's destruction.
 */
#include "game/enemies/KeyGlow.h"

#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/io/Packet.h"
#include "engine/core/rpc/RPC.h"
#include "engine/gfx/Quad.h"
#include "engine/gfx/Skin.h"
#include "game/enemies/KeyGlowRPCs.h"

OQA_IMPLEMENT_HASHED_CLASS(KeyGlow, hashClassName(L"KeyGlow"), OQA_PARENT(GameObject), OQA_LINK_FACTORY(KeyGlow))

namespace {

const Quad* coronaFrame() { return static_cast<const Quad*>(OQA->pResourceManager->find(L"godcorona2:0", true)); }

}  // namespace

KeyGlow::KeyGlow() : corona(coronaFrame(), 0.0f, 4.0) { corona.color = 0xffa0ffffu; }

void KeyGlow::local_construct(float size) {
    const float width = corona.pSkin ? corona.pSkin->size.width : 0.0f;
    // A missing skin or a width of 0 gives scale 0 instead of a division by zero. Size 200 on a
    // skin 100 wide gives 2.
    glowScale = width > 0.0f ? size / width : 0.0f;
    gotoState(STATE_FADE_IN, 0.0);
}

void KeyGlow::local_onStateChange(ReceivedPacket*) {
    switch (state) {
        case STATE_FADE_IN:
            fade.setValue(0.0f);
            fade.setTarget(1.0f);
            // The 15 s count from the start of the fade-in and so include it.
            scheduleState(STATE_FADE_OUT, 15.0);
            break;
        case STATE_FADE_OUT:
            fade.setValue(1.0f);
            fade.setTarget(0.0f);
            scheduleState(STATE_END, 1.0);
            break;
        case STATE_END:
            serverOnly([&] { bDestroyRequested = true; });
            break;
        default:
            break;
    }
}

void KeyGlow::tick(double time, double delta) {
    OqaBase::tick(time, delta);
    clientOnly([&] {
        fade.tick(time, delta);
        const float s = glowScale * fade.value;
        corona.scale = Vector(s, s, 1.0f);
        corona.updateVisuals();
        corona.tick(time, delta);
    });
}

void KeyGlow::render() {
    corona.position = position;
    corona.updateVisuals();
    // The qualified name calls Renderable's own render, whatever GodCorona overrides.
    corona.Renderable::render();
}

void KeyGlow::netSerializeState(Packet& packet) {
    GameObject::netSerializeState(packet);
    serializeState(packet);
    fade.serialize(packet);
    packet.doHalf(&glowScale);
}
