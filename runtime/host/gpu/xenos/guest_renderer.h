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
  // Shows the picture the last Draw showed again (a repaint without a new
  // frame, the window perhaps resized): the frame's calls are not run again.
  void ShowAgain(int windowWidth, int windowHeight);

  // What the window (width x height) shows now of the picture the last
  // Draw showed (gamma ramp applied), with whatever was drawn over it since
  // (the overlays): the picture's part of the window's back buffer, at the
  // presented target's size (scaled to it when the window shows the picture
  // at another size), RGBA, top row first. False when the last Draw showed
  // none.
  bool ReadWindowPicture(int windowWidth, int windowHeight, uint32_t* width, uint32_t* height,
                         std::vector<uint8_t>* rgba);

  // Guest resources that have a GL object.
  size_t LiveResourceCount() const { return resources_.size(); }
  bool HasResource(uint64_t id) const { return resources_.count(id) != 0; }

  struct Resource;
  struct State;

 private:
  struct Impl;
  // Draws the last shown picture into the window's framebuffer.
  void ShowPicture(int windowWidth, int windowHeight);
  // The size the window shows the last picture at (its aspect kept); 0 x 0
  // without one.
  void ShownSize(int windowWidth, int windowHeight, int* width, int* height) const;
  // A resolve of a whole picture into a texture of its size and format
  // hands the source's GL texture to the destination instead of copying
  // (a software rasteriser copies on the painting thread). The source's
  // own texture is then stale: its picture lives in the destination's
  // until the source is cleared whole (nothing to copy then) or is read or
  // drawn on, or the destination changes (copied back first).
  // Copies level 0 of one texture into another of its size and format;
  // the bound framebuffers and write state are left as they were.
  void CopyPicture(const Resource& from, const Resource& to);
  // Before a resource's texture is read: its own picture is put back.
  void BeforeRead(Resource* r);
  // Before it is written (`whole`: every texel of level 0 replaced): the
  // pictures it holds for stale sources go back to them first.
  void BeforeWrite(Resource* r, bool whole);
  // A resolve the hand-over can serve: true when it did.
  bool ResolveByHandOver(Resource* source, Resource* dest);

  std::unique_ptr<Impl> impl_;
  std::map<uint64_t, std::unique_ptr<Resource>> resources_;
  std::vector<uint64_t> pendingReleases_;
  std::map<Resource*, Resource*> staleSources_;  // stale source -> the resource holding its picture
};

}  // namespace zorn::gpu
