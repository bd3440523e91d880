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
// Characters a package path needs beyond the settings root and the chosen file's stem: "\tavl\",
// the time text, "\" and the bundle name, with room for the terminator.
constexpr size_t kPackagePathOverhead = 34;
// Characters of the time text that starts a package folder's name ("%04d%02d%02d%02d%02d%02d").
constexpr size_t kPackageTimeChars = 14;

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
// The part of a package folder's name taken from the chosen file: its name after the last '\', up
// to its last '.', cut so that a package path under a settings root of rootChars characters fits in
// 260 characters (at most 260 - rootChars - kPackagePathOverhead characters).
std::u16string PackageFolderStem(const WCHAR* chosenPath, size_t rootChars);

}  // namespace tavl
