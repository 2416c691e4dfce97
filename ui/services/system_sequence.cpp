#include "ui/services/system_sequence.h"

#include <new>

SystemSequence8::SystemSequence8() : Sequence(8) {}

void ConstructSequence8(void* memory) { new (memory) SystemSequence8(); }
