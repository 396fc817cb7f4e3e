/*
 * Prepares the menu rig for the set-up screens and swaps the matchmaking factory for one that
 * records each request and returns a placeholder screen. The destructor puts the former factory
 * back. The input helpers set a state and then run the frames that consume it.
 */
#include "support/SetupScreenRig.h"

#include "app/Global.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"
#include "game/screens/NetManagerLauncher.h"
#include "menu/ContextManager.h"
#include "menu/MenuEditBox.h"
#include "menu/MenuItem.h"
#include "support/ShipPictures.h"

namespace {

// The factory is a plain function pointer and cannot carry a rig, so it writes here and the rig's
// requests member refers to this list.
std::vector<NetManagerRequest> recordedNetManagerRequests;

Context* recordNetManagerRequest(int32_t gameType, bool bFriendsGame, bool bDoNotMatch) {
    const NetManagerRequest request{gameType, bFriendsGame, bDoNotMatch};
    recordedNetManagerRequests.push_back(request);
    return new RecordedNetManager(request);
}

}  // namespace

SetupScreenRig::SetupScreenRig()
    : requests(recordedNetManagerRequests), savedFactory(NetManagerLauncher::newNetManager) {
    global->menuBackground = new Context();
    engine().pTimeKeeper = timeKeeper.get();
    global->profiles.addProfile(L"Ace");
    global->profiles.setCurrentProfile(0);
    // The list outlives each rig, so an earlier one's requests are dropped.
    requests.clear();
    // Kept with the rig's other pictures, which outlive the screens.
    for (std::unique_ptr<Texture>& picture : addShipPictures(resources, 8)) textures.push_back(std::move(picture));
    addFrameTexture(resources, textures, L"medals", 15);
    addFrameTexture(resources, textures, L"keyIcon", 1);
    addFrameTexture(resources, textures, L"gui-game-colorSwatch", 2);
    // Items that draw their own texts look the fonts up by name.
    resources.addResource(L"fontMedium", medium.font.get());
    resources.addResource(L"fontSmall", medium.font.get());
    NetManagerLauncher::newNetManager = recordNetManagerRequest;
}

SetupScreenRig::~SetupScreenRig() {
    NetManagerLauncher::newNetManager = savedFactory;
    // The screens go first, while the time keeper is there.
    closeApplication();
    // The time keeper is a member, destroyed after this body; the engine must not keep its
    // pointer.
    engine().pTimeKeeper = nullptr;
}

ProfileData& SetupScreenRig::profile() { return *Global::currentProfile(); }

void SetupScreenRig::tap(const Context* screen, const MenuItem* item) {
    clickAt(screen, item->position.x, item->position.y);
    frame();
    frame();
}

// The character is cleared after the frame, or later frames could type it again.
void SetupScreenRig::type(MenuEditBox* box, wchar_t c) {
    box->bForceHover = true;
    in().typedChar = static_cast<int>(c);
    frame();
    in().typedChar = 0;
    box->bForceHover = false;
}

Context* SetupScreenRig::active() const { return stack->getActive(); }

// The name's spelling is up to the compiler, so compare it with classNameOf, not with a literal.
std::string SetupScreenRig::activeClass() const { return active() ? typeid(*active()).name() : "none"; }
