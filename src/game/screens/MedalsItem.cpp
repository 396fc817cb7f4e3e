#include "game/screens/MedalsItem.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ErrorManager.h"
#include "engine/core/Oqa.h"
#include "engine/core/ResourceManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Context.h"
#include "engine/gfx/FontQuad.h"
#include "engine/gfx/OqaGraphics.h"
#include "engine/gfx/Texture.h"
#include "engine/language/Language.h"
#include "engine/language/StringIds.h"

namespace {

constexpr int32_t MAX_COPIES = 3;
// Per copy: the offset in quarters of the item's radius.
constexpr float COPY_OFFSETS[MAX_COPIES][2] = {{0.0f, 0.0f}, {1.0f, -1.0f}, {-1.0f, -0.5f}};

std::wstring medalsText(int32_t id) { return OQA->pLanguage ? OQA->pLanguage->getText(id) : std::wstring(); }

FontQuad* findMedalsFont(const wchar_t* name) {
    return static_cast<FontQuad*>(OQA->pResourceManager->find(name, true));
}

}  // namespace

MedalsItem::MedalsItem(int32_t medalKind, int32_t frameOffset, int32_t medalCount, float baseX, float baseY,
                       float z, float offsetX, float offsetY, float zOffset) {
    // The anchor and the counts.
    basePosition[0] = baseX;
    basePosition[1] = baseY;
    baseZ = z;
    kind = medalKind;
    count = medalCount;
    hover = 0.0;

    // Position.
    position = Vector(baseX + offsetX, baseY + 0.8f * offsetY, z + zOffset);

    // The medal's picture.
    Texture* medals = static_cast<Texture*>(OQA->pResourceManager->find(L"medals", true));
    const int32_t skinIndex = kind + frameOffset;
    OQA_ASSERT(medals && skinIndex >= 0 && skinIndex < static_cast<int32_t>(medals->skins.size()));
    pSkin = medals->skins[static_cast<size_t>(skinIndex)];
    updateVisuals();

    // Pointer and keyboard.
    collisionSensitivity = 0.5f;
    bNavigable = true;

    // Texts.
    title = medalsText(TEXT_MEDALWAVE40MULTIKILL + kind);
    hint = medalsText(TEXT_MEDALWAVE40MULTIKILLHINT + kind);

    // Copies; each goes in front of the list, so later ones are drawn behind.
    if (count == 0) {
        auto* copy = new Renderable();
        copy->pSkin = pSkin;
        appendChild(copy);
    } else {
        const float s = 0.25f * boundsRadius;
        for (int32_t i = 0; i < std::min(count, MAX_COPIES); ++i) {
            auto* copy = new Renderable();
            copy->pSkin = pSkin;
            copy->position = Vector(COPY_OFFSETS[i][0] * s, COPY_OFFSETS[i][1] * s, 0.0f);
            const float copyScale = 1.0f - 0.25f * static_cast<float>(i);
            copy->scale = Vector(copyScale, copyScale, 1.0f);
            const uint32_t g = static_cast<uint32_t>((1.0 - 0.3 * i) * 255.0);
            copy->color = 0xff000000u + g * 0x010101u;
            prependChild(copy);
        }
    }
    updateVisuals();
}

MedalsItem::~MedalsItem() = default;

void MedalsItem::updateVisuals() {
    MenuElement::updateVisuals();
    for (BasicLink* link = firstChild; link; link = link->next) {
        auto* child = dynamic_cast<Renderable*>(static_cast<OqaBase*>(link));
        if (child && !child->bDestroyRequested) child->setMatrix(Xform);
    }
}

void MedalsItem::tick(double time, double delta) {
    // Base tick, children included.
    MenuElement::tick(time, delta);

    // A medal never earned shows as a dark silhouette.
    if (count == 0) {
        if (auto* first = dynamic_cast<Renderable*>(static_cast<OqaBase*>(firstChild))) first->color = 0x80000000u;
    }

    // Hover grows under the pointer, except while zoomed out.
    Context* context = OQA->currentContext;
    if (context && context->pCamera && context->pCamera->getDepthScale(0.0f) < 1.1f) {
        if (isPointInsideCollisionBounds(context->pointerPos)) {
            hover += 4.0 * delta;
        } else {
            hover -= 4.0 * delta;
        }
        hover = std::clamp(hover, 0.0, 1.0);
    }

    // Quick at first, from 0.75 at rest to 1.
    const double rest = 1.0 - hover;
    setScale(static_cast<float>(0.75 + 0.25 * (1.0 - rest * rest)));
}

void MedalsItem::render() {
    // The copies; the item draws no picture of its own.
    OqaBase::render();

    // Name and explanation at the bottom of the screen.
    if (hover == 1.0) {
        const int32_t halfHeight = OQA->pGraphics ? OQA->pGraphics->logicalHeight / 2 : 0;
        const float bottom = basePosition[1] - static_cast<float>(halfHeight);
        findMedalsFont(L"fontMedium")
            ->drawText(0xffffffffu, 0x24, title, Vector(basePosition[0], bottom + 30.0f, baseZ));
        findMedalsFont(L"fontSmall")->drawText(0xffa0a0a0u, 0x24, hint, Vector(basePosition[0], bottom + 10.0f, baseZ));
    }

    // The count below the stack.
    if (count >= 2) {
        wchar_t text[32];
        std::swprintf(text, 32, L"\f %d", count);
        const Vector at(static_cast<float>(static_cast<int>(position.x)),
                        static_cast<float>(static_cast<int>(position.y - 0.8f * boundsRadius)), position.z);
        findMedalsFont(L"fontMedium")->drawText(0xffffffffu, 0x14, text, at);
    }
}
