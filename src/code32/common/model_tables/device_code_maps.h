// The maps between the device codes of the bidirectional reply and the settings of trays, papers and
// media: generic maps and their model-specific counterparts.
#pragma once

#include <cstdint>

#include "common/model_tables/small_tables.h"

namespace tavl {

// Each getter returns a static table of DeviceCodeRow {setting id or setting value, device code},
// ended by value 0. The tray maps give, per device tray code, the setting of that tray's field,
// orientation, paper, media and lock; the source map gives dmDefaultSource values.
const DeviceCodeRow* GetTrayFieldCodeTable();
const DeviceCodeRow* GetTrayOrientCodeTable();
const DeviceCodeRow* GetTrayPaperCodeTable();
const DeviceCodeRow* GetTrayMediaCodeTable();
const DeviceCodeRow* GetTrayLockCodeTable();
const DeviceCodeRow* GetTraySourceCodeTable();
// Device paper sizes, the alternative paper sizes (tried when the first has no match) and media.
const DeviceCodeRow* GetPaperSizeCodeTable();
const DeviceCodeRow* GetAltPaperSizeCodeTable();
const DeviceCodeRow* GetMediaCodeTable();
// The model-specific counterparts of the tray maps; a user takes one instead of the generic map
// when its first row is not the end row.
const DeviceCodeRow* GetModelTrayFieldCodeTable();
const DeviceCodeRow* GetModelTrayOrientCodeTable();
const DeviceCodeRow* GetModelTrayPaperCodeTable();
const DeviceCodeRow* GetModelTrayMediaCodeTable();
const DeviceCodeRow* GetModelTrayLockCodeTable();
const DeviceCodeRow* GetModelTraySourceCodeTable();

// The first row of a map with that device code; null when none (or for a null map).
const DeviceCodeRow* FindDeviceCodeRow(const DeviceCodeRow* map, uint32_t deviceCode);

}  // namespace tavl
