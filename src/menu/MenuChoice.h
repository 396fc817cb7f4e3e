#pragma once
// The country choice: a range over the 241 countries of the country table,
// its value a position in the table sorted by code ("--" first, then AD,
// AE, AF ...). Shown as "code (name)"; a typed letter jumps to the next
// code starting with it. While a change waits to be taken by the screen,
// the configuration's country code and globe location follow the choice.
#include <string>

#include "menu/CountryTable.h"
#include "menu/MenuRange.h"

class MenuChoice : public MenuRange {
public:
    // Record indices of the country table by position: entry 0 is record 0
    // ("not specified"), the others ascend by code. Shared by every choice.
    static int sortOrder[COUNTRY_COUNT];

    // Over positions 0 to 240, step 1, 512 wide; rebuilds the sort order.
    MenuChoice(const std::wstring& caption, const std::wstring& tooltip, int* pValue, float x, float y, float z);
    ~MenuChoice() override = default;

    // The arrows, the letter jump, then the configuration while clicked.
    void tick(double time, double delta) override;
    // "code (name)", shrunk to fit the frame.
    void renderValue(float x, float y, float z) override;
    // The text of the current position; empty for a value outside the table.
    std::wstring getValueText() const;

    // Fills sortOrder: positions 1 to 240 by a selection sort on the codes.
    static void rebuildSortOrder();
    // The record at a position; -1 outside 0 to 240.
    static int recordAt(int position);

private:
    // The next position after the value whose code starts with the letter,
    // the value itself tried last; -1 when none does.
    int findByLetter(int letter) const;
    // The position's code and globe direction into the configuration.
    void writeConfiguration() const;
};
