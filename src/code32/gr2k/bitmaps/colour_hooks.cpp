// The colour hooks: the engine halftones every colour, and colour transforms come from the
// colour-management library with the destination profile the engine hands over.
#include "gr2k/device_record.h"
#include "gr2k/driver_hooks.h"
#include "platform/engine/icm.h"

namespace tavl::gr {

// The answer makes the engine build the brush by its own halftoning, so the array for a dither
// pattern is left unwritten.
ULONG DrvDitherColor(DHPDEV device, ULONG, ULONG, ULONG*) {
    CheckDeviceRecord(device);
    return DCR_HALFTONE;
}

// Opens the destination profile from the caller's memory, then builds the transform from the
// colour space to it. Both handles are kept in the record because DrvIcmDeleteColorTransform takes
// them from there. Null means no record, no profile or no transform.
HANDLE DrvIcmCreateColorTransform(DHPDEV device, LOGCOLORSPACEW* colourSpace, LPVOID, ULONG, LPVOID destinationProfile,
                                  ULONG destinationProfileSize, LPVOID, ULONG, DWORD) {
    DeviceRecord* record = CheckDeviceRecord(device);
    if (!record) return nullptr;
    PROFILE profile{PROFILE_MEMBUFFER, destinationProfile, destinationProfileSize};
    record->colourProfile = OpenColorProfileW(&profile, PROFILE_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (!record->colourProfile) return nullptr;
    record->colourTransform = CreateColorTransformW(colourSpace, record->colourProfile, nullptr, BEST_MODE);
    return record->colourTransform;
}

// Releases what the record holds and does not use the handle passed in. Clearing both fields keeps
// a second call from releasing them twice; that call still answers TRUE.
BOOL DrvIcmDeleteColorTransform(DHPDEV device, HANDLE) {
    DeviceRecord* record = CheckDeviceRecord(device);
    if (!record) return FALSE;
    if (record->colourTransform) DeleteColorTransform(record->colourTransform);
    if (record->colourProfile) CloseColorProfile(record->colourProfile);
    record->colourTransform = nullptr;
    record->colourProfile = nullptr;
    return TRUE;
}

}  // namespace tavl::gr
