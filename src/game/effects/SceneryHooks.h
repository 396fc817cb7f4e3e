#pragma once
// What the effects and the ship read of the game's background, which builds
// above them: the scenery installs the entries at static initialisation.
struct SceneryHooks {
    // The current background shows the sea; null or false while no game
    // background exists.
    static inline bool (*isUnderwater)() = nullptr;
    // The current background's camera height into *height; false while no
    // background or camera exists.
    static inline bool (*cameraHeight)(float* height) = nullptr;
    // How far the current background is into hyperspace, 0 to 1; null or 0
    // while no game background exists.
    static inline float (*hyperspaceVisibility)() = nullptr;
};
