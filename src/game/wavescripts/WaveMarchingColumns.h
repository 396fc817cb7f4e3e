#pragma once
// "Marching On": thirteen columns march in from beyond the left edge along
// one straight path through the middle, five on the field at a time; when
// the front column falls the others close up and a fresh one marches in at
// the back. Even columns are chickens (the last saucers), odd ones barrier
// segments between chicks. The intro turns the scroll to run sideways and
// marks a danger ring on the left half.
#include <cstdint>

#include "game/waves/WaveScript.h"

class GroupFirstN;
class HelperBezierPath;

class WaveMarchingColumns : public WaveScript {
    OQA_DECLARE_CLASS();

public:
    static constexpr int32_t COLUMNS = 13;
    static constexpr int32_t ON_FIELD = 5;

    WaveMarchingColumns();
    // The base intro, the sideways scroll, then the danger ring (clients only).
    void local_showIntro() override;
    // The march path, the column queue, then each column with its members.
    void local_createWave(ReceivedPacket* from) override;

    // Members of column c: 6 in even columns, 7 in odd ones.
    static int32_t columnSize(int32_t column);
    // Member m's height on its column: 60 apart, centred on 0.
    static float memberOffset(int32_t member, int32_t size);

private:
    // False when this peer's role refused an object (the rest is not built).
    static bool buildColumn(GroupFirstN* queue, HelperBezierPath* path, int32_t c, float width);
    static bool buildMember(OqaBase* column, int32_t c, int32_t m);
};
