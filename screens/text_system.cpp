/*
 * Both hooks have empty bodies, so calling them changes nothing.
 */
#include "screens/text_system.h"

void TextDebugDrawRoutine() {}

void InitTextResources() {}
