// Draws guest frames with OpenGL 3.3 core: keeps a GL object per live guest
// resource (applying the frames' resource changes in order), runs a
// frame's calls into GL textures standing for the render targets,
// and shows the presented picture in the window with the gamma ramp, its
// aspect kept. Only on the thread whose GL context is current.
//
// A frame's calls go to OpenGL lean: the state the renderer last set is
// known (GLState), so a call that would set it again is not made; each
// target has its own framebuffer, checked once; a frame's inline vertices
// are sent in one upload; constants are sent from the first register that
// changed to the last; a buffer's new contents from the first byte that
// changed to the last; colour pictures are copied by drawing (depth and
// stencil by a blit); nothing is read back but a test screenshot.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/guest_frame.h"
#include "runtime/paint_counts.h"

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

  // A paint begins: the GL state is taken as unknown (others drew with the
  // context since) and the paint's counts start from nothing.
  void BeginPaint();
  // What the paint asked of OpenGL so far.
  const PaintCounts& paint_counts() const;

  // Applies the changes in order. Releases wait for the next frame: the
  // frame drawn now may still use what its own calls released.
  void Apply(std::vector<GuestResourceChange>& changes, bool newFrame);
  // Runs the frame's calls and shows the picture it presented into the
  // window's framebuffer (width x height); false when it presented none.
  bool Draw(const GuestFrame& frame, int windowWidth, int windowHeight);
  // Shows the picture the last Draw showed again (a repaint without a new
  // frame, the window perhaps resized): the frame's calls are not run again.
  void ShowAgain(int windowWidth, int windowHeight);
  // Whether the last Draw's calls, run again as they are, would draw the
  // same picture: it read no picture that it drew too (an effect carried
  // over from frame to frame, such as an adapting brightness, reads what
  // the frame before drew and draws it anew).
  bool LastDrawRepeats() const;

  // What the window (width x height) shows now of the picture the last
  // Draw showed (gamma ramp applied), with whatever was drawn over it since
  // (the overlays): the picture's part of the window's back buffer, at the
  // presented target's size (scaled to it when the window shows the picture
  // at another size), RGBA, top row first. False when the last Draw showed
  // none.
  bool ReadWindowPicture(int windowWidth, int windowHeight, uint32_t* width, uint32_t* height,
                         std::vector<uint8_t>* rgba);

  // Whether resources released by the last frame drawn wait to go.
  bool HasPendingReleases() const { return !pendingReleases_.empty(); }

  // Guest resources that have a GL object.
  size_t LiveResourceCount() const { return resources_.size(); }
  bool HasResource(uint64_t id) const { return resources_.count(id) != 0; }

  struct Resource;
  struct State;

 private:
  struct Impl;
  // One Draw's run of the frame's calls.
  struct Replay;
  // Draws the last shown picture into the window's framebuffer.
  void ShowPicture(int windowWidth, int windowHeight);
  // Leaves the state plain for the overlays and a read of the window: the
  // window's framebuffer bound, no program, sampler objects or vertex
  // array, unit 0 active without a texture.
  void LeaveForOthers();
  // The size the window shows the last picture at (its aspect kept); 0 x 0
  // without one.
  void ShownSize(int windowWidth, int windowHeight, int* width, int* height) const;
  // Whether the last picture is held in the window's own bytes (an 8-bit
  // picture, a window without alpha), so that showing it whole is a copy.
  bool ShownAsItsBytes();
  // The framebuffer drawing into a texture's level (colour, or depth when
  // `colour` is 0) and a depth texture (0: none), made and checked the first
  // time; 0 when it is not complete.
  uint32_t Framebuffer(uint32_t colour, uint32_t depth, int level = 0);
  // For an 8-bit texture's level, a depth buffer of its size that no draw
  // tests, shared by the framebuffers that would have none (0 for other
  // formats).
  uint32_t IdleDepthFor(uint32_t colour, int level);
  // Deletes a texture and the framebuffers that draw into it.
  void DeleteTexture(uint32_t* texture);
  // Copies the rectangle (x0, y0)-(x1, y1) of level 0 of one texture into
  // another's level at (dx, dy), clipped to both; rows run top-down in both.
  // Colour of two formats is copied by drawing; colour of one format
  // (`sameFormat`), depth and stencil by a blit, which the software
  // rasteriser makes a copy of the bytes on the painting thread.
  void CopyRect(uint32_t fromTexture, uint32_t fromWidth, uint32_t fromHeight, bool depth, uint32_t toTexture,
                uint32_t toWidth, uint32_t toHeight, int level, int32_t x0, int32_t y0, int32_t x1,
                int32_t y1, int32_t dx, int32_t dy, bool sameFormat);
  // A resolve of a whole picture into a texture of its size and format
  // hands the source's GL texture to the destination instead of copying
  // (a software rasteriser copies on the painting thread). The source's
  // own texture is then stale: its picture lives in the destination's
  // until the source is cleared whole (nothing to copy then) or is read or
  // drawn on, or the destination changes (copied back first).
  // Copies level 0 of one texture into another of its size and format.
  void CopyPicture(const Resource& from, const Resource& to);
  // Before a resource's texture is read: its own picture is put back.
  void BeforeRead(Resource* r);
  // Before it is written (`whole`: every texel of level 0 replaced): the
  // pictures it holds for stale sources go back to them first.
  void BeforeWrite(Resource* r, bool whole);
  // Makes a depth clear held back on the resource, if any.
  void MakeHeldClear(Resource* r);
  // A resolve the hand-over can serve: true when it did.
  bool ResolveByHandOver(Resource* source, Resource* dest);

  std::unique_ptr<Impl> impl_;
  std::map<uint64_t, std::unique_ptr<Resource>> resources_;
  std::vector<uint64_t> pendingReleases_;
  std::map<Resource*, Resource*> staleSources_;  // stale source -> the resource holding its picture
};

}  // namespace zorn::gpu
