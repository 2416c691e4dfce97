/*
 * Gives two hooks empty bodies, so calling them does nothing.
 */
#include "ui/text_system.h"

void TextDebugDrawRoutine() {}

void InitTextResources() {}
