// The render node of the passes under its older name: the pass object is
// the model render node (render/passes/node/model_render_node.h).
#pragma once

#include "render/passes/node/model_render_node.h"
