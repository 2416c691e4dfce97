/*
 * Defines the one shared flag word, zero at program start.
 */
#include "engine/records/intro_seen_flag.h"

uint32_t IntroSeenFlag = 0;
