/*
 * Keeps a fixed UTF-8 field and the edit box's wide text in step: the constructor reads the field
 * once, and each commit writes it back.
 */
#include "game/screens/MenuEditBoxField.h"

#include "platform/Utf8Field.h"

MenuEditBoxField::MenuEditBoxField(const std::wstring& caption_, const std::wstring& tooltip_, char* field,
                                   int32_t maxLength_, float x, float y, float z, int width)
    : MenuEditBox(caption_, tooltip_, nullptr, maxLength_, x, y, z, width), pField(field) {
    text = utf8CStringToWide(pField, FIELD_SIZE);
}

// The base commits first, so the field receives the text as that leaves it.
void MenuEditBoxField::storeText() {
    MenuEditBox::storeText();
    toUtf8Field32(pField, text);
}
