// Values of the game manager's state classes that live in the title's data.
#pragma once

namespace hmcl_data {

// The state machine's and the mode panel's table files.
inline constexpr const char* kStateTableName = "HMCL/STATE.TBL";
inline constexpr const char* kModeTableName = "HMCL/MODE.TBL";
// The preview scene's owner pack.
inline constexpr const char* kOwnerPackName = "HMCL/PRV.PAK";

}  // namespace hmcl_data
