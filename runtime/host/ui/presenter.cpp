/*
 * Keeps the UI drawers sorted by z order and passes surface changes and draw calls on to them.
 * Drawers are borrowed pointers, so each must be removed before it is destroyed. The loops that
 * call into drawers walk a copy of the list, since a callback may add or remove entries.
 */
#include "runtime/host/ui/presenter.h"

#include <algorithm>

namespace zorn::ui {

Presenter::~Presenter() = default;

void Presenter::AddUIDrawer(UIDrawer* drawer, size_t zOrder) {
  if (!drawer) {
    return;
  }
  // Adding a drawer again moves it instead of listing it twice; upper_bound then puts it after
  // those of equal zOrder.
  RemoveUIDrawer(drawer);
  auto it = std::upper_bound(drawers_.begin(), drawers_.end(), zOrder,
                             [](size_t z, const DrawerEntry& e) { return z < e.zOrder; });
  drawers_.insert(it, {drawer, zOrder});
  if (surfaceReady_ && MakeCurrent()) {
    drawer->OnPresenterSurfaceReady(window_);
  }
}

void Presenter::RemoveUIDrawer(UIDrawer* drawer) {
  auto it = std::find_if(drawers_.begin(), drawers_.end(),
                         [drawer](const DrawerEntry& e) { return e.drawer == drawer; });
  if (it == drawers_.end()) {
    return;
  }
  drawers_.erase(it);
  if (surfaceReady_ && MakeCurrent()) {
    drawer->OnPresenterSurfaceLost();
  }
}

bool Presenter::UIDrawersWantFrames() const {
  return std::any_of(drawers_.begin(), drawers_.end(),
                     [](const DrawerEntry& e) { return e.drawer->WantsFrames(); });
}

void Presenter::SetAttachedWindow(Window* window) { window_ = window; }

void Presenter::NotifyUIDrawersSurfaceReady() {
  surfaceReady_ = true;
  auto snapshot = drawers_;
  for (const auto& entry : snapshot) {
    entry.drawer->OnPresenterSurfaceReady(window_);
  }
}

void Presenter::NotifyUIDrawersSurfaceLost() {
  if (!surfaceReady_) {
    return;
  }
  // Cleared before the calls, so a drawer removing itself during one is not notified again.
  surfaceReady_ = false;
  auto snapshot = drawers_;
  for (const auto& entry : snapshot) {
    entry.drawer->OnPresenterSurfaceLost();
  }
}

void Presenter::DrawUIDrawers(uint32_t physicalWidth, uint32_t physicalHeight) {
  auto snapshot = drawers_;
  for (const auto& entry : snapshot) {
    // Skips a drawer that an earlier one removed during this pass.
    if (std::any_of(drawers_.begin(), drawers_.end(),
                    [&](const DrawerEntry& e) { return e.drawer == entry.drawer; })) {
      entry.drawer->Draw(physicalWidth, physicalHeight);
    }
  }
}

}  // namespace zorn::ui
