/*
 * Answers one word of an id's object after checking the table, index and object pointer, but not
 * the word number.
 */
#include "engine/slots/id_table_object.h"

IdTableObjectTable IdTableObject;

uint32_t IdTableObjectWord(uint32_t index, uint32_t word, uint32_t fallback) {
  const IdTableObjectTable& table = IdTableObject;
  if (table.entries == nullptr || index >= table.count) return fallback;
  const uint32_t* object = table.entries[index].object;
  return object != nullptr ? object[word] : fallback;
}
