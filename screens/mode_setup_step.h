// The mode set-up sub-screen the front end's item menu opens for its item
// 3 is the online leaderboard screen (`LeaderboardScreen` = `LeaderboardScreen`,
// screens/match_control/modesetup/leaderboard_screen.h).
#pragma once

#include "screens/match_control/modesetup/leaderboard_screen.h"
