// The file names of the driver package by key (utility programs, installer files, help files).
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

enum : uint32_t {
    kPackageFirstUtility = 1,
    kPackageSecondUtility = 2,
    kPackageInstallerDll = 9,
    kPackageInstallerIni = 10,
    kPackageHelpFile = 11,
    kPackageHelpContents = 12,
};

struct PackageFileRow {
    uint32_t key;  // 0 ends the table
    const WCHAR* fileName;
};

// The static table, ended by {0, null}.
const PackageFileRow* GetPackageFileTable();

// The file name of the row with that key; null when none.
const WCHAR* GetPackageFileName(uint32_t key);

}  // namespace tavl
