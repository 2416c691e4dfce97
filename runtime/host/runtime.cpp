/*
 * Brings up the host side of a guest title in three ordered steps: Setup builds memory,
 * dispatcher, kernel state, input and audio, LoadXexImage parses the title's header and publishes
 * its id and achievements, and PrepareModuleLaunch turns the parsed entry point into a main
 * thread. The setUp_ and imageLoaded_ flags enforce that order, so a step taken too early gets a
 * failure status or a null thread. The console API is handed raw pointers to objects owned here,
 * and the destructor withdraws them before the members die.
 */
#include "runtime/host/runtime.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "base/blob.h"
#include "runtime/function_dispatcher.h"
#include "runtime/host/apu/audio_system.h"
#include "runtime/host/gpu/graphics_system.h"
#include "runtime/host/hid/input_system.h"
#include "runtime/kernel_state.h"
#include "runtime/logging.h"
#include "runtime/memory.h"
#include "runtime/status.h"
#include "runtime/xapi/console_path.h"
#include "runtime/xapi/xachievement.h"
#include "runtime/xapi/xinput.h"
#include "runtime/xapi/xtest_frames.h"

namespace zorn {
namespace {

constexpr uint32_t kXex2Magic = 0x58455832;  // "XEX2"
constexpr uint32_t kXexKeyEntryPoint = 0x00010100;
constexpr uint32_t kXexKeyImageBase = 0x00010201;
constexpr uint32_t kXexKeyExecutionInfo = 0x00040006;
constexpr size_t kXexFixedHeaderSize = 24;
constexpr uint64_t kMaxXexFileSize = 512ull << 20;  // far above any title image; bounds the read

// The category is registered on the first call; later calls return the same id.
LogCategoryId RuntimeLog() {
  static const LogCategoryId id = RegisterLogCategory("runtime");
  return id;
}

}  // namespace

// Defaulted here rather than in the header, where GraphicsSystem is only forward-declared and its
// unique_ptr could not be destroyed.
RuntimeConfig::RuntimeConfig() = default;
RuntimeConfig::~RuntimeConfig() = default;
RuntimeConfig::RuntimeConfig(RuntimeConfig&&) noexcept = default;
RuntimeConfig& RuntimeConfig::operator=(RuntimeConfig&&) noexcept = default;

// Writes `out` on success alone, so a caller's header is untouched by a rejected image; `out` may
// be null to check without keeping the result.
uint32_t ParseXexHeader(const uint8_t* data, size_t size, XexImageHeader* out) {
  ByteView view(data, size);
  if (view.size() < kXexFixedHeaderSize || view.BE32(0) != kXex2Magic) return kStatusInvalidImageFormat;
  uint32_t headerSize = *view.BE32(8);
  uint32_t securityOffset = *view.BE32(0x10);
  uint32_t count = *view.BE32(0x14);
  // Computed in 64 bits: a count of 0x20000000 times 8 would wrap to 0 in 32 bits and pass the
  // check below.
  uint64_t directoryEnd = kXexFixedHeaderSize + uint64_t(count) * 8;
  if (headerSize > size || directoryEnd > headerSize) return kStatusInvalidImageFormat;
  if (!view.Has(securityOffset, 4)) return kStatusInvalidImageFormat;

  XexImageHeader header;
  header.headerSize = headerSize;
  bool haveEntry = false;
  for (uint32_t i = 0; i < count; ++i) {
    size_t at = kXexFixedHeaderSize + size_t(i) * 8;
    uint32_t key = *view.BE32(at);
    uint32_t value = *view.BE32(at + 4);
    // The key's low byte tells how to read the value: 0 or 1 means the value is the data itself,
    // as for the entry point (..00) and image base (..01).
    uint32_t sizeCode = key & 0xFF;
    if (sizeCode > 1) {
      // The value is the offset of the record; its length is given in
      // dwords by the key, or by the record's first word for 0xFF.
      uint64_t length = sizeCode == 0xFF ? view.BE32(value).value_or(0xFFFFFFFFu) : uint64_t(sizeCode) * 4;
      // The length includes its own 4-byte word, so less than 4 is malformed. An unreadable word
      // became 0xFFFFFFFF, which the range check below turns down.
      if (sizeCode == 0xFF && length < 4) return kStatusInvalidImageFormat;
      if (!view.Has(value, length)) return kStatusInvalidImageFormat;
    }
    // The first entry point wins if the key is repeated; for the other two keys the last one does.
    if (key == kXexKeyEntryPoint && !haveEntry) {
      header.entryPoint = value;
      haveEntry = true;
    } else if (key == kXexKeyImageBase) {
      header.imageBase = value;
    } else if (key == kXexKeyExecutionInfo) {
      // Can be dereferenced unchecked: the key ends in 06, so 6 * 4 = 24 bytes at `value` were
      // verified above, and this reads bytes 12 to 15.
      header.titleId = *view.BE32(size_t(value) + 12);
    }
  }
  if (!haveEntry) return kStatusInvalidImageFormat;
  if (out) *out = header;
  return kStatusSuccess;
}

Runtime::Runtime(HostRoots roots) : roots_(std::move(roots)) {}

namespace {

// The kernel's list of the title's achievements, each marked when a local
// user holds it (the overlay's list).
std::vector<Achievement> KernelAchievementList() {
  std::vector<Achievement> list;
  for (const xapi::TitleAchievement& a : xapi::TitleAchievements())
    list.push_back(Achievement{a.id, a.name, a.description, a.gamerscore, false});
  // An award by any one user is enough to unlock an entry; awards whose id is not in the title's
  // list are ignored.
  for (DWORD user = 0; user < XUSER_MAX_COUNT; ++user)
    for (const xapi::UserAchievement& held : xapi::EnumerateUserAchievements(user))
      if (held.awarded)
        for (Achievement& a : list)
          if (a.id == held.achievement.id) a.unlocked = true;
  return list;
}

}  // namespace

// The listener holds a raw pointer into the kernel state and the console API one to the input
// system, so both are cleared while those objects still exist. Members then go in reverse order of
// declaration: audio before the dispatcher it was given, and config_, which owns the graphics
// system, after the kernel state.
Runtime::~Runtime() {
  if (kernelState_) xapi::SetAchievementAwardListener(nullptr);
  if (inputSystem_) {
    xapi::SetInputSource(nullptr);
    inputSystem_->AttachWindow(nullptr);
  }
}

// A new window is just stored; attaching input to it is left to the caller.
void Runtime::set_display_window(ui::Window* window) {
  if (!window && inputSystem_) inputSystem_->AttachWindow(nullptr);
  displayWindow_ = window;
}

// The graphics system stays inside config_, which is null until Setup has moved the configuration
// in.
GraphicsSystem* Runtime::graphics_system() const { return config_ ? config_->graphicsSystem.get() : nullptr; }

uint32_t Runtime::Setup(const PPCImageInfo& image, RuntimeConfig config) {
  if (setUp_) return kStatusInvalidDeviceState;
  if (!image.functionTable) return kStatusInvalidParameter;
  xapi::SetRoots(roots_);

  memory_ = std::make_unique<Memory>();
  if (!memory_->valid()) {
    ZORN_LOG(RuntimeLog(), spdlog::level::err, "Cannot reserve guest memory");
    return kStatusNoMemory;
  }
  if (image.imageSize && !memory_->Commit(image.imageBase, image.imageSize)) {
    ZORN_LOG(RuntimeLog(), spdlog::level::err, "Cannot commit the guest image range {:08X}+{:X}",
             image.imageBase, image.imageSize);
    return kStatusNoMemory;
  }
  dispatcher_ = std::make_unique<FunctionDispatcher>();
  kernelState_ = std::make_unique<KernelState>(this);
  config_ = std::make_unique<RuntimeConfig>(std::move(config));
  // The factory is told whether a window exists, so set_display_window has to come before Setup to
  // count here.
  if (config_->inputFactory) inputSystem_ = config_->inputFactory(displayWindow_ != nullptr);
  // The console input answers from the host's devices from here on.
  if (inputSystem_) xapi::SetInputSource(inputSystem_.get());
  if (config_->audioFactory) audioSystem_ = config_->audioFactory(dispatcher_.get());
  image_ = image;
  // Set before the initialiser runs, so that it can already use image_info() or LoadXexImage. The
  // failures above leave it false, and Setup may then be called again.
  setUp_ = true;
  if (config_->kernelInitializer) config_->kernelInitializer(*this, *kernelState_);
  return kStatusSuccess;
}

uint32_t Runtime::LoadXexImage(std::string_view consolePath) {
  if (!setUp_) return kStatusInvalidDeviceState;
  std::filesystem::path host;
  if (xapi::ResolveConsolePath(consolePath, &host, nullptr, true) != ERROR_SUCCESS)
    return kStatusObjectNameNotFound;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(host, ec)) return kStatusObjectNameNotFound;
  uint64_t fileSize = std::filesystem::file_size(host, ec);
  if (ec || fileSize > kMaxXexFileSize) return kStatusInvalidImageFormat;
  std::ifstream in(host, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(fileSize));
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
    return kStatusUnsuccessful;
  XexImageHeader header;
  uint32_t status = ParseXexHeader(bytes.data(), bytes.size(), &header);
  if (StatusFailed(status)) return status;
  // Nothing of the runtime changes before this point, so a failed load keeps the previously loaded
  // image.
  xex_ = header;
  imageLoaded_ = true;
  kernelState_->set_title_id(header.titleId);
  // The title's achievements come with its data; each user's awards are in
  // the user's folder.
  xapi::LoadTitleAchievements();
  kernelState_->achievement_manager()->SetAchievements(KernelAchievementList());
  // Whichever user or achievement the award names, the whole list is rebuilt from the kernel's
  // data.
  xapi::SetAchievementAwardListener([manager = kernelState_->achievement_manager()](DWORD, uint32_t) {
    manager->SetAchievements(KernelAchievementList());
  });
  ZORN_LOG(RuntimeLog(), spdlog::level::info,
           "Loaded {}" LOGLINE_TITLE_IMAGE_LOADED "{:08X}, entry point {:08X}", std::string(consolePath),
           header.titleId, header.entryPoint);
  return kStatusSuccess;
}

ObjectRef<XThread> Runtime::PrepareModuleLaunch() {
  if (!imageLoaded_) return {};
  // The guest address is translated to host code through the table passed to Setup.
  PPCFunc* entry = FindGuestFunction(image_.functionTable, xex_.entryPoint);
  if (!entry) {
    ZORN_LOG(RuntimeLog(), spdlog::level::err, "No host function for the entry point {:08X}",
             xex_.entryPoint);
    return {};
  }
  return ObjectRef<XThread>(new XThread("Main XThread", entry, memory_->virtual_membase()));
}

// At the 1024 MB limit the size is 1024 << 20 = 0x40000000, so the heap ends at 0x80000000. The
// limit also keeps the shift from overflowing 32 bits, as 4096 would.
bool InitHeap(uint32_t megabytes, Memory* memory) {
  if (!memory || !memory->valid() || megabytes == 0 || megabytes > kGuestCrtHeapMaxMb) return false;
  return memory->Commit(kGuestCrtHeapBase, megabytes << 20);
}

void InitializeKernel(Runtime& runtime, KernelState& state) {
  ZORN_LOG(RuntimeLog(), spdlog::level::debug, "Kernel ready for {}", runtime.roots().gameData.string());
  (void)state;
}

}  // namespace zorn
