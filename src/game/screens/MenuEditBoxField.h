#pragma once
// An edit box over a 32-byte field of a record that holds zero-terminated
// UTF-8, such as the configuration's game keyword: the field is rewritten
// from the text at every commit, whole characters dropped from the end
// until the bytes fit.
#include <cstdint>
#include <string>

#include "menu/MenuEditBox.h"

class MenuEditBoxField : public MenuEditBox {
public:
    static constexpr int FIELD_SIZE = 32;

    // Not owned; FIELD_SIZE bytes that must outlive the box.
    char* pField;

    // No bound wide string; the text starts as the field's.
    MenuEditBoxField(const std::wstring& caption, const std::wstring& tooltip, char* field, int32_t maxLength, float x,
                     float y, float z, int width = 256);
    ~MenuEditBoxField() override = default;

    // The edit box's own commit, then the text into the field.
    void storeText() override;
};
