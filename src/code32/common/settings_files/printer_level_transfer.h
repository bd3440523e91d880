// Printer-level settings in settings files: ranges of ids under one section, the transfer file
// "TV22J172.txt" and the default bundle.
#pragma once

#include <cstdint>

#include "common/settings/setting_ids.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The printer-level settings: the ids under the printer\'s section, and those a bundle carries.
constexpr SettingIdRange kPrinterLevelRanges[] = {
    {10001, 10385},
    {1287, 1327},
};

// Transfers every setting first-last (with kPartBundle not 10001-10003) under its field name and
// section through the profile calls: read with kPartRead, else written. The font-list settings
// 10004-10009 never travel: they are written as 0 and kept as they were.
void TransferItemRange(const WCHAR* path, uint32_t mask, PrinterContext* context, const WCHAR* section,
                       uint16_t first, uint16_t last);
// Ids 10001-10385 and 1287-1327 under "TAVLPrnSection", or the language code when reading with
// kPartBundle.
void TransferPrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context);
void ReadPrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context);
// With kPartBundle into "TV22J172.txt" of the machine settings folder instead of path.
void WritePrinterSectionItems(const WCHAR* path, uint32_t mask, PrinterContext* context);
// The printer-level settings under the language code into the model's default bundle, after the
// header; TRUE also when the model names no bundle.
BOOL SaveItemsToDefaultBundle(PrinterContext* context);
// The preset-class settings into "TAVLTsdSection" of "TV22J172.txt" (path is not used); a mask
// within write and quiet uses the driver name as the printer's section meanwhile.
BOOL WriteSettingsTransferFile(HANDLE printer, const WCHAR* path, uint32_t mask, PrinterContext* context);

}  // namespace tavl
