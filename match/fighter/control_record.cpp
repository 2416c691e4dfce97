#include "match/fighter/control_record.h"

namespace {

// The word a field number writes, or -1 for the numbers that write nothing
// (10-12, 64 and 65 have their own rules and are handled before this).
int32_t WordOfField(uint32_t number) {
  if (number <= 9) return int32_t(number);
  if (number >= 13 && number <= 17) return int32_t(number) - 2;
  if (number == 18 || number == 29) return 27;
  if (number >= 19 && number <= 31) return int32_t(number) - 2;
  if (number >= 38 && number <= 75) return int32_t(number) - 7;
  if (number >= 80 && number <= kLastControlField) return int32_t(number) - 7;
  return -1;
}

}  // namespace

void ProcessIndexedEntry(ControlRecord* record, uint32_t number, int32_t value) {
  if (record == nullptr) return;
  switch (number) {
    case 10:
      (*record)[10] = value != 0 ? 1 : 0;
      return;
    case 11:
      (*record)[10] = value != 0 ? 2 : 0;
      return;
    case 12:
      (*record)[10] = value != 0 ? 4 : 0;
      return;
    case 64:
      (*record)[57] = (*record)[57] == 0 && value == 1 ? 5 : value;
      return;
    case 65:
      (*record)[58] = (*record)[58] == 0 && value == 1 ? 14 : value;
      return;
    default:
      break;
  }
  const int32_t word = WordOfField(number);
  if (word >= 0) (*record)[uint32_t(word)] = value;
}
