/*
 * Runs the screen where unlockable items are laid out on a long horizontal strip with its own
 * camera. A single scroll value drives that camera: arrow clicks give it a new target to glide to,
 * while drags and flings set it directly, and currentIndex is kept in step with both. Each tick
 * first snapshots the profile's switches, then moves the strip, lets the menu and its panels tick,
 * and last compares the switches with the snapshot to enforce the exclusive groups. That order
 * matters, because the comparison finds what was switched on during the tick.
 */
#include "game/screens/ContextCareerUnlockables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/Global.h"
#include "app/ProfileData.h"
#include "app/Unlockable.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/TouchPoint.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/Skin.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "fx/InterpolatedValue.h"
#include "fx/TextLabel.h"
#include "game/screens/UnlockablePanel.h"
#include "menu/MenuBackButton.h"
#include "menu/MenuButton.h"
#include "platform/WideText.h"

// Each row holds the price, the name text and the hint text. The row's position is passed to its
// panel as the item's index and also fixes its place on the strip, so inserting or moving a row
// changes both.
const ContextCareerUnlockables::Entry ContextCareerUnlockables::ENTRIES[NUM_UNLOCKABLES] = {
    {10, TEXT_UNLOCKABLEBACKGROUNDQV1, TEXT_UNLOCKABLEBACKGROUNDQV1HINT},
    {10, TEXT_UNLOCKABLEBACKGROUNDQV2, TEXT_UNLOCKABLEBACKGROUNDQV2HINT},
    {10, TEXT_UNLOCKABLEBACKGROUNDQV3, TEXT_UNLOCKABLEBACKGROUNDQV3HINT},
    {10, TEXT_UNLOCKABLEBACKGROUNDQV4, TEXT_UNLOCKABLEBACKGROUNDQV4HINT},
    {20, TEXT_UNLOCKABLEUNDERWEAR, TEXT_UNLOCKABLEUNDERWEARHINT},
    {30, TEXT_UNLOCKABLECUSTOMIZATION_FUSELAGE, TEXT_UNLOCKABLECUSTOMIZATION_FUSELAGEHINT},
    {30, TEXT_UNLOCKABLECUSTOMIZATION_PODS, TEXT_UNLOCKABLECUSTOMIZATION_PODSHINT},
    {30, TEXT_UNLOCKABLECUSTOMIZATION_WING, TEXT_UNLOCKABLECUSTOMIZATION_WINGHINT},
    {30, TEXT_UNLOCKABLECUSTOMIZATION_PAINTINTENSITY, TEXT_UNLOCKABLECUSTOMIZATION_PAINTINTENSITYHINT},
    {30, TEXT_UNLOCKABLECUSTOMIZATION_SPECULAR, TEXT_UNLOCKABLECUSTOMIZATION_SPECULARHINT},
    {40, TEXT_UNLOCKABLEDIFFICULTY2, TEXT_UNLOCKABLEDIFFICULTY2HINT},
    {50, TEXT_UNLOCKABLEPROGRESSINDICATOR, TEXT_UNLOCKABLEPROGRESSINDICATORHINT},
    {50, TEXT_UNLOCKABLEPOINTSINDICATOR, TEXT_UNLOCKABLEPOINTSINDICATORHINT},
    {50, TEXT_UNLOCKABLEDAMAGEINDICATOR, TEXT_UNLOCKABLEDAMAGEINDICATORHINT},
    {50, TEXT_UNLOCKABLEDESTRUCTIONMETER, TEXT_UNLOCKABLEDESTRUCTIONMETERHINT},
    {60, TEXT_UNLOCKABLEWAVE0WEAPONS, TEXT_UNLOCKABLEWAVE0WEAPONSHINT},
    {75, TEXT_UNLOCKABLEGATLINGWEAPON, TEXT_UNLOCKABLEGATLINGWEAPONHINT},
    {75, TEXT_UNLOCKABLEPLASMAWEAPON, TEXT_UNLOCKABLEPLASMAWEAPONHINT},
    {100, TEXT_UNLOCKABLEALTERNATIVESUPER, TEXT_UNLOCKABLEALTERNATIVESUPERHINT},
    {100, TEXT_UNLOCKABLESCORING_ONELIFE, TEXT_UNLOCKABLESCORING_ONELIFEHINT},
    {100, TEXT_UNLOCKABLESCORING_NOEXTRALIVES, TEXT_UNLOCKABLESCORING_NOEXTRALIVESHINT},
    {100, TEXT_UNLOCKABLESCORING_HALVEMISSILES, TEXT_UNLOCKABLESCORING_HALVEMISSILESHINT},
    {100, TEXT_UNLOCKABLESCORING_NOPOWERUPS, TEXT_UNLOCKABLESCORING_NOPOWERUPSHINT},
    {150, TEXT_UNLOCKABLEDOCKREARLEFT, TEXT_UNLOCKABLEDOCKREARLEFTHINT},
    {150, TEXT_UNLOCKABLEDOCKREARRIGHT, TEXT_UNLOCKABLEDOCKREARRIGHTHINT},
    {150, TEXT_UNLOCKABLEDOCKLEFT, TEXT_UNLOCKABLEDOCKLEFTHINT},
    {150, TEXT_UNLOCKABLEDOCKRIGHT, TEXT_UNLOCKABLEDOCKRIGHTHINT},
    {150, TEXT_UNLOCKABLEFORKWEAPON, TEXT_UNLOCKABLEFORKWEAPONHINT},
    {300, TEXT_UNLOCKABLESPACESHIP_GOLD, TEXT_UNLOCKABLESPACESHIP_GOLDHINT},
    {500, TEXT_UNLOCKABLESPACESHIP_WHITE, TEXT_UNLOCKABLESPACESHIP_WHITEHINT},
    {1000, TEXT_UNLOCKABLESPACESHIP_BLACK, TEXT_UNLOCKABLESPACESHIP_BLACKHINT},
};

namespace {

// The table has 31 rows, 0 to 30. Scrolling is held one short of both ends, so the outermost
// panels are reached as neighbours of panels 1 and 29.
constexpr int32_t FIRST_STRIP_INDEX = 1;
constexpr int32_t LAST_STRIP_INDEX = 29;
// Ease-out, held within its run, four runs a second.
constexpr int SCROLL_CURVE = 3;
constexpr float SCROLL_SPEED = 4.0f;

// The first member switched on this frame takes the group for itself.
void keepOneOn(int32_t* on, const int32_t* before, int32_t first, int32_t last) {
    for (int32_t i = first; i <= last; ++i) {
        // A newly set switch is one that is on now and was off in the snapshot. With before {1, 0,
        // 0} and on {1, 0, 1} the group becomes {0, 0, 1}. When nothing was newly switched on the
        // group is left as it is, so switching everything off stays possible.
        if (on[i] && !before[i]) {
            for (int32_t j = first; j <= last; ++j) on[j] = 0;
            on[i] = 1;
            return;
        }
    }
}

}  // namespace

ContextCareerUnlockables::ContextCareerUnlockables()
    : scroll(std::make_unique<InterpolatedValue>(SCROLL_CURVE, true, false, SCROLL_SPEED)) {
    bDeleteOnClose = true;
    pBefore = GLOBAL->menuBackground;
    const Language& language = *OQA->pLanguage;
    const bool bRightToLeft = language.rightToLeft == 1;

    // The strip, its items listed in this screen. Keys are read here only.
    panelStrip = new ContextMenu();
    panelStrip->setNavigationParent(this);
    panelStrip->bKeyNavigation = false;
    appendChild(panelStrip);

    pTitle = addTitle(language.getText(TEXT_CAREERUNLOCKABLES));
    pBackButton = addBackButton(language.getText(TEXT_BACK));

    // The arrows; items mirror their x for a right-to-left language.
    const float bottom = static_cast<float>(-topLine);
    leftButton = new MenuButton(std::wstring(1, L'\x03'), L"", -128.0f, bottom, 0.0f);
    leftButton->setWidth(50);
    addItem(leftButton, false);
    rightButton = new MenuButton(std::wstring(1, L'\x04'), L"", 128.0f, bottom, 0.0f);
    rightButton->setWidth(50);
    addItem(rightButton, false);

    for (int32_t i = 0; i < NUM_UNLOCKABLES; ++i) {
        // In a right-to-left language the positions count back from STRIP_END, so the first entry
        // starts at the far end and the order is reversed.
        const float x =
            bRightToLeft ? STRIP_END - PANEL_STEP * static_cast<float>(i) : PANEL_STEP * static_cast<float>(i);
        const Entry& entry = ENTRIES[i];
        panelStrip->addItem(new UnlockablePanel(language.getText(entry.nameId), language.getText(entry.hintId), i,
                                                entry.price, x, 20.0f, 0.0f),
                            false);
    }

    pKeyIcon = new Renderable();
    pKeyIcon->pSkin = static_cast<Skin*>(OQA->pResourceManager->find(L"keyIcon:0", true));
    pKeyIcon->position = Vector(-20.0f, static_cast<float>(50 - topLine), 0.0f);
    pKeyIcon->updateVisuals();
    appendChild(pKeyIcon);

    // The strip slides in from beyond its first end.
    if (bRightToLeft) {
        // The start value lies beyond the end where reading begins, and the target set below is
        // the panel next to that end, which makes the strip glide in when the screen opens.
        scroll->setValue(STRIP_END + PANEL_STEP);
        currentIndex = LAST_STRIP_INDEX;
    } else {
        scroll->setValue(-PANEL_STEP);
        currentIndex = FIRST_STRIP_INDEX;
    }
    scroll->setTarget(PANEL_STEP * static_cast<float>(currentIndex));
}

ContextCareerUnlockables::~ContextCareerUnlockables() { scroll.reset(); }

void ContextCareerUnlockables::scrollTo(int32_t index) {
    // Clamping here lets callers pass an index one step past the end without checking it.
    currentIndex = std::clamp(index, FIRST_STRIP_INDEX, LAST_STRIP_INDEX);
    scroll->setTarget(PANEL_STEP * static_cast<float>(currentIndex));
}

void ContextCareerUnlockables::tickContents(double time_, double delta_) {
    ProfileData* profile = Global::currentProfile();
    // The switches as they stood at the start of the frame.
    int32_t before[NUM_UNLOCKABLES] = {};
    // The copy is as long as the local array, so the profile's switches must be the same 32-bit
    // type and number at least NUM_UNLOCKABLES.
    if (profile) std::memcpy(before, profile->unlockableOn, sizeof before);

    // Dragging with the first pointer; a fling keeps its speed until the next press.
    float drag = 0.0f;
    OqaInput* input = OQA->pInput;
    if (TouchPoint* pointer = input ? input->getPointer(0) : nullptr) {
        // A new press stops a running fling, even if the pointer never moves far enough to count
        // as a drag.
        if (pointer->down) flingVelocity = 0.0f;
        // The sign is reversed because the content follows the finger: a motion of -12 scrolls the
        // strip by +12. Gestures already marked as handled are ignored.
        if (pointer->held && pointer->dragged && !pointer->handled) drag = -pointer->motion.x;
        if (pointer->up && pointer->dragged && !pointer->handled) flingVelocity = pointer->velocity.x;
    }
    // The drag is a distance for this frame, while the fling is a speed and needs the frame time.
    // A velocity of -600 with a delta of 0.016 moves the strip by 9.6.
    const float move = static_cast<float>(static_cast<double>(drag) - static_cast<double>(flingVelocity) * delta);
    if (move != 0.0f) {
        // The fraction is cut off so that the strip rests on whole units: 500 + 9.6 becomes 509.
        const float jumped = std::trunc(move + scroll->value);
        scroll->setValue(std::clamp(jumped, PANEL_STEP, STRIP_END - PANEL_STEP));
        // Adding half a step before the division picks the nearest panel: at 2.6 steps the sum is
        // 3.1, so index 3. The arrows then continue from the panel in view rather than from the
        // last one they chose.
        currentIndex = std::clamp(static_cast<int32_t>((scroll->value + 0.5f * PANEL_STEP) / PANEL_STEP),
                                  FIRST_STRIP_INDEX, LAST_STRIP_INDEX);
    }

    // The strip camera follows the scroll.
    scroll->tick(time_, delta_);
    if (Camera* camera = panelStrip->pCamera) {
        // Eye and target move together, so the camera pans sideways without turning.
        camera->eye.x = camera->target.x = scroll->value;
        camera->eye.y = camera->target.y = 0.0f;
    }

    ContextMenu::tickContents(time_, delta_);

    // The arrows stop at the strip's ends.
    leftButton->bItemDisabled = currentIndex < 2;
    // The limits 2 and 28 match the first and last strip index, 1 and 29; they have to be changed
    // along with those constants.
    rightButton->bItemDisabled = currentIndex > 28;
    if (leftButton->takeClicked()) scrollTo(std::max(FIRST_STRIP_INDEX, currentIndex - 1));
    if (rightButton->takeClicked()) scrollTo(currentIndex + 1);

    // At most one rare paint job and one space background on.
    if (profile) {
        // Both calls treat a group as a range from its first to its last number, so the members of
        // each group must stay consecutive with nothing else between them.
        keepOneOn(profile->unlockableOn, before, UNLOCKABLESPACESHIP_GOLD, UNLOCKABLESPACESHIP_BLACK);
        keepOneOn(profile->unlockableOn, before, UNLOCKABLEBACKGROUNDQV1, UNLOCKABLEBACKGROUNDQV4);
    }
}

void ContextCareerUnlockables::renderContents() {
    // The menu is drawn first, so the two texts below land on top of it.
    ContextMenu::renderContents();
    const ProfileData* profile = Global::currentProfile();
    if (!profile) return;

    const float t = static_cast<float>(topLine);
    // The key count stands at the same height as the key icon, just to the right of it, and is
    // read anew each frame so that a purchase shows at once.
    GLOBAL->fontLarge->drawText(0xffffffffu, 0x12,
                                Global::formatThousands(profile->counters[ProfileData::KEYS_COUNTER].get()),
                                Vector(0.0f, 50.0f - t, 0.0f));
    GLOBAL->fontMedium->drawText(0xfff0a800u, 0x14, unlockedText(), Vector(0.0f, -t, 0.0f));
}

std::wstring ContextCareerUnlockables::unlockedText() const {
    const ProfileData* profile = Global::currentProfile();
    int32_t bought = 0;
    if (profile)
        for (bool obtained : profile->unlockableObtained) bought += obtained ? 1 : 0;
    // The translated text serves as the format string, so in every language it must take two
    // integers, the obtained count first and the total second. Without a profile the count is 0.
    return formatString(OQA->pLanguage->getText(TEXT_UNLOCKED).c_str(), bought, NUM_UNLOCKABLES);
}
