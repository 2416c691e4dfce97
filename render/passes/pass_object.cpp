#include "render/passes/pass_object.h"

#include <new>

PassObject::PassObject() { InitRenderNodeRecord(&renderNodeRecord); }

PassObject* ConstructRenderNode(void* memory) { return memory ? new (memory) PassObject() : nullptr; }
