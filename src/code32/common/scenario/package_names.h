// Names inside a scenario package folder: the six-character stamp of the export time, its steps,
// and the file names "T<stamp><index>.<ext>".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/win_types.h"

namespace tavl {

using PackageStamp = std::array<WCHAR, 7>;  // six characters 0-9, A-Z and the terminator

// Indexes of the names of one list: 0-9 and then A-Z.
constexpr int kPackageIndexCount = 36;

// The stamp of a local time: the seconds of a calendar of twelve 31-day months since 1970, in base
// 36 modulo 36^6.
PackageStamp MakePackageStamp(const SYSTEMTIME& time);
// The stamp increased (step 1) or decreased (step -1) by one, with carry over all six characters.
PackageStamp StepPackageStamp(const PackageStamp& stamp, int step);
// The index character of i: '0'-'9' for 0-9, 'A'-'Z' for 10-35; 0 for any other i, which has no
// name.
WCHAR PackageIndexCharacter(int index);
// "T" + stamp + index character + "." + extension; empty when the index has no character.
std::u16string MakePackageFileName(const PackageStamp& stamp, int index, const WCHAR* extension);

}  // namespace tavl
