/*
 * Fills the profile by position, so the values must stay in the order of GameProfile's fields; two
 * swapped strings would still compile.
 */
#include "launcher/game_profile.h"

const GameProfile& gameProfile() {
  static const GameProfile profile{
      QStringLiteral("Gorvane"),
      QStringLiteral("gorvane"),
      QStringLiteral("5A7C31B4"),
      {QStringLiteral("--gpu_plugin=xenos"), QStringLiteral("--gpu_allow_invalid_fetch_constants=true")},
      QStringLiteral("#1fb6c9"),
      QStringLiteral("Brindle Launcher"),
      QStringLiteral(":/theme/gorvane.qss"),
  };
  return profile;
}
