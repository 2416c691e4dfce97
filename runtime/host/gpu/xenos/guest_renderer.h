// Draws guest frames with OpenGL 3.3 core: keeps a GL object per live guest
// resource (applying the frames' resource changes in order), runs the
// latest frame's calls into GL textures standing for the render targets,
// and shows the presented picture in the window with the gamma ramp, its
// aspect kept. Only on the thread whose GL context is current.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/guest_frame.h"

namespace zorn::gpu {

class GuestRenderer {
 public:
  GuestRenderer();
  ~GuestRenderer();
  GuestRenderer(const GuestRenderer&) = delete;
  GuestRenderer& operator=(const GuestRenderer&) = delete;

  // Builds the programs of its own; false when the context cannot.
  bool Initialize();
  // Deletes every GL object (the context must still be current).
  void Shutdown();

  // Applies the changes in order. Releases wait for the next frame: the
  // frame drawn now may still use what its own calls released.
  void Apply(std::vector<GuestResourceChange>& changes, bool newFrame);
  // Runs the frame's calls and shows the picture it presented into the
  // window's framebuffer (width x height); false when it presented none.
  bool Draw(const GuestFrame& frame, int windowWidth, int windowHeight);

  // The picture the last Draw showed, as the window shows it (gamma ramp
  // applied) but at the presented target's own size: RGBA, top row first.
  // False when the last Draw showed none.
  bool ReadShownPicture(uint32_t* width, uint32_t* height, std::vector<uint8_t>* rgba);

  // Guest resources that have a GL object.
  size_t LiveResourceCount() const { return resources_.size(); }
  bool HasResource(uint64_t id) const { return resources_.count(id) != 0; }

  struct Resource;
  struct State;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::map<uint64_t, std::unique_ptr<Resource>> resources_;
  std::vector<uint64_t> pendingReleases_;
};

}  // namespace zorn::gpu
