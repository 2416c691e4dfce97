/*
 * Turns a guest trap into at most one log line. The type picks the level first, and a logger that
 * would drop that level ends the call before any guest memory is read for a service trap's text.
 */
#include "shell/ppc_trap.h"

#include <string_view>

#include "runtime/memory.h"
#include "shell/shell_log.h"

namespace {

// The guest text of a service trap, in place; empty unless it lies wholly in
// committed memory of the runtime's guest block.
std::string_view GuestText(const PPCContext& ctx, uint8_t* base) {
  uint32_t address = ctx.r[3].u32;
  // Only the low 16 bits of r4 count: 0x10005 gives a length of 5.
  uint16_t length = ctx.r[4].u16;
  if (length == 0 || !base) return {};
  const uint8_t* text = base + zorn::Memory::HostOffset(address);
  zorn::Memory* memory = zorn::ActiveMemory();
  // The whole range is checked before the view is made. The view copies nothing, so it must be
  // used while that memory stays committed.
  if (!memory || !memory->ContainsCommitted(text, length)) return {};
  return std::string_view(reinterpret_cast<const char*>(text), length);
}

}  // namespace

void ppc_trap(PPCContext& ctx, uint8_t* base, uint16_t type) {
  if (type == 25) return;
  spdlog::level::level_enum level = (type == 20 || type == 26) ? spdlog::level::debug : spdlog::level::warn;
  spdlog::logger* logger = zorn::GetLoggerRaw(zorn::CpuLogCategory());
  if (!logger || !logger->should_log(level)) return;
  spdlog::source_loc where{__FILE__, __LINE__, SPDLOG_FUNCTION};
  switch (type) {
    case 0:
    case 22:
      logger->log(where, level, "tw/td trap hit (type {})", type);
      break;
    case 20:
    case 26:
      logger->log(where, level, "(service trap) {}", GuestText(ctx, base));
      break;
    default:
      logger->log(where, level, "Unknown trap type {}", type);
      break;
  }
}
