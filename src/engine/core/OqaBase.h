#pragma once
// Base of every object of the engine's object model and of the game.
#include <cstdint>

#include "engine/core/BasicLink.h"
#include "engine/core/OwnerLink.h"

class OqaBase : public BasicLink {
    OQA_DECLARE_CLASS();

public:
    bool bVisible = true;
    bool bSkipVisibility = false;
    bool bDisabled = false;
    bool bTransient = false;
    int32_t objectUID = -1;
    OqaBase* pEventDelegate = nullptr;
    OwnerLink ownerLink{this};

    OqaBase();
    ~OqaBase() override;

    void requestDelete() override;
    virtual void tick(double time, double delta);
    virtual void render();
    virtual void onOQAmodeChange(int oldMode, int newMode);
    virtual void onInputModeChange() {}
    virtual void onLowMemory() {}
    virtual void onPresentationRestored() {}
};
