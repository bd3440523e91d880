// The grey of a colour in a monochrome job: red, green and blue weighted 306, 601 and 117 of 1024.
// The renderer converts colour images to grey with it, and the job viewer draws a grey job's
// colours with it, so that a grey page looks the same however its colours reached the printer.
#pragma once

#include <cstdint>

namespace tavl::gr {

constexpr uint8_t GreyLevel(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint8_t>((306u * red + 601u * green + 117u * blue) / 1024u);
}
static_assert(GreyLevel(255, 255, 255) == 255 && GreyLevel(0, 0, 0) == 0);

}  // namespace tavl::gr
