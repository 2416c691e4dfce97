// Draws simple 2D shapes for the overlays that do not go through ImGui; it
// draws through the presenter it is given.
#pragma once

namespace zorn::ui {

class Presenter;

class ImmediateDrawer {
 public:
  ImmediateDrawer() = default;
  virtual ~ImmediateDrawer();

  ImmediateDrawer(const ImmediateDrawer&) = delete;
  ImmediateDrawer& operator=(const ImmediateDrawer&) = delete;

  // Null detaches it.
  virtual void SetPresenter(Presenter* presenter) { presenter_ = presenter; }
  Presenter* presenter() const { return presenter_; }

 private:
  Presenter* presenter_ = nullptr;
};

}  // namespace zorn::ui
