/*
 * Plays a looping texture animation by handing a frame reference and three shader vectors to the
 * thread's render state on each update. The constructor looks the frames up by name once; updates
 * then only walk the stored references. The first vector leans with the view's position and is
 * constant without a view.
 */
#include "match/arena/stage/task_csac.h"

#include <cstring>

#include "engine/math/angles.h"
#include "render/renderer.h"
#include "render/resources/graphics_resource.h"
#include "render/views/render_settings_words.h"
#include "render/views/view_camera.h"

void CsacFramePart::Run() { UpdateTaskCSAC(static_cast<TaskCSAC*>(this)); }

TaskCSAC::TaskCSAC(TaskgSTG* stage) : StagePartMember(FourCC("CSAC"), &this->CsacFramePart::enabled) {
  payload = this;
  GraphicsResource* table = gStageResourceTable != nullptr ? gStageResourceTable(stage) : nullptr;
  char name[16] = {};
  std::strncpy(name, kCsacFrameName, sizeof name - 1);
  for (int32_t k = 0; k < kCsacFrameCount; ++k) {
    // Frame 7 gets the digits 07 and frame 31 gets 31.
    name[kCsacDigitPosition] = char('0' + k / 10);
    name[kCsacDigitPosition + 1] = char('0' + k % 10);
    if (table != nullptr) FindGraphicsResource(&frameRefs[k], table, name);
  }
}

void UpdateTaskCSAC(TaskCSAC* task) {
  SetThreadRenderRef(task->frameRefs[task->frameIndex]);
  // The reference was set before this advance, so each frame serves two updates and 32 frames loop
  // after 64.
  if (++task->frameTick > 1) {
    if (++task->frameIndex == kCsacFrameCount) task->frameIndex = 0;
    task->frameTick = 0;
  }
  Vector4 a{kCsacA, kCsacB, kCsacA, kCsacZ};
  if (ViewCamera* view = GetThreadRenderWordA(gRenderer.load())) {
    Vector4 direction{};
    view->GetPosition(&direction);
    direction.y = kCsacA;
    Vec3Normalize(&direction);
    a.x += direction.x * kCsacLean;
    a.y += direction.y * kCsacLean;
    a.z += direction.z * kCsacLean;
    Vec3Normalize(&a);
    a.w = kCsacZ;
  }
  SetThreadRenderVector(0, a);
  SetThreadRenderVector(1, Vector4{kCsacVectorB[0], kCsacVectorB[1], kCsacVectorB[2], kCsacVectorB[3]});
  SetThreadRenderVector(2, Vector4{kCsacZ, kCsacVectorCY, kCsacZ, kCsacVectorCW});
}
