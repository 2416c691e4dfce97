/*
 * Owns one ImGui context, feeds it the window's input and runs its frames, in which the registered
 * dialogs draw. The surface callbacks start and stop the SDL and OpenGL back ends; without these,
 * frames still run, with size, time and input filled in by hand. ImGui's current context is a
 * global, so the methods that call ImGui switch to this one and then restore the previous. Dialogs
 * add and remove themselves, and the drawer keeps only plain pointers to them.
 */
#include "runtime/host/ui/imgui_drawer.h"

#include <SDL.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>
#include <imgui_internal.h>

#include <algorithm>
#include <utility>

#include "runtime/host/ui/windowed_app_context.h"

namespace zorn::ui {

// The pivot names the point of the window that lands on position, from (0, 0) top left to (1, 1)
// bottom right. The caller must call ImGui::End even when this returns false.
bool BeginOverlayWindow(const char* name, const ZornStyle& style, ImVec2 position, ImVec2 pivot,
                        ImGuiWindowFlags extraFlags) {
  ImGui::SetNextWindowPos(position, ImGuiCond_Always, pivot);
  ImGui::SetNextWindowBgAlpha(style.overlayAlpha);
  constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                      ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                      ImGuiWindowFlags_NoNav;
  return ImGui::Begin(name, nullptr, kFlags | extraFlags);
}

// Makes the drawer's ImGui context current for a scope, restoring the previous one.
class ImGuiDrawer::ContextScope {
 public:
  // Scopes may nest: each restores what it found, so work done inside another drawer's frame gives
  // that drawer its context back.
  explicit ContextScope(ImGuiContext* context) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(context);
  }
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ImGuiContext* previous_;
};

ImGuiDrawer::ImGuiDrawer(Window* window, size_t zOrder, std::function<void(ImFontAtlas&)> fonts,
                         std::function<void(ImGuiStyle&, ZornStyle&)> style)
    : window_(window), zOrder_(zOrder) {
  ImGuiContext* previous = ImGui::GetCurrentContext();
  context_ = ImGui::CreateContext();
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // overlay placement is not remembered between runs
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  // Runs before the fonts, since the default font below takes its size from zornStyle_, which this
  // callback may change.
  if (style) {
    style(ImGui::GetStyle(), zornStyle_);
  }
  if (fonts) {
    fonts(*io.Fonts);
  }
  // The default font is only for when the callback added none.
  if (io.Fonts->Fonts.empty()) {
    ImFontConfig config;
    config.SizePixels = zornStyle_.fontSizePixels;
    io.Fonts->AddFontDefault(&config);
  }
  // Headless frames need a built atlas; the OpenGL back end uploads it later.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  ImGui::SetCurrentContext(previous);
  // Comes last, so no input event can arrive before the context is ready.
  if (window_) {
    window_->AddInputListener(this, zOrder_);
  }
}

ImGuiDrawer::~ImGuiDrawer() {
  // The presenter and the window are detached while the context still exists, as their callbacks
  // use it.
  SetPresenter(nullptr);
  if (window_) {
    window_->RemoveInputListener(this);
  }
  for (ImGuiDialog* dialog : dialogs_) {
    dialog->drawer_ = nullptr;  // dialogs that outlive the drawer draw nowhere
  }
  dialogs_.clear();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::DestroyContext(context_);
  // If the destroyed context was the current one, restoring it would leave ImGui with a dangling
  // pointer.
  ImGui::SetCurrentContext(previous == context_ ? nullptr : previous);
}

void ImGuiDrawer::SetPresenter(Presenter* presenter) {
  // Setting the same presenter again changes nothing, so the drawer keeps its registration.
  if (presenter == presenter_) {
    return;
  }
  if (presenter_) {
    presenter_->RemoveUIDrawer(this);
  }
  presenter_ = presenter;
  if (presenter_) {
    presenter_->AddUIDrawer(this, zOrder_);
  }
}

void ImGuiDrawer::SetImmediateDrawer(ImmediateDrawer* drawer) { immediateDrawer_ = drawer; }

ImGuiIO& ImGuiDrawer::GetIO() {
  // Not through ImGui's current context: the input system asks from other
  // threads, and switching that global would race the UI thread's frames.
  return context_->IO;
}

// A dialog already listed is not added again, or it would be drawn twice a frame. The list has no
// lock, so dialogs must come and go on the thread that draws.
void ImGuiDrawer::AddDialog(ImGuiDialog* dialog) {
  if (dialog && !HasDialog(dialog)) {
    dialogs_.push_back(dialog);
    RequestRepaint();
  }
}

void ImGuiDrawer::RemoveDialog(ImGuiDialog* dialog) {
  // The window is drawn once more without it.
  if (std::erase(dialogs_, dialog) != 0) RequestRepaint();
}

bool ImGuiDrawer::WantsFrames() const {
  return std::any_of(dialogs_.begin(), dialogs_.end(), [](const ImGuiDialog* d) { return d->WantsFrames(); });
}

void ImGuiDrawer::RequestRepaint() const {
  if (window_) window_->app_context().RequestRepaint();
}

bool ImGuiDrawer::HasDialog(const ImGuiDialog* dialog) const {
  return std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end();
}

// The OpenGL context must be current here. Each back end has its own flag, so a repeated call
// starts only what is still missing, such as the SDL part when the window had no native handle
// before.
void ImGuiDrawer::OnPresenterSurfaceReady(Window* window) {
  ContextScope scope(context_);
  if (!rendererReady_) {
    rendererReady_ = ImGui_ImplOpenGL3_Init(nullptr);
  }
  if (!platformReady_ && window && window->native_handle()) {
    platformReady_ = ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window->native_handle()),
                                                  SDL_GL_GetCurrentContext());
  }
}

// Must run while the OpenGL context is still current, because the shutdown deletes OpenGL objects.
// Clearing the flags lets the next ready surface start both back ends again.
void ImGuiDrawer::OnPresenterSurfaceLost() {
  ContextScope scope(context_);
  if (rendererReady_) {
    ImGui_ImplOpenGL3_Shutdown();
    rendererReady_ = false;
  }
  if (platformReady_) {
    ImGui_ImplSDL2_Shutdown();
    platformReady_ = false;
  }
}

void ImGuiDrawer::Draw(uint32_t physicalWidth, uint32_t physicalHeight) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_) {
    // The SDL back end sets the display size and the frame time itself; the other branch does so
    // by hand.
    ImGui_ImplSDL2_NewFrame();
  } else {
    io.DisplaySize = ImVec2(static_cast<float>(physicalWidth), static_cast<float>(physicalHeight));
    uint64_t now = SDL_GetPerformanceCounter();
    uint64_t frequency = SDL_GetPerformanceFrequency();
    // The first frame has no earlier tick count and takes 1/60 s. After that, 20,000 ticks at a
    // frequency of 1,000,000 give 0.02 s. ImGui demands a positive step, hence the second
    // fallback.
    float delta = lastFrameTicks_ && frequency
                      ? static_cast<float>(now - lastFrameTicks_) / static_cast<float>(frequency)
                      : 1.0f / 60.0f;
    io.DeltaTime = delta > 0.0f ? delta : 1.0f / 60.0f;
    lastFrameTicks_ = now;
  }
  if (rendererReady_) {
    ImGui_ImplOpenGL3_NewFrame();
  }
  ImGui::NewFrame();
  // A dialog may close another while drawing.
  auto snapshot = dialogs_;
  for (ImGuiDialog* dialog : snapshot) {
    // The snapshot may hold a dialog that an earlier one destroyed. HasDialog compares addresses
    // without following them, so such a dialog is skipped; one added during the frame waits for
    // the next.
    if (HasDialog(dialog)) {
      dialog->OnDraw(io);
      // Touches the dialog after OnDraw, so a dialog must not delete itself in there.
      ++dialog->drawCount_;
    }
  }
  ImGui::Render();
  wantCaptureMouse_.store(io.WantCaptureMouse);
  if (rendererReady_) {
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
  ++frameCount_;
}

void ImGuiDrawer::ApplyKeyModifiers(const KeyEvent& e) {
  ImGuiIO& io = ImGui::GetIO();
  io.KeyShift = e.shift;
  io.KeyCtrl = e.ctrl;
  io.KeyAlt = e.alt;
}

// With the SDL back end running, the native event goes to it; otherwise the key state is set by
// hand, and key codes outside ImGui's array are dropped. ImGui updates its capture flags at the
// start of a frame, so handled reflects the last frame and not this key.
void ImGuiDrawer::OnKeyDown(KeyEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else if (e.keyCode >= 0 && e.keyCode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) {
    io.KeysDown[e.keyCode] = true;
    ApplyKeyModifiers(e);
  }
  if (io.WantCaptureKeyboard) {
    e.handled = true;
  }
}

void ImGuiDrawer::OnKeyUp(KeyEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else if (e.keyCode >= 0 && e.keyCode < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) {
    io.KeysDown[e.keyCode] = false;
    ApplyKeyModifiers(e);
  }
  // Releases always go on: a listener that saw the press must see them.
}

void ImGuiDrawer::OnKeyChar(KeyEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else if (!e.text.empty()) {
    io.AddInputCharactersUTF8(e.text.c_str());
  }
  // Narrower than keyboard capture: characters are consumed only while a text field is active.
  if (io.WantTextInput) {
    e.handled = true;
  }
}

// The mouse handlers leave handled alone; whether ImGui wants the mouse is published by Draw in
// wantCaptureMouse_.
void ImGuiDrawer::OnMouseDown(MouseEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else if (e.button >= 1 && e.button <= 3) {
    io.MousePos = ImVec2(static_cast<float>(e.x), static_cast<float>(e.y));
    // The window counts left, middle, right as 1, 2, 3, while ImGui's order is left, right, middle
    // from 0, so 3 becomes 1 and 2 stays 2.
    io.MouseDown[e.button == 1 ? 0 : (e.button == 3 ? 1 : 2)] = true;
  }
}

void ImGuiDrawer::OnMouseMove(MouseEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else {
    io.MousePos = ImVec2(static_cast<float>(e.x), static_cast<float>(e.y));
  }
}

void ImGuiDrawer::OnMouseUp(MouseEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else if (e.button >= 1 && e.button <= 3) {
    io.MouseDown[e.button == 1 ? 0 : (e.button == 3 ? 1 : 2)] = false;
  }
}

void ImGuiDrawer::OnMouseWheel(MouseEvent& e) {
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  if (platformReady_ && e.nativeEvent) {
    ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(e.nativeEvent));
  } else {
    // Added up, since several wheel events may arrive before a frame: two steps of 1 scroll by 2.
    // ImGui clears the sums when the frame ends.
    io.MouseWheelH += static_cast<float>(e.dx);
    io.MouseWheel += static_cast<float>(e.dy);
  }
}

ImGuiDialog::ImGuiDialog(ImGuiDrawer* drawer) : drawer_(drawer) {
  if (drawer_) {
    // Runs before the derived constructor, so AddDialog may store the pointer but must not call
    // the dialog's virtual methods.
    drawer_->AddDialog(this);
  }
}

ImGuiDialog::~ImGuiDialog() {
  if (drawer_) {
    drawer_->RemoveDialog(this);
  }
}

void ImGuiDialog::CentreNextWindow(const ImGuiIO& io, ImGuiCond cond) {
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f), cond, ImVec2(0.5f, 0.5f));
}

void ImGuiDialog::CentreNextWindow(const ImGuiIO& io, ImGuiCond cond, float widthShare, float heightShare) {
  CentreNextWindow(io, cond);
  // Shares of the display: 0.5 and 0.6 of 1280x720 give 640x432. Using the same condition as the
  // position keeps the two in step.
  ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * widthShare, io.DisplaySize.y * heightShare), cond);
}

}  // namespace zorn::ui
