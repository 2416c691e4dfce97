// An element's id / 1000 is its kind; kinds 5 and 6 play an animation of the
// object's own image list or of its link's. Shared by the element services
// and the 2D object services.
#pragma once

#include <cstdint>

namespace element_kinds {
inline constexpr int32_t kKindDivisor = 1000;
inline constexpr int32_t kOwnAnimationKind = 5;
inline constexpr int32_t kLinkAnimationKind = 6;
}  // namespace element_kinds
