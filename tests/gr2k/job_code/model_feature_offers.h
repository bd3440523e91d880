// A test program's own answer to the per-model feature query, linked in place of the library's (which
// declines every code), so that a test can reach the roads of a model that offers a feature.
#pragma once

#include <cstdint>

namespace tavl::gr::test {

// Makes the feature query answer 1 for the code (codes below 32), or 0 again.
void OfferModelFeature(uint16_t code, bool offered);

}  // namespace tavl::gr::test
