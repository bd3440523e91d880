// The identification keys of a scenario package's files.
#include "common/scenario/scenario_header.h"

#include "common/context/printer_context.h"
#include "common/ini/ini_access.h"
#include "common/model_tables/model_record.h"
#include "common/system/printer_identity.h"

namespace tavl {

int WriteScenarioHeader(const WCHAR* path, PrinterContext* context) {
    if (!path || !context) return 1;
    const WCHAR* version = context->modelRecord && context->modelRecord->fileVersion ? context->modelRecord->fileVersion
                                                                                      : u"";
    const WCHAR* driver = GetDriverName(context);
    WriteIniString(kScenarioSection, u"DriverType", u"TAVR", path);
    WriteIniString(kScenarioSection, u"TstFileOSVersion", u"1", path);
    WriteIniString(kScenarioSection, u"DriverVersion", version, path);
    WriteIniString(kScenarioSection, u"DrvInst", driver ? driver : u"", path);
    return 1;
}

}  // namespace tavl
