/*
 * Holds constant data only: kImageCodeBase keys the one function entry, so the start routine sits
 * at the first code address.
 */
#include "shell/image_info.h"

#include "title/title_entry.h"

namespace zorn {

const GuestFunctionEntry GuestFunctionTable[] = {
    {kImageCodeBase, &TitleEntryPoint},
    {0, nullptr},
};

const PPCImageInfo kGorvaneImageInfo = {
    kImageCodeBase, kImageCodeSize, kImageBase, kImageSize, GuestFunctionTable, false, nullptr, 0,
};

}  // namespace zorn
