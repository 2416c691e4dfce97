#include "render/render_passes.h"

#include "render/context/render_interface.h"

namespace {

thread_local RenderPassDraw tPassA{};
thread_local RenderPassDraw tPassB{};

void Record(RenderPassDraw* pass, const Material* material) {
  ++pass->draws;
  pass->view = *material;
  pass->depthWrite = RenderContextWord76(gRenderInterface);
  pass->depthEnable = RenderContextWord72(gRenderInterface);
}

}  // namespace

void RunRenderPassJobA(Material* material) {
  if (material->colour[3] == 0) return;
  Record(&tPassA, material);
}

void RunRenderPassJobB(Material* material) {
  if (material->colour[3] == 0) return;
  if (GetRendererArrayEntry(&material->resource) == nullptr) return;
  Record(&tPassB, material);
}

const RenderPassDraw& RenderPassJobADraws() { return tPassA; }
const RenderPassDraw& RenderPassJobBDraws() { return tPassB; }
