// The install records of per-user settings mode and their comparison.
#include "common/install/install_records.h"

#include "common/context/printer_context.h"
#include "common/devmode/devmode_conversion.h"
#include "common/files/file_ops.h"
#include "common/ini/ini_access.h"
#include "common/install/unfinished_install.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"
#include "common/system/printer_data.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "common/system/settings_mutex.h"
#include "common/system/spooler_queries.h"
#include "common/system/system_tests.h"
#include "platform/base/kernel32.h"
#include "platform/base/wide_string.h"

namespace tavl {

namespace {

constexpr size_t kTimeChars = 15;  // 14 digits
constexpr size_t kVersionChars = 32;
constexpr size_t kRecordNameChars = 260;  // printer names longer than 259 characters get no record
constexpr size_t kMarkChars = kInstallMarkChars;  // "<count>:<14 digits>:<name>"

// "major.minor" split at the last '.' into two decimal numbers (digits only, bounded).
void SplitVersion(const WCHAR* text, uint32_t* major, uint32_t* minor) {
    *major = 0;
    *minor = 0;
    if (text == nullptr) return;
    const WCHAR* dot = WideFindLastChar(text, u'.');
    uint32_t* target = major;
    for (const WCHAR* c = text; *c != 0; ++c) {
        if (c == dot) {
            target = minor;
            continue;
        }
        if (*c >= u'0' && *c <= u'9' && *target < 100000000u) *target = *target * 10 + (*c - u'0');
    }
}

// Times compare as text over their first 14 characters.
int CompareTimes(const WCHAR* a, const WCHAR* b) {
    for (size_t i = 0; i < kTimeChars - 1; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
        if (a[i] == 0) break;
    }
    return 0;
}

void ReadRecord(const WCHAR* ini, const WCHAR* section, const WCHAR* key, WCHAR* buffer, size_t capacity) {
    ReadIniString(section, key, u"", buffer, static_cast<DWORD>(capacity), ini);
}

bool HoldsKeys(const WCHAR* ini, const WCHAR* section) {
    WCHAR keys[8] = {};
    return ReadIniString(section, nullptr, u"", keys, 8, ini) > 0;
}

// The local time as the records keep it, 14 digits.
void FormatRecordTime(WCHAR (&time)[kTimeChars + 1]) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    FormatWide(time, kTimeChars + 1, u"%04d%02d%02d%02d%02d%02d", now.wYear, now.wMonth, now.wDay, now.wHour,
               now.wMinute, now.wSecond);
}

// The number of printers of the name a mark counts (its leading digits).
unsigned long PrintersCounted(const WCHAR* mark) {
    unsigned long count = 0;
    for (const WCHAR* c = mark; *c >= u'0' && *c <= u'9' && count < 100000000ul; ++c) {
        count = count * 10 + static_cast<unsigned long>(*c - u'0');
    }
    return count;
}

// The machine's install record that decides what a user's settings need. A printer of this machine
// keeps it in its printer data, where only the administrators and the spooler write: the copy in the
// shared machine settings INI, which every user may write, decides nothing. A connection keeps it in
// the machine settings INI of its client, as its install writes it (the printer data is the
// server's).
struct MachineRecord {
    WCHAR time[kTimeChars] = {};
    WCHAR first[kTimeChars] = {};
    int type = 0;
};

MachineRecord ReadMachineRecord(HANDLE printer, const WCHAR* machineIni, const WCHAR* section) {
    MachineRecord record;
    if (IsRemotePrinterHandle(printer)) {
        ReadRecord(machineIni, section, install_record_key::kDrvInstTime, record.time, kTimeChars);
        ReadRecord(machineIni, section, install_record_key::kDrvFirstInstTime, record.first, kTimeChars);
        record.type = ReadIniInt(section, install_record_key::kDrvInstType, 0, machineIni);
        return record;
    }
    ReadPrinterDataText(printer, install_record_key::kDrvInstTime, record.time, kTimeChars);
    ReadPrinterDataText(printer, install_record_key::kDrvFirstInstTime, record.first, kTimeChars);
    WCHAR type[16] = {};
    ReadPrinterDataText(printer, install_record_key::kDrvInstType, type, 16);
    for (const WCHAR* c = type; *c >= u'0' && *c <= u'9' && record.type < 100000; ++c) {
        record.type = record.type * 10 + (*c - u'0');
    }
    return record;
}

bool WriteRecordValue(HANDLE printer, const WCHAR* valueName, const WCHAR* text) {
    return WritePrinterDataString(printer, text, static_cast<DWORD>((WideLength(text) + 1) * sizeof(WCHAR)),
                                  valueName);
}

uint16_t StateOfNewerMachineRecord(HANDLE printer, const MachineRecord& machine, const WCHAR* userIni,
                                   const WCHAR* section, const WCHAR* userTime) {
    DWORD adminChange = 0;
    if (ReadAdminChangeValue(printer, &adminChange) && adminChange != 0) return kUserNeedsReinstall;
    if (CompareTimes(machine.first, userTime) > 0) return kUserNeedsReinstall;
    if (machine.type != kInstallTypeRepair) return kUserNeedsReinstall;
    WCHAR userVersion[kVersionChars] = {};
    ReadRecord(userIni, section, install_record_key::kDrvInstVersion, userVersion, kVersionChars);
    return IsVersionNotOlder(userVersion, GetInstalledDriverVersion()) ? kUserRecordCurrent
                                                                       : kUserNeedsReinstallIfOlder;
}

}  // namespace

const WCHAR* GetInstalledDriverVersion() {
    const ModelRecord* record = GetTemplateModelRecord();
    return record && record->fileVersion ? record->fileVersion : u"";
}

bool IsVersionNotOlder(const WCHAR* version, const WCHAR* reference) {
    uint32_t major = 0, minor = 0, referenceMajor = 0, referenceMinor = 0;
    SplitVersion(version, &major, &minor);
    SplitVersion(reference, &referenceMajor, &referenceMinor);
    return major > referenceMajor || (major == referenceMajor && minor >= referenceMinor);
}

void AdoptPrinterMark(HANDLE printer, const WCHAR* machineIni, const WCHAR* section) {
    WCHAR mark[kMarkChars] = {};
    if (ReadPrinterMark(printer, mark)) return;
    ReadRecord(machineIni, section, install_record_key::kDrvInstMark, mark, kMarkChars);
    const bool made = mark[0] == 0;
    if (made) {
        WCHAR time[kTimeChars + 1];
        FormatRecordTime(time);
        FormatWide(mark, kMarkChars, u"%lu:%s:%s", 1ul, time, section);
    }
    if (WritePrinterDataString(printer, mark, static_cast<DWORD>((WideLength(mark) + 1) * sizeof(WCHAR)),
                               install_record_key::kDrvInstMark) &&
        made) {
        WriteIniString(section, install_record_key::kDrvInstMark, mark, machineIni);
    }
}

bool ReadPrinterMark(HANDLE printer, WCHAR (&mark)[kInstallMarkChars]) {
    mark[0] = 0;
    return ReadPrinterDataText(printer, install_record_key::kDrvInstMark, mark, kInstallMarkChars) && mark[0] != 0;
}

bool HasPrinterInstallRecord(HANDLE printer) {
    WCHAR time[kTimeChars] = {};
    return ReadPrinterDataText(printer, install_record_key::kDrvInstTime, time, kTimeChars) && time[0] != 0;
}

void CopyPrinterInstallRecord(HANDLE printer, const WCHAR* ini, const WCHAR* section) {
    for (const WCHAR* key : {install_record_key::kDrvInstTime, install_record_key::kDrvFirstInstTime}) {
        WCHAR time[kTimeChars] = {};
        if (ReadPrinterDataText(printer, key, time, kTimeChars) && time[0] != 0) WriteIniString(section, key, time, ini);
    }
    // The version decides whether an upgrade rebuilds the user's settings: another user's word for
    // it is not taken.
    WCHAR version[kVersionChars] = {};
    const bool kept = ReadPrinterDataText(printer, install_record_key::kDrvInstVersion, version, kVersionChars) &&
                      version[0] != 0;
    WriteIniString(section, install_record_key::kDrvInstVersion, kept ? version : nullptr, ini);
}

BOOL StartNewPrinterSection(HANDLE printer) {
    WCHAR mark[kMarkChars] = {};
    if (ReadPrinterMark(printer, mark)) return FALSE;
    WCHAR stored[kNameSlotChars] = {};
    const bool installed = LoadPrinterNameValue(printer, stored, nullptr) || HasPrinterDefaultDevMode(printer) != 0;
    WCHAR name[kNameSlotChars] = {};
    WCHAR ini[kPathChars] = {};
    if (!CopyPrinterInfoName(printer, name) || !BuildSettingsIniPath(ini, kPathChars, 0, printer)) return FALSE;
    WCHAR time[kTimeChars + 1];
    FormatRecordTime(time);
    SettingsLock lock;
    ReadRecord(ini, name, install_record_key::kDrvInstMark, mark, kMarkChars);
    if (installed) {
        // The printer's section is its own: it keeps it, and its mark when it has one.
        AdoptPrinterMark(printer, ini, stored[0] != 0 ? stored : name);
        return FALSE;
    }
    const unsigned long count = PrintersCounted(mark) + 1;
    WriteIniString(name, nullptr, nullptr, ini);
    FormatWide(mark, kMarkChars, u"%lu:%s:%s", count, time, name);
    WriteIniString(name, install_record_key::kDrvInstMark, mark, ini);
    // Written last: until the printer has its mark, it is still being added.
    WritePrinterDataString(printer, mark, static_cast<DWORD>((WideLength(mark) + 1) * sizeof(WCHAR)),
                           install_record_key::kDrvInstMark);
    return TRUE;
}

BOOL WriteInstallRecord(HANDLE printer, int installType, int scope) {
    // The machine's record of an install (not of a repair) ends it.
    const bool endsInstall = scope != kRecordUser && installType != kInstallTypeRepair;
    if (!IsPerUserSettingsMode(printer)) {
        if (endsInstall) MarkInstallWhole(printer);
        return TRUE;
    }
    WCHAR time[kTimeChars + 1];
    FormatRecordTime(time);
    SettingsLock lock;
    WCHAR name[kNameSlotChars] = {};
    if (!CopyPrinterInfoName(printer, name) || WideLength(name) >= kRecordNameChars) return FALSE;
    WCHAR ini[kPathChars] = {};
    if (!BuildSettingsIniPath(ini, kPathChars, scope == kRecordUser ? 1 : 0, printer)) return FALSE;
    WriteIniString(name, install_record_key::kDrvInstTime, time, ini);
    if (scope == kRecordFirstInstall) WriteIniString(name, install_record_key::kDrvFirstInstTime, time, ini);
    WCHAR type[16];
    FormatWide(type, 16, u"%u", static_cast<unsigned>(installType));
    WriteIniString(name, install_record_key::kDrvInstType, type, ini);
    WriteIniString(name, install_record_key::kDrvInstVersion, GetInstalledDriverVersion(), ini);
    // The machine's record, which decides, in the printer's data too (for a caller who may write
    // it: the administrators and the spooler).
    if (scope != kRecordUser && !IsRemotePrinterHandle(printer)) {
        WriteRecordValue(printer, install_record_key::kDrvInstTime, time);
        if (scope == kRecordFirstInstall) WriteRecordValue(printer, install_record_key::kDrvFirstInstTime, time);
        WriteRecordValue(printer, install_record_key::kDrvInstType, type);
        WriteRecordValue(printer, install_record_key::kDrvInstVersion, GetInstalledDriverVersion());
        if (endsInstall) MarkInstallWhole(printer);
    }
    // The user's settings are now those of the printer.
    WCHAR mark[kMarkChars] = {};
    if (scope == kRecordUser && ReadPrinterMark(printer, mark)) {
        WriteIniString(name, install_record_key::kDrvInstMark, mark, ini);
    }
    return TRUE;
}

BOOL CompareInstallRecords(HANDLE printer, uint16_t* state) {
    if (state == nullptr) return FALSE;
    *state = kUserRecordCurrent;
    WCHAR userIni[kPathChars] = {};
    if (!BuildSettingsIniPath(userIni, kPathChars, 1, printer)) return TRUE;
    if (!FileExists(userIni)) {
        *state = kUserNeedsMigration;
        return TRUE;
    }
    WCHAR section[kNameSlotChars] = {};
    CopyPrinterInfoName(printer, section);

    SettingsLock lock;
    WCHAR userTime[kTimeChars] = {};
    ReadRecord(userIni, section, install_record_key::kDrvInstTime, userTime, kTimeChars);
    WCHAR machineIni[kPathChars] = {};
    if (!BuildSettingsIniPath(machineIni, kPathChars, 0, printer)) return TRUE;
    const MachineRecord machine = ReadMachineRecord(printer, machineIni, section);
    const WCHAR* machineTime = machine.time;
    // A section the user kept of another printer tells nothing of this one, whatever its times: a
    // printer deleted and added again within one second carries the same. The printer's mark is
    // read from its printer data: a value of the shared INI, which every user may write, decides
    // nothing about a user's own settings.
    WCHAR printerMark[kMarkChars] = {};
    WCHAR userMark[kMarkChars] = {};
    ReadPrinterMark(printer, printerMark);
    ReadRecord(userIni, section, install_record_key::kDrvInstMark, userMark, kMarkChars);

    if (printerMark[0] != 0 && userMark[0] != 0 && WideCompare(printerMark, userMark) != 0 &&
        HoldsKeys(userIni, section)) {
        *state = kUserSectionOfOtherPrinter;
    } else if (userTime[0] == 0) {
        *state = machineTime[0] != 0 ? kUserRecordMissing : kUserNeedsReinstallIfOlder;
    } else if (CompareTimes(machineTime, userTime) <= 0) {
        WCHAR userFirst[kTimeChars] = {};
        ReadRecord(userIni, section, install_record_key::kDrvFirstInstTime, userFirst, kTimeChars);
        *state = CompareTimes(userFirst, machine.first) < 0 ? kUserNeedsMigration : kUserRecordCurrent;
    } else {
        *state = StateOfNewerMachineRecord(printer, machine, userIni, section, userTime);
    }
    return TRUE;
}

}  // namespace tavl
