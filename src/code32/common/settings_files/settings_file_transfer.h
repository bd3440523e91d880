// The item transfer every settings-file load and save runs: section choice, header and item walk.
#pragma once

#include <cstdint>

#include "common/ini/ini_access.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The largest settings file a load reads, the INI files' bound: the printer's settings INI, whose
// custom-size and stamp entries are read as settings-file sections, is kept up to that size, and a
// settings file is an INI file too. A larger one is unreadable (load status 2).
constexpr uint32_t kMaxSettingsFileBytes = static_cast<uint32_t>(kMaxIniFileBytes);

// The section of a transfer under mask: the language code, "TAVLTsdSection" or the context's
// printer name (which a caller may have replaced for the call).
const WCHAR* ChooseTransferSection(PrinterContext* context, uint32_t mask);

// Reads (mask with kPartRead) or writes (kPartWrite) the items the mask selects, under their field
// names, in the chosen section of the file at path (a full path beginning with a drive letter). The
// load status tells the outcome: 0 done, 1 header refused (nothing transferred, the result TRUE),
// 2 unreadable. A read marks every item it sets as loaded; an absent value makes the result FALSE
// and the walk goes on. A write replaces the whole section, keeping the file's other sections.
BOOL TransferSettingsFileItems(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);

// The header step alone, as a read of mask would run it on the file's section, with the exact
// version rule (the model's version only) and no message; TRUE when the header is accepted. FALSE
// for a bad path or a file that cannot be read.
BOOL IsSettingsFileHeaderCurrent(const WCHAR* path, uint32_t mask, PrinterContext* context);

// The two authentication modes (10354, 10355) within first-last, for a mask of exactly read or
// exactly write; a read only when printer data can be written, and kept there too. FALSE for a bad
// path or a failed transfer.
BOOL TransferAuthenticationItems(const WCHAR* path, uint32_t mask, PrinterContext* context, uint16_t first,
                                 uint16_t last);

// A number of a section of an existing settings file, read without the profile calls; the default
// when the file, the section or the key is absent.
int32_t ReadSettingsFileNumber(const WCHAR* path, const WCHAR* section, const WCHAR* key, int32_t defaultValue);

// A full path that begins with a drive letter and a colon.
bool IsDriveLetterPath(const WCHAR* path);

}  // namespace tavl
