#pragma once
// What a prefab wave reads and does in the scenery level, whose classes
// build above the waves: the level installs the entries at static
// initialisation.
#include <cstdint>
#include <functional>

class EditorLevel;
class OqaBase;

struct PrefabLevelHooks {
    enum TriggerState : int32_t { NO_TRIGGER, TRIGGER_ARMED, TRIGGER_FIRED };

    // Calls due with the editor UID of each live, unfired rail trigger of the
    // level from the rail distance of the camera rail node of that rail index
    // up to (not including) the distance travelled, in list order, as it
    // goes (a call may fire the trigger); none without such a node.
    static inline void (*forEachDueTrigger)(const EditorLevel& level, int32_t railIndex, float travelled,
                                            const std::function<void(int32_t)>& due) = nullptr;
    // Whether the level has a rail trigger of that editor UID, and whether it fired.
    static inline TriggerState (*triggerState)(const EditorLevel& level, int32_t editorUID) = nullptr;
    // Fires the level's rail trigger of that editor UID.
    static inline void (*fireTrigger)(EditorLevel& level, int32_t editorUID) = nullptr;
    // A helper collision circle, made in the helpers layer, for every live
    // circle of the level in view that has none: in what the level camera
    // shows with its distance divided by the view factor.
    static inline void (*placeCircleHelpers)(const EditorLevel& level, OqaBase* helpers, float viewFactor) = nullptr;
};
