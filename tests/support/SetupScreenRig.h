#pragma once
// The set-up screens on a screen stack (support/MenuRig.h) with the menus'
// backdrop and a player "Ace" as the current profile; the matchmaking
// screen they open is recorded instead of started. The career screens'
// pictures are listed too: "medals" (15 frames), "keyIcon",
// "gui-game-colorSwatch" (2 frames), the ship's (support/ShipPictures.h)
// and the medium font as "fontMedium" and "fontSmall".
//
//   SetupScreenRig rig;
//   auto* solo = rig.show(new ContextSoloGame());
//   rig.tap(solo, solo->pNextButton);
//   EXPECT_EQ(rig.requests, (std::vector<NetManagerRequest>{{0, false, false}}));
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/TimeKeeper.h"
#include "engine/core/object/ObjectReference.h"
#include "engine/gfx/Context.h"
#include "menu/ContextManager.h"
#include "support/FakeClock.h"
#include "support/MenuRig.h"

class MenuEditBox;
class MenuItem;
class ProfileData;

// What a set-up screen asked the matchmaking screen for.
struct NetManagerRequest {
    int32_t gameType;
    bool bFriendsGame;
    bool bDoNotMatch;
    bool operator==(const NetManagerRequest&) const = default;
};

// Stands in for the matchmaking screen on the stack.
class RecordedNetManager : public Context {
public:
    NetManagerRequest request;
    explicit RecordedNetManager(const NetManagerRequest& r) : request(r) { bDeleteOnClose = true; }
};

struct SetupScreenRig : MenuRig {
    // In order, since the rig was made.
    std::vector<NetManagerRequest>& requests;
    // Applying the configuration (the network wizard's way out) restarts
    // the frame limiter's clock.
    FakeClock clock;
    std::unique_ptr<TimeKeeper> timeKeeper{clock.makeTimeKeeper()};

    SetupScreenRig();
    ~SetupScreenRig();

    ProfileData& profile();
    // The screen pushed and made active by one frame.
    template <class Screen>
    Screen* show(Screen* screen) {
        stack->push(screen);
        frame();
        return screen;
    }
    // A touch on the item's centre, and the two frames that see it go down and up.
    void tap(const Context* screen, const MenuItem* item);
    // One frame in which the code point is typed into the box.
    void type(MenuEditBox* box, wchar_t c);
    Context* active() const;
    // The active screen's class, read through its vtable.
    std::string activeClass() const;

private:
    Context* (*savedFactory)(int32_t, bool, bool);
};

template <class T>
std::string classNameOf() {
    return typeid(T).name();
}

// Watches a screen until the stack deletes it.
struct ScreenWatch {
    ObjectRef<Context> ref{nullptr};
    explicit ScreenWatch(Context* screen) { ref = screen; }
    bool deleted() const { return ref.get() == nullptr; }
};
