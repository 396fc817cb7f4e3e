#pragma once
// A short-lived label that moves at a constant velocity and fades out
// (score and bonus pop-ups).
#include "fx/TextLabel.h"

class DriftingTextLabel : public TextLabel {
public:
    // Units per second.
    Vector velocity;

    DriftingTextLabel(FontQuad* font, const std::wstring& text, uint32_t colour, float x, float y, float z,
                      float velocityX, float velocityY, float velocityZ, double showTime);

    void tick(double time, double delta) override;
};
