// The static per-model record: file names, device-mode defaults, limits and versions of the model.
#pragma once

#include <cstdint>

#include "platform/base/win_types.h"

namespace tavl {

struct ModelRecord {
    uint16_t specVersion;
    uint16_t driverVersion;
    const WCHAR* settingsIniName;
    const WCHAR* outputPluginName;
    uint32_t defaultFields;
    uint16_t maximumCopies;
    uint32_t landscapeRotation;
    uint32_t defaultResolution;
    int16_t defaultOrientation;
    int16_t defaultPaperSize;
    int16_t defaultPaperLength;
    int16_t defaultPaperWidth;
    int16_t defaultScale;
    int16_t defaultCopies;
    int16_t defaultDefaultSource;
    int16_t defaultPrintQuality;
    int16_t defaultColor;
    int16_t defaultDuplex;
    int16_t defaultYResolution;
    int16_t defaultTTOption;
    int16_t defaultCollate;
    const WCHAR* defaultFormName;
    uint32_t defaultICMMethod;
    uint32_t defaultICMIntent;
    uint32_t defaultMediaType;
    uint32_t defaultDitherType;
    int32_t scaleLimits[2];
    int32_t copiesLimits[2];
    char privateTag[4];
    uint32_t devModeVersion;
    uint8_t modelClass;
    uint8_t driverType;
    uint16_t defaultResolutionW;
    uint16_t defaultResolutionH;
    uint8_t defaultLanguageId;     // setting 169
    uint8_t defaultDspLanguageId;  // setting 170
    uint8_t defaultDspUnit;        // setting 171
    uint8_t defaultExtPrintArea;   // setting 173
    uint16_t defaultTavlVersion;   // setting 233
    const WCHAR* firstVersionText;
    const WCHAR* secondVersionText;
    const WCHAR* defaultDriverLanguageText;  // GetDriverName's fallback when the driver name is empty
    const WCHAR* modelIniName;
    const WCHAR* commonModuleDllName;
    const WCHAR* applicationDllName;
    const WCHAR* modelDatabaseDllName;
    const WCHAR* fileVersion;
    uint16_t settingsFileVersion;
    int32_t customWidthLimits[2];
    int32_t customLengthLimits[2];
    const WCHAR* packageInstallerIniName;
};

}  // namespace tavl
