// Values of the front-end objects that the game's data holds and the
// screens leave open, each chosen once here.
#pragma once

#include <cstddef>
#include <cstdint>

namespace frontend_data {

// Text verification: the frame group and the wait before a request is
// cancelled (ten seconds at sixty frames).
inline constexpr int32_t kTextVerifyGroup = 3;
inline constexpr int32_t kTextVerifyWaitFrames = 600;
// The text buffer of a request, in UTF-16 units with the terminator.
inline constexpr size_t kTextVerifyUnits = 256;
inline constexpr int32_t kTextVerifyResultBytes = 10;
// The locale name the request carries: the game ships with English texts.
inline constexpr const char* kTextVerifyLocale = "en-us";

}  // namespace frontend_data
