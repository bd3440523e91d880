// The pages and the controls on them that the control tests drive.
#pragma once

#include <cstdint>

namespace tavl::test {

inline constexpr uint16_t kSetupPage = 1001;
inline constexpr uint16_t kPaperPage = 1002;
inline constexpr uint16_t kLayoutPage = 1003;
inline constexpr uint16_t kHeaderTextPage = 1036;
inline constexpr uint16_t kEconomyCheck = 2016;  // "Economy colour", a check box
inline constexpr uint16_t kColourRadio = 2018;  // "Colour", of the colour radio group (dmColor)
inline constexpr uint16_t kCopiesEdit = 2064;  // dmCopies, a numeric edit
inline constexpr uint16_t kHeaderTextEdit = 2532;  // tdmHFString, a text edit

}  // namespace tavl::test
