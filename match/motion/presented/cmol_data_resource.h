// The 'CMOL' data resource: a resource handle whose file is a pack; its
// entry 0 (a motion bank, 'sKMY' or 'sBMY') is unpacked into a buffer of
// the last heap, checked, and handed to the 'CMOL' object (the light-set
// registry), which owns it from then on and builds its light sets from it.
// Constructing and destroying the handle reset the object.
#pragma once

#include <cstdint>

#include "engine/files/resource_handle.h"

class CmolDataResource : public ResourceHandle {
 public:
  // ConstructCmolDataResource: the object (when present) reset.
  // resourceFlag: the flag its creator passes (0 or 1), kept with the handle.
  explicit CmolDataResource(uint32_t resourceFlag = 0);
  // DestroyCmolDataResource: the object reset again.
  ~CmolDataResource() override;
  // LoadCmolDataResource: answers 0 (the load is complete) in every case.
  uint32_t OnData(uint8_t* buffer, uint32_t size) override;

  uint32_t handedOver = 0;  // 1 when the last load gave the object its data
  uint32_t resourceFlag = 0;
};

CmolDataResource* DeleteCmolDataResource(CmolDataResource* handle, uint32_t flags);
