#pragma once
// How the menus lay out for the reading direction: a sign that mirrors x
// positions, font alignment flags for the leading and trailing side of a
// point, and the caption locations of items on those sides. The values are
// the left-to-right ones until a menu screen is built for a right-to-left
// language.
struct MenuLayoutDirection {
    int layoutSign = 1;
    float layoutSignF = 1.0f;
    // Text starts at the point, ends at it; with flag 1; vertically centred;
    // standing on the point.
    int alignLeading = 2;
    int alignTrailing = 8;
    int alignLeading1 = 3;
    int alignTrailing1 = 9;
    int alignLeadingMid = 0x12;
    int alignTrailingMid = 0x18;
    int alignLeadingLow = 0x22;
    int alignTrailingLow = 0x28;
    // Caption locations of items: the side where reading starts, the other.
    int captionLeading = 4;
    int captionTrailing = 6;

    // The left-to-right column for 0, the right-to-left one for 1; other
    // values leave the table as it is.
    void setRightToLeft(int rightToLeft) {
        if (rightToLeft != 0 && rightToLeft != 1) return;
        const bool rtl = rightToLeft == 1;
        layoutSign = rtl ? -1 : 1;
        layoutSignF = rtl ? -1.0f : 1.0f;
        alignLeading = rtl ? 8 : 2;
        alignTrailing = rtl ? 2 : 8;
        alignLeading1 = alignLeading | 1;
        alignTrailing1 = alignTrailing | 1;
        alignLeadingMid = alignLeading | 0x10;
        alignTrailingMid = alignTrailing | 0x10;
        alignLeadingLow = alignLeading | 0x20;
        alignTrailingLow = alignTrailing | 0x20;
        captionLeading = rtl ? 6 : 4;
        captionTrailing = rtl ? 4 : 6;
    }
};
