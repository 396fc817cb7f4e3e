#pragma once
// The box that waits for a new key or joystick button: it has no button and
// no pointer, stores the lowest code that went down in each frame and
// closes in the first later frame in which none does. The back key, a
// click, a fire key and the joysticks' back buttons close it at once.
#include <cstdint>
#include <string>

#include "engine/core/object/ObjectReference.h"
#include "menu/ContextMessageBox.h"

class ContextKeyCapture : public ContextMessageBox {
public:
    // Builds the box and sets the captured code to 0; the int lies inside
    // the owner and is written only while the owner lives.
    ContextKeyCapture(const std::wstring& title, const std::wstring& message, int32_t* pCapturedKey, OqaBase* owner);
    ~ContextKeyCapture() override = default;

    // The box's tick, the joysticks' back buttons, then the new key.
    void tickContents(double time, double delta) override;

    int32_t* getCapturedKey() const { return keyOwner ? pCapturedKey : nullptr; }

private:
    ObjectRef<OqaBase> keyOwner{this};
    int32_t* pCapturedKey = nullptr;
};
