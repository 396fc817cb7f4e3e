#pragma once
// The room rules of a translated row's texts, shared by the width checks.

// A text the screen fits to its room may be squeezed to 0.7 of its width, no less.
inline constexpr float FITTED_SQUEEZE = 0.7f;
