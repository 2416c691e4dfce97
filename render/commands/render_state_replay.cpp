/*
 * Carries state records over to the graphics device, one render state, one sampler state or the
 * fixed group of a context reset, and does nothing while there is no device.
 */
#include "render/commands/render_state_replay.h"

#include "render/commands/command_layouts.h"
#include "render/renderer.h"

void ReplayRenderState(const RenderCommandRecord* r) {
  using L = CmdSetRenderStateLayout;
  if (d3d::Device* device = CurrentGraphicsDevice())
    device->SetRenderState(LoadField(r, L::state), LoadField(r, L::value));
}

void ReplaySamplerState(const RenderCommandRecord* r) {
  using L = CmdSetSamplerStateLayout;
  if (d3d::Device* device = CurrentGraphicsDevice())
    device->SetSamplerState(LoadField(r, L::sampler), LoadField(r, L::state), LoadField(r, L::value));
}

// These must stay the device values of the codes RenderContext::ResetState stores: alpha compare
// code 5 becomes 6 and depth compare code 6 becomes 3. A change on one side alone makes the shadow
// words disagree with the device.
void ReplayDefaultStates(const RenderCommandRecord*) {
  namespace rs = d3d::rs;
  d3d::Device* device = CurrentGraphicsDevice();
  if (!device) return;
  device->SetRenderState(rs::kBlendOp, 0);
  device->SetRenderState(rs::kSrcBlend, 6);
  device->SetRenderState(rs::kDestBlend, 7);
  device->SetRenderState(rs::kAlphaBlendEnable, 1);
  device->SetRenderState(rs::kAlphaTestEnable, 1);
  device->SetRenderState(rs::kAlphaFunc, 6);
  device->SetRenderState(rs::kAlphaRef, 1);
  device->SetRenderState(rs::kCullMode, 6);
  device->SetRenderState(rs::kZFunc, 3);
  device->SetRenderState(rs::kZWriteEnable, 1);
  device->SetRenderState(rs::kZEnable, 1);
}
