// Sizing and serialising a compilation's ParseState into one ModelImage block.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"
#include "common/model_compiler/parse_records.h"

namespace tavl {

// Bytes the items take: 28 per item, the command pairs with their strings, and the value blocks of
// base items.
uint64_t MeasureItems(const ParseState& state);
// Bytes the rule lists take: exclusive records, Judge codes and every rule entry.
uint64_t MeasureRuleLists(const ParseState& state);
// Bytes the command data takes: command strings, the two DLL names, the five command blocks and
// the two font tables.
uint64_t MeasureCommandData(const ParseState& state);
// The whole image: the header plus the three measures.
uint64_t MeasureModelImage(const ParseState& state);

// Writes the image into a zero-filled block of exactly MeasureModelImage(state) bytes and stores
// the size in the header. False (block contents undefined) when the block has another size or
// the writing did not end exactly at the block's end; nothing is ever written outside the block.
bool SerializeModelImage(image::MutableBytes block, const ParseState& state);

// Measures, allocates and serialises the image of a compilation; null when it is too large for
// 32-bit tagged offsets or cannot be allocated.
ModelImageBlock BuildModelImage(const ParseState& state);

}  // namespace tavl
