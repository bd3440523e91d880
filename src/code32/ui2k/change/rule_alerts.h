// The message-box style an alert of the model asks for.
#pragma once

#include <cstdint>

#include "common/model_image/model_image.h"

namespace tavl {

// MB_OK (0), MB_OKCANCEL (1), ... ; 0 when the model names none.
uint32_t AlertButtons(ImageRecord alert);
// The MB_ICON value; 0 when the model names none.
uint32_t AlertIcon(ImageRecord alert);

}  // namespace tavl
