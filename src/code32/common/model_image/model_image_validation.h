// Checking an image block read from outside (the cache file) before anything reads through it.
#pragma once

#include "common/model_image/model_image_layout.h"

namespace tavl {

// True when the bytes form a sound image: the header's size equals the block's size; every
// reference reachable from the header (plain or tagged, in the form its field asks for) lies past
// the header and inside the block with room for its whole record; every string ends inside the
// block (UTF-16 strings 2-byte aligned); every list ends (no cycles); every condition code is a
// well-formed postfix code ending in its end entry; counts fit their arrays; and every item slot
// names an item of the list with that id. An image that passes can be read through ModelImageView
// and ImageRecord without further checks.
bool ValidateModelImage(image::ConstBytes bytes);
// The same check; when it fails, reason names the part of the image that failed it (a static text).
bool ValidateModelImage(image::ConstBytes bytes, const char*& reason);

}  // namespace tavl
