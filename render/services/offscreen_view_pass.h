// The off-screen view pass service: renders the scene a second time each
// frame from a light's view into two single-channel float target sets (the
// shadow maps the scene's passes sample) and, on request, a line diagram of
// the trapezoidal warp into a colour set. Its frame run (game thread)
// computes the light's view and projection and the trapezoid-to-square
// warp and publishes them into the render settings; its job run (a job
// worker) issues the passes, which re-run chosen job groups from the
// light's view. The motion code's render service list creates and deletes
// it with the match scene; its targets are made on the render thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/math/math_types.h"
#include "render/services/service_parts.h"
#include "render/views/view_camera.h"
#include "sdk/d3d/d3d_types.h"

class OffscreenViewPass final : public ServiceJobPart, public ServiceFramePart {
 public:
  // ConstructOffscreenViewPass: the job part disabled, the creation of the
  // targets queued for the render thread, the instance published.
  explicit OffscreenViewPass(HandlerGroup frameGroup = 22, HandlerGroup jobGroup = 0);
  ~OffscreenViewPass() override;  // DeleteOffscreenViewPass's body
  void RunJob() override;         // OffscreenViewPassJobRun
  void RunFrame() override;       // UpdateShadowTransforms

  uint32_t optionFlags = 1;
  Vector4 lightOffset;
  Vector4 focusPoint{0.0f, 0.0f, 0.0f, 1.0f};
  float lightAngles[2];
  float cameraFov;
  uint32_t altStateFlag = 0;
  float publishValue;
  float passThreadValue;
  float unitValue;
  uint32_t targetWidth;
  uint32_t targetHeight;
  float farDistance;
  float nearDistance;
  float focusFraction;
  float focusRatio;
  std::atomic<uint32_t> resourceState{0};
  uint32_t diagramEnabled = 0;
  uint32_t active = 1;
  uint32_t externalMode = 1;
  uint32_t passMode = 1;
  ViewCamera lightView;
  int32_t farOffset;
  int32_t nearOffset;
  Vector4 lightDirection;
  Matrix4 lightViewMatrix;
  Matrix4 lightProjection;
  Matrix4 trapezoidMatrix;
  Vector4 frustumPoints[8] = {};
  Vector4 nearAxisPoint{}, farAxisPoint{}, axisCentre{};
  Vector4 topLine[2] = {}, baseLine[2] = {};
  Vector4 sidePointA{}, sidePointB{};
  Vector4 focusLine[2] = {};
  Vector4 apexPoint{};
  uint32_t savedContextWord = 0;
  d3d::Surface* savedColourTarget = nullptr;  // filled by the replay of a record
  d3d::Surface* savedDepthTarget = nullptr;
  uint32_t resolveMode = 0;
  uint32_t groupMode = 0;
  Vector4 trapezoidCorners[4] = {};
  Vector4 warpedCorners[4] = {};
  d3d::Texture* depthTexture = nullptr;
  d3d::Surface* depthColourSurface = nullptr;
  d3d::Surface* depthStencilSurface = nullptr;
  d3d::Texture* diagramTexture = nullptr;
  d3d::Surface* diagramColourSurface = nullptr;
  d3d::Surface* diagramStencilSurface = nullptr;
  d3d::Texture* secondTexture = nullptr;
  d3d::Surface* secondColourSurface = nullptr;
  d3d::Surface* secondStencilSurface = nullptr;
};

// The in-game flow's mode word (its mode 1 keeps the overlay group out of
// the passes); the flow writes it.
extern std::atomic<uint32_t> InGameFlowMode;

// The one service, or null.
extern std::atomic<OffscreenViewPass*> OffscreenViewPassInstance;

OffscreenViewPass* ConstructOffscreenViewPass(void* memory, HandlerGroup frameGroup, HandlerGroup jobGroup);
OffscreenViewPass* DeleteOffscreenViewPass(OffscreenViewPass* service, uint32_t flags);
// Switches the job run on (1) or off (0); the value also becomes the
// calling thread's render word C.
void BindDeviceRenderWordC(OffscreenViewPass* service, uint32_t flag);
// The job handler's enabled word.
inline uint32_t JobEnabled(const OffscreenViewPass* service) {
  return static_cast<const JobHandler*>(service)->enabled.load();
}
void CreateOffscreenTargetsCallback(uintptr_t context);
// Render thread: the nine resources; the service counts as created only
// when all of them exist.
void CreateOffscreenTargets(OffscreenViewPass* service);
void ReleaseOffscreenTargets(OffscreenViewPass* service);
// The EDRAM tiles of a 32-bit colour surface of w x h.
uint32_t OffscreenTiles(uint32_t width, uint32_t height);

void OffscreenViewPassJobRun(OffscreenViewPass* service);
void RenderOffscreenPassA(OffscreenViewPass* service);
void RenderOffscreenPassC(OffscreenViewPass* service);
void RenderOffscreenDiagram(OffscreenViewPass* service);
void RunOffscreenPassGroups(OffscreenViewPass* service);

// The frame run and its steps (shadow_transforms.cpp).
void UpdateShadowTransforms(OffscreenViewPass* service);
void BuildLightViewProjection(OffscreenViewPass* service);
void BuildShadowTrapezoid(OffscreenViewPass* service);
void ComputeTrapezoidCorners(OffscreenViewPass* service);
void BuildTrapezoidToSquareMatrix(OffscreenViewPass* service);
void IntersectLines2D(Vector4* out, const Vector4& p, const Vector4& q, const Vector4& r, const Vector4& s);
float PointLineDistanceSq(const Vector4& point, const Vector4& a, const Vector4& b);
