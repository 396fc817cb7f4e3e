/*
 * Turns the firing of a speech bubble into a line said by the solo player: the stored text name is
 * looked up in the current language and handed to soloPlayerSay.
 */
#include "game/level/EditorSpeechBubble.h"

#include "engine/core/Oqa.h"
#include "engine/core/property/PropertyContainer.h"
#include "engine/core/property/PropertyUString.h"
#include "engine/core/rpc/RPC.h"
#include "engine/language/Language.h"
#include "game/player/SoloPlayerSay.h"

OQA_IMPLEMENT_HASHED_CLASS(EditorSpeechBubble, 0x9ab27ccbu, OQA_PARENT(A99Object), OQA_LINK_FACTORY(EditorSpeechBubble))

EditorSpeechBubble::EditorSpeechBubble() = default;

EditorSpeechBubble::~EditorSpeechBubble() = default;

void EditorSpeechBubble::addPropertiesTo(PropertyContainer* container) {
    EditorObject::addPropertiesTo(container);
    container->appendChild(new PropertyUString(L"bubbleTextID", 0, &bubbleTextID));
}

OqaBase* EditorSpeechBubble::spawnInGameObject(int32_t*) {
    // Without an engine object or a language, or when the lookup gives an empty text, the lambda
    // ends quietly. The return value is null in each case, as no object is made.
    clientOnly([&] {
        const Language* language = OQA ? OQA->pLanguage : nullptr;
        if (!language) return;
        const std::wstring text = language->getTextByString(bubbleTextID, false);
        if (!text.empty()) soloPlayerSay(0, text, 0.0);
    });
    return nullptr;
}
