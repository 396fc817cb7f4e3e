#pragma once
// The engine's input service: key, mouse and joystick state polled once per frame.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/KeyCodes.h"
#include "engine/core/math/Vector.h"
#include "engine/core/object/RuntimeClass.h"

union SDL_Event;
class OqaBase;
class TouchPoint;

class OqaInput {
    OQA_DECLARE_ROOT_CLASS();

public:
    enum { MAX_JOYSTICKS = 4, MOUSE_BUTTONS = 4, SCANCODE_COUNT = 512 };
    // Characters of a device's own name kept in joystickName.
    static constexpr size_t MAX_JOYSTICK_NAME = 64;

    std::wstring keyNames[KEYCODE_COUNT];
    int inputMode = 0;
    int modifierState = 0;
    int typedChar = 0;
    OqaBase* touchList = nullptr;
    Vector pointer{0, 0, 0};
    Vector pointerMotion{0, 0, 0};
    bool bTrackKeyboard = true;
    uint8_t keyState[KEYCODE_COUNT] = {};
    uint8_t previousKeyState[KEYCODE_COUNT] = {};
    double repeatRate = 0.1;
    double repeatDelay = 0.25;
    double repeatTimer = 0;
    int repeatKey = 0;
    int scancodeToKey[SCANCODE_COUNT] = {};
    uint8_t liveKeyState[KEYCODE_COUNT] = {};
    bool bTrackJoystick = true;
    int joystickCount = 0;
    double joystickDeadZone = 0.2;
    int axisX[MAX_JOYSTICKS] = {};
    int axisY[MAX_JOYSTICKS] = {};
    int hat[MAX_JOYSTICKS] = {};
    std::wstring joystickName[MAX_JOYSTICKS];
    int instanceId[MAX_JOYSTICKS] = {-1, -1, -1, -1};
    uint8_t buttonHeld[MOUSE_BUTTONS] = {};
    uint8_t previousButtonHeld[MOUSE_BUTTONS] = {};
    int buttonState[MOUSE_BUTTONS] = {};
    int buttonPressFrame[MOUSE_BUTTONS] = {-1, -1, -1, -1};
    int mouseX = 0;
    int mouseY = 0;
    int wheelTotal = 0;

    OqaInput();
    virtual ~OqaInput();
    virtual void onOQAmodeChange(int oldMode, int newMode);

    void processEvent(const SDL_Event& event);
    void update();
    void centerPointer();
    void setInputMode(int mode);
    void setPointerPosition(float x, float y, float z);

    void setMousePosition(int x, int y);
    void pressMouseButton(int n);
    void releaseMouseButton(int n);
    void addMouseWheel(int amount);

    bool isKeyDown(int key) const { return keyState[key] && !previousKeyState[key]; }
    bool isKeyPressed(int key) const { return keyState[key] != 0; }
    bool isKeyUp(int key) const { return !keyState[key] && previousKeyState[key]; }
    // The name of the code in the current language; empty for a code
    // outside the table.
    const std::wstring& getKeyName(int code) const;
    int getNewKey() const;
    int getRepeatedKey();

    bool isMouseButtonDown(int n) const;
    bool isMouseButtonPressed(int n) const;
    bool isMouseButtonUp(int n) const;

    // Touch point n counted from the oldest, leaving out those marked for
    // deletion; NULL or false when there is no n-th one.
    TouchPoint* getPointer(int n) const;
    bool isPointerDown(int n) const;
    bool isPointerPressed(int n) const;
    bool isPointerUp(int n) const;
    bool isPointerClicked(int n) const;
    bool isPointerDragged(int n) const;
    OqaBase* getPointerHandled(int n) const;
    void setPointerHandled(int n, OqaBase* object);
    bool isAnyPointerDown() const;
    bool isAnyPointerUp() const;
    int countPointersWithUsage(int value) const;
    TouchPoint* findPointerByTag(int value) const;
    // A touch point at the pointer that goes down and up in the next frame.
    void clickAtPointer();
    // Appends a new touch point to the list.
    TouchPoint* addPointer();
    // The engine clock's time, for the points' time stamps.
    static double now();

    Vector getJoystickAnalogue(int j) const;
    Vector getJoystickPad(int j) const;
    Vector getJoystickDirection(int j) const;

    // Fills the SDL scancode to key code table.
    static void fillScancodeTable(int* table);

private:
    void updateJoystickKeys(int j, const Vector& v);
    void warpMouseToPointer();
};
