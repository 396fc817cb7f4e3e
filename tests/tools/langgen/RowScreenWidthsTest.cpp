// Each translated row on the screens the program builds, in the row's own
// fonts: every text measured against the room the screen code gives it.
// Fitted texts (captions inside buttons, choice values, key names, squeezed
// labels) keep at least 0.7 of their width, or as much as English keeps of
// its own where English is squeezed further already; wrapped texts (message boxes,
// unlockable hints) hold no word wider than their wrap width; texts drawn
// on one line (captions beside their frames, tooltips, labels, medal names
// and hints, HUD labels) stay inside the screen and their room.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Global.h"
#include "app/Unlockable.h"
#include "engine/core/KeyCodes.h"
#include "engine/core/Oqa.h"
#include "engine/core/OqaInput.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Skin.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"
#include "engine/net/GameType.h"
#include "fx/TextBlockLabel.h"
#include "fx/TextLabel.h"
#include "game/hud/BonusPopup.h"
#include "game/hud/ContextHud.h"
#include "game/overlays/PauseOverlay.h"
#include "game/screens/ContextCareerMedals.h"
#include "game/screens/ContextCareerStatistics.h"
#include "game/screens/ContextCareerUnlockables.h"
#include "game/screens/ContextFlyMission.h"
#include "game/screens/ContextGameSettings.h"
#include "game/screens/ContextSaveTheWorld.h"
#include "game/screens/ContextSoloGame.h"
#include "game/screens/ContextSpaceshipCustomization.h"
#include "game/screens/MedalsItem.h"
#include "game/screens/UnlockablePanel.h"
#include "menu/ContextAdvancedGraphics.h"
#include "menu/ContextControls.h"
#include "menu/ContextGameplayOptions.h"
#include "menu/ContextGraphicsOptions.h"
#include "menu/ContextHallOfFame.h"
#include "menu/ContextHallOfFameOptions.h"
#include "menu/ContextJoystickPlayer1.h"
#include "menu/ContextJoystickPlayer2.h"
#include "menu/ContextJoystickSettings.h"
#include "menu/ContextKeyCapture.h"
#include "menu/ContextKeyboardPlayer1.h"
#include "menu/ContextKeyboardPlayer2.h"
#include "menu/ContextKeyboardSettings.h"
#include "menu/ContextManager.h"
#include "menu/ContextMessageBox.h"
#include "menu/ContextMouseSettings.h"
#include "menu/ContextNetworkConfig.h"
#include "menu/ContextOptions.h"
#include "menu/ContextPlayers.h"
#include "menu/ContextSoundOptions.h"
#include "menu/ContextTouchscreenSettings.h"
#include "menu/MenuChoice.h"
#include "menu/MenuItem.h"
#include "menu/MenuKeyBinding.h"
#include "menu/MenuPanel.h"
#include "menu/MenuTextChoice.h"
#include "platform/WideText.h"
#include "support/GraphicsScene.h"
#include "support/MenuFrameRig.h"
#include "tools/langgen/RowProfile.h"
#include "tools/langgen/RowWidthRules.h"

namespace {

struct ScreenWidthRow {
    const char* name;
    int row;
};

void PrintTo(const ScreenWidthRow& row, std::ostream* out) { *out << row.name; }

class RowScreenWidths : public testing::TestWithParam<ScreenWidthRow> {};

// The menu rig in the row, with a pilot for the career screens.
struct RowScreenRig {
    MenuFrameRig rig;
    explicit RowScreenRig(int row) {
        rig.language.setLanguage(row);
        rig.global->profiles.addProfile(L"Tester");
        rig.global->profiles.setCurrentProfile(0);
    }
    float screenWidth() const { return static_cast<float>(OQA->pGraphics->logicalWidth); }
    // The screen on a fresh stack, settled.
    Context* show(Context* screen) {
        rig.stack = std::make_unique<ContextManager>();
        rig.global->pContextManager = rig.stack.get();
        rig.stack->push(screen);
        rig.frames(30, 0.0f, 0.0f);
        return rig.stack->getActive();
    }
    ~RowScreenRig() {
        rig.stack.reset();
        rig.global->pContextManager = nullptr;
    }
};

float measuredWidth(const FontQuad& font, const std::wstring& text) {
    float width = 0.0f, height = 0.0f;
    font.measureMarkedText(text, &width, &height);
    return width;
}

std::vector<std::wstring> wordsOf(const std::wstring& text) {
    std::vector<std::wstring> words(1);
    for (wchar_t c : text) {
        if (c == L' ' || c == L'|') {
            words.emplace_back();
            continue;
        }
        words.back() += c;
    }
    return words;
}

template <class T>
void collectUnder(BasicLink* parent, std::vector<T*>& found) {
    for (BasicLink* link = parent->firstChild; link; link = link->next) {
        if (auto* t = dynamic_cast<T*>(link)) found.push_back(t);
        collectUnder(link, found);
    }
}

// What the checks of one screen counted.
struct WidthTally {
    int captions = 0;
    int values = 0;
    int keyNames = 0;
    int labels = 0;
};

// A value text shown by an item squeezed to fit its frame.
void expectFitted(const MenuItem& item, const std::wstring& value, const char* screen, const char* what) {
    if (value.empty()) return;
    EXPECT_GE(item.getFitScale(value), FITTED_SQUEEZE) << screen << ": " << what << " \"" << wideToUtf8(value)
                                                       << "\" in the item \"" << wideToUtf8(item.caption) << "\"";
}

// Every value an item can show: a text choice over its range, the country
// choice over its table, a key binding over every named key code.
void checkItemValues(MenuItem* item, const char* screen, WidthTally& tally) {
    if (auto* choice = dynamic_cast<MenuTextChoice*>(item); choice && choice->pValue) {
        const int saved = *choice->pValue;
        for (int v = choice->minValue; v <= choice->maxValue; ++v) {
            *choice->pValue = v;
            expectFitted(*item, choice->getValueText(), screen, "value");
            ++tally.values;
        }
        *choice->pValue = saved;
    } else if (auto* country = dynamic_cast<MenuChoice*>(item); country && country->pValue) {
        const int saved = *country->pValue;
        for (int v = country->minValue; v <= country->maxValue; ++v) {
            *country->pValue = v;
            expectFitted(*item, country->getValueText(), screen, "country");
            ++tally.values;
        }
        *country->pValue = saved;
    } else if (auto* binding = dynamic_cast<MenuKeyBinding*>(item); binding && binding->pBinding) {
        const int32_t saved = *binding->pBinding;
        for (int32_t code = 1; code < KEYCODE_COUNT; ++code) {
            *binding->pBinding = code;
            expectFitted(*item, binding->getValueText(), screen, "key name");
            ++tally.keyNames;
        }
        *binding->pBinding = saved;
    }
}

// How far one screen's fitted captions (items in order; 1 for the others)
// and its labels outside wrapped blocks (in order) are squeezed.
struct Squeezes {
    std::vector<float> captions;
    std::vector<float> labels;
};

// The least squeeze a translation may have at an element: 0.7, or English's.
float squeezeFloor(const std::vector<float>& english, size_t index) {
    return index < english.size() ? std::min(FITTED_SQUEEZE, english[index]) : FITTED_SQUEEZE;
}

float captionSqueeze(const MenuItem& item) {
    return item.captionLocation == MenuItem::CAPTION_INSIDE && item.pFont && !item.caption.empty()
               ? item.getFitScale(item.caption)
               : 1.0f;
}

// Whether a label is a piece of a wrapped block (their number follows the words).
bool inWrappedBlock(const TextLabel& label) {
    for (const BasicLink* up = label.parent; up; up = up->parent)
        if (dynamic_cast<const TextBlockLabel*>(up)) return true;
    return false;
}

// The label's drawn ends on the screen's x axis, and its squeeze.
struct LabelSpan {
    float left = 0.0f;
    float right = 0.0f;
    float squeeze = 1.0f;
    bool bOnScreen = false;
};

LabelSpan spanOf(TextLabel& label, float screenWidth) {
    LabelSpan span;
    if (!label.font || label.text.empty()) return span;
    const float width = measuredWidth(*label.font, label.text);
    float start = 0.0f;
    if (label.flags & FontQuad::CENTER_X) start -= width / 2;
    if (label.flags & FontQuad::ALIGN_RIGHT) start -= width;
    const Vector anchor = label.local2world(Vector(0.0f, 0.0f, 0.0f));
    span.bOnScreen = anchor.x >= -screenWidth / 2 && anchor.x <= screenWidth / 2;
    const Vector a = label.local2world(Vector(start, 0.0f, 0.0f));
    const Vector b = label.local2world(Vector(start + width, 0.0f, 0.0f));
    span.left = std::min(a.x, b.x);
    span.right = std::max(a.x, b.x);
    if (width > 0.0f) span.squeeze = (span.right - span.left) / width;
    return span;
}

// The squeezes of a screen as built in the current language.
Squeezes squeezesOf(Context* screen, float screenWidth) {
    Squeezes out;
    std::vector<MenuItem*> items;
    collectUnder(screen, items);
    for (MenuItem* item : items) out.captions.push_back(captionSqueeze(*item));
    std::vector<TextLabel*> labels;
    collectUnder(screen, labels);
    for (TextLabel* label : labels)
        if (!inWrappedBlock(*label)) out.labels.push_back(spanOf(*label, screenWidth).squeeze);
    return out;
}

// A caption inside its frame is squeezed to fit, one beside it stays on the
// screen; a tooltip is one line on the screen.
void checkItemCaption(MenuItem* item, float floor, float screenWidth, const char* screen, WidthTally& tally) {
    const std::string caption = wideToUtf8(item->caption);
    if (!item->caption.empty() && item->pFont) {
        const float width = measuredWidth(*item->pFont, item->caption) * item->scale.x;
        const float half = item->getFrameWidth() / 2 + 5.0f;
        switch (item->captionLocation) {
            case MenuItem::CAPTION_INSIDE:
                EXPECT_GE(item->getFitScale(item->caption), floor) << screen << ": " << caption;
                break;
            case MenuItem::CAPTION_LEFT:
                EXPECT_GE(item->local2world(Vector(-half, 0.0f, 0.0f)).x - width, -screenWidth / 2)
                    << screen << ": " << caption;
                break;
            case MenuItem::CAPTION_RIGHT:
                EXPECT_LE(item->local2world(Vector(half, 0.0f, 0.0f)).x + width, screenWidth / 2)
                    << screen << ": " << caption;
                break;
            case MenuItem::CAPTION_ABOVE: EXPECT_LE(width, screenWidth) << screen << ": " << caption; break;
            default: break;
        }
        ++tally.captions;
    }
    if (FontQuad* small = GLOBAL->fontSmall) {
        for (const std::wstring* tip : {&item->tooltip, &item->disabledTooltip}) {
            if (tip->empty()) continue;
            EXPECT_LE(measuredWidth(*small, *tip), screenWidth) << screen << ": tooltip " << wideToUtf8(*tip);
        }
    }
}

// Whether the row's profile quotes the text in full: its wording is fixed.
bool quotedByRow(int row, const std::wstring& text) {
    const langgen::RowProfile* profile =
        langgen::findRowProfile(wideToUtf8(*OQA->pLanguage->texts[row][TEXT_LANGUAGEISOCODE]));
    if (!profile) return false;
    const std::u32string wanted(text.begin(), text.end());
    for (const auto& [id, quoted] : profile->quoted)
        if (quoted == wanted) return true;
    return false;
}

// A label outside a wrapped block whose anchor lies on the screen is drawn
// inside it, squeezed no further than the floor, unless the row's profile
// fixes its wording: that squeeze is printed. The lines of a wrapped block
// keep to its wrap width (the message boxes' and hints' checks); in the
// unlockables' scrolling strip their anchors are not where they are drawn.
void checkLabel(TextLabel* label, const float* floor, int row, float screenWidth, const char* screen,
                WidthTally& tally) {
    const LabelSpan span = spanOf(*label, screenWidth);
    if (!span.bOnScreen) return;
    const std::string text = wideToUtf8(label->text);
    if (floor) {
        EXPECT_GE(span.left, -screenWidth / 2 - 0.5f) << screen << ": label \"" << text << "\"";
        EXPECT_LE(span.right, screenWidth / 2 + 0.5f) << screen << ": label \"" << text << "\"";
    }
    if (floor && span.squeeze < *floor && quotedByRow(row, label->text)) {
        std::printf("%s: label \"%s\" squeezed to %.2f (floor %.2f): its wording is quoted\n", screen, text.c_str(),
                    span.squeeze, *floor);
    } else if (floor) {
        EXPECT_GE(span.squeeze, *floor) << screen << ": label \"" << text << "\"";
    }
    ++tally.labels;
}

struct BuiltScreen {
    const char* name;
    std::function<Context*()> make;
};

}  // namespace

// The menus, settings, set-up and career screens as built in the row: their
// captions, tooltips, labels, every value of their choices and every key
// name a binding box can show.
TEST_P(RowScreenWidths, MenuAndCareerScreensKeepTheirTextsInTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    ASSERT_TRUE(std::filesystem::exists(MenuFrameRig::dataSetPath()));
    RowScreenRig screens(GetParam().row);
    const float screenWidth = screens.screenWidth();
    const BuiltScreen built[] = {
        {"options", [] { return static_cast<Context*>(new ContextOptions()); }},
        {"gameplay", [] { return static_cast<Context*>(new ContextGameplayOptions()); }},
        {"graphics", [] { return static_cast<Context*>(new ContextGraphicsOptions()); }},
        {"advanced graphics", [] { return static_cast<Context*>(new ContextAdvancedGraphics()); }},
        {"sound", [] { return static_cast<Context*>(new ContextSoundOptions()); }},
        {"controls", [] { return static_cast<Context*>(new ContextControls()); }},
        {"keyboard", [] { return static_cast<Context*>(new ContextKeyboardSettings()); }},
        {"keyboard player 1", [] { return static_cast<Context*>(new ContextKeyboardPlayer1()); }},
        {"keyboard player 2", [] { return static_cast<Context*>(new ContextKeyboardPlayer2()); }},
        {"mouse", [] { return static_cast<Context*>(new ContextMouseSettings()); }},
        {"joystick", [] { return static_cast<Context*>(new ContextJoystickSettings()); }},
        {"joystick player 1", [] { return static_cast<Context*>(new ContextJoystickPlayer1()); }},
        {"joystick player 2", [] { return static_cast<Context*>(new ContextJoystickPlayer2()); }},
        {"touchscreen", [] { return static_cast<Context*>(new ContextTouchscreenSettings()); }},
        {"hall of fame", [] { return static_cast<Context*>(new ContextHallOfFame()); }},
        {"hall of fame options", [] { return static_cast<Context*>(new ContextHallOfFameOptions()); }},
        {"network options", [] { return static_cast<Context*>(new ContextNetworkConfig()); }},
        {"players", [] { return static_cast<Context*>(new ContextPlayers()); }},
        {"career hub", [] { return static_cast<Context*>(new ContextSaveTheWorld()); }},
        {"fly mission", [] { return static_cast<Context*>(new ContextFlyMission()); }},
        {"solo game", [] { return static_cast<Context*>(new ContextSoloGame()); }},
        {"LAN game settings", [] { return static_cast<Context*>(new ContextGameSettings(GAME_LAN, false)); }},
        {"internet game settings", [] { return static_cast<Context*>(new ContextGameSettings(GAME_INTERNET, false)); }},
        {"career statistics", [] { return static_cast<Context*>(new ContextCareerStatistics()); }},
        {"career medals", [] { return static_cast<Context*>(new ContextCareerMedals()); }},
        {"unlockables", [] { return static_cast<Context*>(new ContextCareerUnlockables()); }},
        {"spaceship customization", [] { return static_cast<Context*>(new ContextSpaceshipCustomization()); }},
        {"pause panel", [] { return static_cast<Context*>(new PauseOverlay()); }},
    };
    // English first: where it is squeezed below 0.7 already, the row may be
    // squeezed as far.
    std::vector<Squeezes> english;
    screens.rig.language.setLanguage(0);
    for (const BuiltScreen& screen : built) {
        Context* active = screens.show(screen.make());
        ASSERT_NE(active, nullptr) << screen.name;
        english.push_back(squeezesOf(active, screenWidth));
    }
    screens.rig.language.setLanguage(GetParam().row);
    WidthTally tally;
    for (size_t s = 0; s < std::size(built); ++s) {
        const BuiltScreen& screen = built[s];
        Context* active = screens.show(screen.make());
        ASSERT_NE(active, nullptr) << screen.name;
        std::vector<MenuItem*> items;
        collectUnder(active, items);
        for (size_t i = 0; i < items.size(); ++i) {
            checkItemCaption(items[i], squeezeFloor(english[s].captions, i), screenWidth, screen.name, tally);
            checkItemValues(items[i], screen.name, tally);
        }
        std::vector<TextLabel*> labels;
        collectUnder(active, labels);
        size_t outside = 0;
        for (TextLabel* label : labels) {
            if (inWrappedBlock(*label)) {
                checkLabel(label, nullptr, GetParam().row, screenWidth, screen.name, tally);
                continue;
            }
            const float floor = squeezeFloor(english[s].labels, outside++);
            checkLabel(label, &floor, GetParam().row, screenWidth, screen.name, tally);
        }
    }
    std::printf("%s: %d captions, %d choice values, %d key names, %d labels\n", GetParam().name, tally.captions,
                tally.values, tally.keyNames, tally.labels);
    EXPECT_GT(tally.captions, 100);
    EXPECT_GT(tally.values, 241);
    EXPECT_GT(tally.keyNames, 255);
    EXPECT_GT(tally.labels, 20);
}

// The message boxes' texts wrap at the box's width: no word is wider. A key
// capture box, titled with its binding's caption on one line, stays on the
// screen.
TEST_P(RowScreenWidths, MessageBoxesWrapAndKeyCaptureBoxesStayOnTheScreen) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowScreenRig screens(GetParam().row);
    const Language& language = screens.rig.language;
    const float screenWidth = screens.screenWidth();
    const float wrap = ContextMessageBox::MESSAGE_WIDTH_SHARE * screenWidth;
    // Every text the program shows in a message box.
    const int messages[] = {TEXT_CONFIRM, TEXT_NETGAMESUNAVAILABLE, TEXT_FEATURELOCKED, TEXT_CONTROLSHINT};
    for (int id : messages) {
        ASSERT_FALSE(language.getText(id).empty()) << id;
        for (const std::wstring& word : wordsOf(language.getText(id)))
            EXPECT_LE(measuredWidth(*GLOBAL->fontMedium, word), wrap)
                << "ID " << id << " \"" << wideToUtf8(word) << "\"";
    }

    int boxes = 0;
    int32_t captured = 0;
    const std::function<Context*()> bindingScreens[] = {
        [] { return static_cast<Context*>(new ContextKeyboardPlayer1()); },
        [] { return static_cast<Context*>(new ContextKeyboardPlayer2()); },
        [] { return static_cast<Context*>(new ContextJoystickPlayer1()); },
        [] { return static_cast<Context*>(new ContextJoystickPlayer2()); },
    };
    for (const auto& make : bindingScreens) {
        Context* active = screens.show(make());
        ASSERT_NE(active, nullptr);
        std::vector<MenuKeyBinding*> bindings;
        collectUnder(active, bindings);
        for (MenuKeyBinding* binding : bindings) {
            std::unique_ptr<ContextKeyCapture> box(
                new ContextKeyCapture(binding->caption, language.getText(TEXT_CONTROLSHINT), &captured, active));
            std::vector<MenuPanel*> panels;
            collectUnder(box.get(), panels);
            ASSERT_EQ(panels.size(), 1u);
            ASSERT_NE(panels[0]->pSkin, nullptr);
            EXPECT_LE(panels[0]->pSkin->size.width, screenWidth)
                << "capture box of \"" << wideToUtf8(binding->caption) << "\"";
            ++boxes;
        }
    }
    EXPECT_GE(boxes, 20);
}

// The career screens' one-line texts and the HUD's labels: medal names and
// hints centred on their page, unlockable hints wrapped in their panel, the
// scoreboard's column titles and the bonus pop-ups' titles, squeezed beside
// the widest value a bonus credits.
TEST_P(RowScreenWidths, MedalsUnlockableHintsAndHudLabelsFitTheirRoom) {
    if (const std::string reason = GraphicsScene::unavailableReason(); !reason.empty()) GTEST_SKIP() << reason;
    RowScreenRig screens(GetParam().row);
    const Language& language = screens.rig.language;
    const float screenWidth = screens.screenWidth();

    Context* medals = screens.show(new ContextCareerMedals());
    ASSERT_NE(medals, nullptr);
    std::vector<MedalsItem*> items;
    collectUnder(medals, items);
    ASSERT_GE(items.size(), 13u);
    for (MedalsItem* item : items) {
        EXPECT_LE(measuredWidth(*GLOBAL->fontMedium, item->title), screenWidth) << wideToUtf8(item->title);
        EXPECT_LE(measuredWidth(*GLOBAL->fontSmall, item->hint), screenWidth) << wideToUtf8(item->hint);
    }

    Context* unlockables = screens.show(new ContextCareerUnlockables());
    ASSERT_NE(unlockables, nullptr);
    std::vector<UnlockablePanel*> panels;
    collectUnder(unlockables, panels);
    ASSERT_EQ(panels.size(), size_t(NUM_UNLOCKABLES));
    for (UnlockablePanel* panel : panels)
        for (const std::wstring& word : wordsOf(panel->hint))
            EXPECT_LE(measuredWidth(*GLOBAL->fontSmall, word), UnlockablePanel::HINT_WIDTH)
                << wideToUtf8(panel->title) << ": \"" << wideToUtf8(word) << "\"";

    for (int id : {TEXT_SCORE, TEXT_LIVES, TEXT_PING})
        EXPECT_LE(measuredWidth(*GLOBAL->fontSmall, language.getText(id)), ContextHud::SCOREBOARD_WIDTH)
            << "scoreboard column " << wideToUtf8(language.getText(id));
    const float value = measuredWidth(*GLOBAL->fontSmall, Global::formatThousands(100000));
    for (int id = TEXT_WEAPONNAME0; id <= TEXT_BONUSNAME13; ++id)
        EXPECT_GE(BonusPopup::titleScale(measuredWidth(*GLOBAL->fontSmall, language.getText(id)), value),
                  FITTED_SQUEEZE)
            << "bonus title " << wideToUtf8(language.getText(id));
}

// One row a suite entry: later rows add theirs.
INSTANTIATE_TEST_SUITE_P(Rows, RowScreenWidths,
                         testing::Values(ScreenWidthRow{"French", 1}, ScreenWidthRow{"German", 2},
                                         ScreenWidthRow{"Italian", 3}, ScreenWidthRow{"Spanish", 4},
                                         ScreenWidthRow{"Portuguese", 8}, ScreenWidthRow{"Dutch", 9}),
                         [](const testing::TestParamInfo<ScreenWidthRow>& info) {
                             return std::string(info.param.name);
                         });
