// The document and page sequence of a print job (the hooks DrvStartDoc, DrvStartPage, DrvSendPage
// and DrvEndDoc are declared in gr2k/driver_hooks.h); the job name they keep.
#pragma once

#include "platform/base/win_types.h"

namespace tavl::gr {

struct DeviceRecord;

// The merge flags of the job settings at the start of a document.
inline constexpr DWORD kStartDocMergeFlags = 0x20008;

// Stores the cleaned, encoded name as the record's job name (replacing an earlier one); FALSE when
// the pool is exhausted.
BOOL SetJobName(DeviceRecord* record, const WCHAR* name);

}  // namespace tavl::gr
