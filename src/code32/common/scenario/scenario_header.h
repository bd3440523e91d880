// The identification every file of a scenario package carries, and the section copies of a package.
#pragma once

#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The section of a package file that identifies the driver that wrote it.
constexpr WCHAR kScenarioSection[] = u"ScenarioInstallData";

// Writes "DriverType", "TstFileOSVersion", "DriverVersion" and "DrvInst" into the section
// "ScenarioInstallData" of the file. 1.
int WriteScenarioHeader(const WCHAR* path, PrinterContext* context);

}  // namespace tavl
