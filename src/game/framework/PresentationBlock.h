#pragma once
// What only a presenting peer does (effects, sounds): skipped on the server
// role and on the second local player's client, which draws only its HUD;
// run with no role. The role's bExecutesOnServer is cleared meanwhile, so a
// NetRandom draw inside fails its assertion: a presentation never uses the
// numbers that the peers share.
#include "engine/net/NetRole.h"

class PresentationBlock {
public:
    PresentationBlock() : role(NetRole::getCurrent()) {
        bRuns = !role || !(role->isServer() || role->bSecondaryClient);
        if (role && bRuns) {
            bSaved = role->bExecutesOnServer;
            role->bExecutesOnServer = false;
        }
    }
    ~PresentationBlock() {
        if (role && bRuns) role->bExecutesOnServer = bSaved;
    }
    PresentationBlock(const PresentationBlock&) = delete;
    PresentationBlock& operator=(const PresentationBlock&) = delete;

    bool runs() const { return bRuns; }

private:
    NetRole* role;
    bool bRuns;
    bool bSaved = false;
};

template <class Fn>
void presentationOnly(Fn fn) {
    PresentationBlock block;
    if (block.runs()) fn();
}
