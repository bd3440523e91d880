// Building an emulated machine with the sample printer: the driver package copied into the
// printer-driver folder, the driver registered and the printer installed.
#include "machine_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "machine_folder.h"
#include "package_sources.h"
#include "printer_initialize.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "platform/base/win32.h"
#include "platform/resources/resources.h"
#include "platform/security/advapi32.h"
#include "platform/spooler/winspool.h"

namespace tavl::setup {
namespace {

namespace fs = std::filesystem;

constexpr char16_t kDriverFolder[] = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3";
constexpr char16_t kSystemFolder[] = u"C:\\WINDOWS\\system32";

// The driver's registered files; every other package file becomes a dependent file.
constexpr char16_t kDriverFile[] = u"tavlgr.dll";
constexpr char16_t kConfigFile[] = u"tavlui.dll";
constexpr char16_t kDataFile[] = u"TAVL5000.TPD";
// The package's help files, one per language. The package's installer registers the driver with
// the one of the machine's language, and the driver takes a printer's language from its name.
constexpr char16_t kEnglishHelpFile[] = u"TVK8KSus.HLP";
constexpr char16_t kJapaneseHelpFile[] = u"TVK8KSjp.HLP";

// A built file of the package, the folder it is found in and the name it is installed under.
enum class Source { Libraries, PackageFiles };
struct PackageFile {
    Source folder;
    const char* builtName;
    const char16_t* windowsName;
};

constexpr PackageFile kBuiltFiles[] = {
    {Source::Libraries, "libtavlui.so", kConfigFile},
    {Source::Libraries, "libtavlgr.so", kDriverFile},
    {Source::Libraries, "tavlgr_fonts.dll", u"tavlgr_fonts.dll"},
    {Source::Libraries, "libtavlexc.so", u"tavlexc.DLL"},
    {Source::Libraries, "libtv22j150.so", u"TV22J150.dll"},
    {Source::Libraries, "libzorjc32.so", u"ZORJC32.DLL"},
    {Source::Libraries, "libtvk7j123.so", u"TVK7J123.DLL"},
    {Source::Libraries, "tvexpand", u"TVK7XPND.EXE"},
    {Source::Libraries, "tvutility0", u"TVK7K1Z0.exe"},
    {Source::Libraries, "tvutility1", u"TVK7K1Z1.exe"},
    {Source::PackageFiles, "TVK7K1us.DLL", u"TVK7K1us.DLL"},
    {Source::PackageFiles, "TVK7K1jp.DLL", u"TVK7K1jp.DLL"},
    {Source::PackageFiles, "TVK7C1XX.DLL", u"TVK7C1XX.DLL"},
    {Source::PackageFiles, "TVK8KSus.dll", u"TVK8KSus.dll"},
    {Source::PackageFiles, "TVK8KSjp.dll", u"TVK8KSjp.dll"},
};

// The package's programs: the only files of the machine CreateProcessW starts.
constexpr const char16_t* kPrograms[] = {u"TVK7XPND.EXE", u"TVK7K1Z0.exe", u"TVK7K1Z1.exe"};

// The libraries the driver loads from the system folder: the device-query libraries, and the
// job-control library, which the renderer asks for each job's values there.
constexpr PackageFile kSystemFiles[] = {
    {Source::Libraries, "libtv4mannt.so", u"tv4manNT.dll"},
    {Source::Libraries, "libtv5mannt.so", u"tv5manNT.dll"},
    {Source::Libraries, "libzorjc32.so", u"ZORJC32.DLL"},
};

// The device description the device-query libraries answer from, with the sample printer's device
// (docs/bidi_devices.md); written only when the machine has none.
constexpr char16_t kDeviceDescriptionPath[] = u"C:\\WINDOWS\\system32\\TavlDevices.ini";
constexpr char kSampleDeviceDescription[] =
    "; The devices the device-query libraries simulate, one section per printer name.\r\n"
    "[TAVL Office 5000]\r\n"
    "Model=TAVL Office 5000\r\n"
    "Trays=3,4,1\r\n"
    "TrayPapers=2,1,6\r\n"
    "TrayMedia=1,1,1\r\n"
    "TrayAttributes=4,0,8\r\n"
    "Options=1,105\r\n"
    "Memory=65536\r\n"
    "MemoryType=1\r\n"
    "SystemVersion=1.00\r\n"
    "EmulationVersion=TAVL 3.0\r\n";

struct CopyRow {
    fs::path source;
    std::u16string windowsName;
    const char16_t* folder = kDriverFolder;
};

// The built files, then every file of the samples folder under its own name.
std::vector<CopyRow> PackageRows(const PackageSources& sources) {
    std::vector<CopyRow> rows;
    for (const PackageFile& file : kBuiltFiles) {
        const fs::path& folder = file.folder == Source::Libraries ? sources.libraries : sources.packageFiles;
        rows.push_back({folder / file.builtName, file.windowsName});
    }
    for (const PackageFile& file : kSystemFiles) rows.push_back({sources.libraries / file.builtName, file.windowsName, kSystemFolder});
    std::error_code error;
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(sources.samples, error)) {
        if (entry.is_regular_file(error)) samples.push_back(entry.path());
    }
    std::sort(samples.begin(), samples.end());
    for (const auto& sample : samples) rows.push_back({sample, WideFromUtf8(sample.filename().string())});
    return rows;
}

// A file's bytes, read in one piece at its size into bytes, whose memory is reused (the driver's
// libraries run to megabytes, which a growing string stream copies several times over); false when
// it cannot be read whole.
bool ReadFileBytes(const fs::path& file, std::string& bytes) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(bytes.data(), size));
}

// The package file's bytes and whether the host may start it; false when it cannot be read.
bool ReadPackageFile(const fs::path& source, std::string& bytes, bool& executable) {
    std::error_code error;
    const fs::perms permissions = fs::status(source, error).permissions();
    if (error || !ReadFileBytes(source, bytes)) return false;
    executable = (permissions & fs::perms::owner_exec) != fs::perms::none;
    return true;
}

// The bytes of the installed file at a Windows path; nothing when there is none.
std::optional<std::string> InstalledBytes(const std::u16string& windowsPath) {
    const std::string hostPath = machine::HostPath(windowsPath);
    std::error_code error;
    if (hostPath.empty() || !fs::is_regular_file(hostPath, error)) return std::nullopt;
    std::string bytes;
    if (!ReadFileBytes(hostPath, bytes)) return std::nullopt;
    return bytes;
}

// Why a file could not be put in place, from the platform's last error.
std::string WriteFailure() {
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED) {
        return " (error 5: access denied: only an administrator installs the driver)";
    }
    return " (error " + std::to_string(error) + ")";
}

// Puts a package file's bytes in place at windowsPath (shown as shownName), the machine marked first
// when it is the install's first replaced file; false, with the reason in the report, when it fails.
bool ReplaceFile(const std::u16string& windowsPath, const fs::path& source, const std::string& shownName,
                 const std::string& bytes, bool executable, PackageInstall& install, std::string& report) {
    if (!install.replaced && install.beforeReplacing && !install.beforeReplacing()) {
        report += "cannot write into the machine root " + machine::Root() + "\n";
        return false;
    }
    if (!machine::PutWholeFile(windowsPath, bytes, executable)) {
        report += "cannot copy " + source.string() + " to " + shownName + WriteFailure() + "\n";
        return false;
    }
    install.replaced = true;
    report += "copied: " + source.string() + " -> " + shownName + "\n";
    return true;
}

// Each file is put in place whole, written beside the installed one and renamed over it: a run
// killed half-way leaves every installed file the old one or the new one, never a part, and the next
// run puts the rest in place. A file that is the package's already is not written; nor is one whose
// package bytes are those the last setup installed (what the driver wrote into it since stays).
bool CopyPackage(const std::vector<CopyRow>& rows, PackageInstall& install, std::string& report) {
    std::string bytes;  // one buffer for every file
    for (const CopyRow& row : rows) {
        bool executable = false;
        if (!ReadPackageFile(row.source, bytes, executable)) {
            report += "cannot read " + row.source.string() + "\n";
            return false;
        }
        const std::u16string windowsPath = std::u16string(row.folder) + u'\\' + row.windowsName;
        const std::string path = Utf8FromWide(windowsPath);
        const std::string digest = install.installed || install.record ? PackageDigest(bytes) : std::string();
        if (install.record) install.record->Set(path, digest);
        const std::optional<std::string> installed = InstalledBytes(windowsPath);
        const bool kept =
            installed && (*installed == bytes || (install.installed && install.installed->DigestOf(path) == digest));
        if (kept) {
            report += "up to date: " + row.source.string() + " -> " + Utf8FromWide(row.windowsName) + "\n";
        } else if (!ReplaceFile(windowsPath, row.source, Utf8FromWide(row.windowsName), bytes, executable, install,
                                report)) {
            return false;
        }
    }
    return true;
}

bool WriteSampleDeviceDescription(std::string& report) {
    const std::string target = machine::HostPath(kDeviceDescriptionPath);
    std::error_code error;
    if (target.empty()) return false;
    if (fs::exists(target, error)) return true;
    // Whole, as the package: a run killed meanwhile leaves no part of it for the next run to keep.
    if (!machine::PutWholeFile(kDeviceDescriptionPath, kSampleDeviceDescription, false)) {
        report += "cannot write " + target + "\n";
        return false;
    }
    report += "device description: " + Utf8FromWide(kDeviceDescriptionPath) + "\n";
    return true;
}

// The job-binding application of the sample machine, registered as its installer registers it: the
// printer's job-binding print method is offered while it is installed.
bool RegisterJobBindingApplication(std::string& report) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\ZORVI\\FeatureBlend\\JobStacker", 0, nullptr, 0, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
        report += "cannot register the job-binding application\n";
        return false;
    }
    const DWORD installed = 1;
    const bool written = RegSetValueExW(key, u"INSTALL_COUNT", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&installed),
                                        sizeof installed) == ERROR_SUCCESS;
    RegCloseKey(key);
    if (!written) report += "cannot register the job-binding application\n";
    return written;
}

bool IsRegisteredFile(const std::u16string& name) {
    for (const char16_t* file : {kDriverFile, kConfigFile, kDataFile, kEnglishHelpFile, kJapaneseHelpFile}) {
        if (WideEqualsNoCase(name, file)) return true;
    }
    return false;
}

// The help file of the machine's language: its user locale's (the stand-in for the user-interface
// language Windows installs a package for).
const char16_t* HelpFileOfTheMachine() {
    return PRIMARYLANGID(GetUserDefaultLangID()) == LANG_JAPANESE ? kJapaneseHelpFile : kEnglishHelpFile;
}

// The help file the printer's driver is registered with (its file name); empty when it cannot be read.
std::u16string RegisteredHelpFile(const char16_t* printerName) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
    DWORD needed = 0;
    GetPrinterDriverW(printer, nullptr, 3, nullptr, 0, &needed);
    std::vector<BYTE> buffer(needed);
    std::u16string helpFile;
    if (needed >= sizeof(DRIVER_INFO_3W) && GetPrinterDriverW(printer, nullptr, 3, buffer.data(), needed, &needed)) {
        DRIVER_INFO_3W info;
        std::memcpy(&info, buffer.data(), sizeof info);
        if (info.pHelpFile) helpFile = info.pHelpFile;
    }
    ClosePrinter(printer);
    const size_t slash = helpFile.rfind(u'\\');
    return slash == std::u16string::npos ? helpFile : helpFile.substr(slash + 1);
}

const char* LanguageOfHelpFile(const std::u16string& helpFile) {
    return WideEqualsNoCase(helpFile, kJapaneseHelpFile) ? "Japanese" : "English";
}

// A rerun on a machine whose language changed registers the driver in the new language, but the
// printer the driver initialised keeps what it was given in the old one: the report says so.
void ReportLanguageNotChanged(const std::u16string& helpFileBefore, std::string& report) {
    const char16_t* helpFileNow = HelpFileOfTheMachine();
    if (helpFileBefore.empty() || WideEqualsNoCase(helpFileBefore, helpFileNow)) return;
    report += std::string("language: the machine is now ") + LanguageOfHelpFile(helpFileNow) +
              ": the driver is registered again with the help file " + Utf8FromWide(helpFileNow) + ", but the printer " +
              Utf8FromWide(kSamplePrinterName) + " keeps what it was installed with in " +
              LanguageOfHelpFile(helpFileBefore) +
              " (its language, stamp texts, custom paper names, tray names and units, its presets and stored "
              "settings); for a printer installed in the new language from the start, run tavl-machine-setup on "
              "a new folder holding only this machine.ini\n";
}

bool PrinterExists(const char16_t* name) {
    HANDLE printer = nullptr;
    if (!OpenPrinterW(const_cast<LPWSTR>(name), &printer, nullptr)) return false;
    ClosePrinter(printer);
    return true;
}

// The driver registered as the package's installer registers it (AddPrinterDriverExW, its files in
// the driver folder): when a file changed, its help file is another or it has no printer yet, or when
// asked. Registered over an older version, the spooler has the driver upgrade its printers.
bool RegisterDriver(const std::vector<CopyRow>& rows, const PackageInstall& install, std::string& report) {
    std::u16string helpFile = HelpFileOfTheMachine();
    const std::u16string registered = PrinterExists(kSamplePrinterName) ? RegisteredHelpFile(kSamplePrinterName) : u"";
    report += "driver: " + Utf8FromWide(kSampleDriverName) + " (help file " + Utf8FromWide(helpFile) + ")\n";
    if (!install.replaced && !install.registerAgain && !registered.empty() && WideEqualsNoCase(registered, helpFile)) {
        return true;
    }
    std::u16string name = kSampleDriverName, environment = u"Windows NT x86";
    std::u16string driverFile = kDriverFile, dataFile = kDataFile, configFile = kConfigFile;
    std::u16string dependent;
    for (const CopyRow& row : rows) {
        if (row.folder == kDriverFolder && !IsRegisteredFile(row.windowsName)) dependent += row.windowsName + u'\0';
    }
    dependent += u'\0';
    DRIVER_INFO_3W info{3, name.data(), environment.data(), driverFile.data(), dataFile.data(), configFile.data(),
                        helpFile.data(), dependent.data(), nullptr, nullptr};
    if (!AddPrinterDriverExW(nullptr, 3, reinterpret_cast<LPBYTE>(&info), APD_COPY_NEW_FILES)) {
        report += "cannot register the driver " + Utf8FromWide(kSampleDriverName) + WriteFailure() + "\n";
        return false;
    }
    return true;
}

// The libraries the driver's install copies from its folder into the system folder for applications
// (its application library). The driver's upgrade leaves such a copy as it was, so the package's
// installer puts the package's in place of an older one; where the driver has put none, it puts none.
constexpr const char16_t* kApplicationLibraries[] = {u"tavlexc.DLL"};

// The attributes the driver's copy of a package file has: the archive mark alone.
constexpr DWORD kCopiedFileAttributes = FILE_ATTRIBUTE_ARCHIVE;

// Gives a kept copy the driver made the attributes its copy has, when a stopped setup left others.
bool RepairCopiedAttributes(const std::u16string& path, std::string& report) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || attributes == kCopiedFileAttributes) return true;
    if (!SetFileAttributesW(path.c_str(), kCopiedFileAttributes)) {
        report += "cannot set the attributes of " + Utf8FromWide(path) + WriteFailure() + "\n";
        return false;
    }
    report += "attributes: " + Utf8FromWide(path) + " (archive, as the driver copies it)\n";
    return true;
}

bool RefreshApplicationLibraries(const std::vector<CopyRow>& rows, PackageInstall& install, std::string& report) {
    for (const char16_t* library : kApplicationLibraries) {
        const std::u16string systemPath = std::u16string(kSystemFolder) + u'\\' + library;
        const std::optional<std::string> installed = InstalledBytes(systemPath);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const CopyRow& candidate) {
            return candidate.folder == kDriverFolder && WideEqualsNoCase(candidate.windowsName, library);
        });
        std::string bytes;
        bool executable = false;
        if (!installed || row == rows.end() || !ReadPackageFile(row->source, bytes, executable)) continue;
        if (*installed == bytes) {
            if (install.finishing && !RepairCopiedAttributes(systemPath, report)) return false;
            continue;
        }
        if (!ReplaceFile(systemPath, row->source, Utf8FromWide(systemPath), bytes, executable, install, report)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SetMachineLanguage(MachineLanguage language) {
    const bool japanese = language == MachineLanguage::Japanese;
    machine::SetAnsiCodePage(japanese ? 932 : 1252);
    machine::SetUserDefaultLcid(japanese ? 0x0411 : 0x0409);
    return machine::SaveSettings();
}

bool SetUpSampleMachine(const std::string& hostPath, std::string& report, std::optional<MachineLanguage> language) {
    report.clear();
    if (!PrepareMachineFolder(hostPath, report)) return false;
    if (language && !SetMachineLanguage(*language)) {
        report += "cannot write the machine's language into " + machine::Root() + "/machine.ini\n";
        return false;
    }
    const bool newPrinter = !PrinterExists(kSamplePrinterName);
    // Recorded before the printer exists: a setup stopped before the driver initialised it leaves the
    // record, and the next run initialises the printer it finds.
    if (newPrinter && !MarkSetupUnfinished(Unfinished::Install)) {
        report += "cannot write into the machine root " + machine::Root() + "\n";
        return false;
    }
    const Unfinished unfinished = SetupUnfinished();
    const std::u16string helpFileBefore = newPrinter ? std::u16string() : RegisteredHelpFile(kSamplePrinterName);
    const size_t failuresBefore = machine::FailedPrograms().size();
    const PackageRecord installed = PackageRecord::Read();
    PackageRecord record;
    PackageInstall install;
    install.installed = &installed;
    install.record = &record;
    // A finished machine is marked before its first file is replaced: a setup stopped before the
    // driver's upgrade, the programs' record and the application library are whole leaves the mark,
    // and no tool takes a machine mixing versions meanwhile.
    bool markedHere = false;
    install.beforeReplacing = [&] {
        if (SetupUnfinished() != Unfinished::No) return true;
        markedHere = MarkSetupUnfinished(Unfinished::Upgrade);
        return markedHere;
    };
    install.registerAgain = unfinished == Unfinished::Upgrade;
    install.finishing = unfinished != Unfinished::No;
    if (unfinished == Unfinished::Upgrade) {
        report += "driver: " + Utf8FromWide(kSampleDriverName) +
                  ": the setup that upgraded it stopped before it finished; finishing the upgrade now\n";
    }
    if (!InstallSamplePrinter(report, install)) {
        // Refused before its first write (a user who may not install the driver): the machine stays
        // as it was.
        if (markedHere && !install.replaced) MarkSetupFinished();
        return false;
    }
    if (!newPrinter && unfinished == Unfinished::Install) {
        report += "printer: " + Utf8FromWide(kSamplePrinterName) +
                  ": the setup that installed it stopped before the driver initialised it; initialising it now\n";
    }
    if (!newPrinter && unfinished != Unfinished::Install) ReportLanguageNotChanged(helpFileBefore, report);
    // A new printer is initialised by its driver, as the spooler does after adding it.
    if ((newPrinter || unfinished == Unfinished::Install) && !InitializePrinter(kSamplePrinterName, report)) return false;
    // The driver starts the package's programs and does not look at how they ended: a program that
    // failed left the package incomplete.
    bool programsFailed = false;
    const std::vector<machine::ProgramEnd> failures = machine::FailedPrograms();
    for (size_t i = failuresBefore; i < failures.size(); ++i) {
        const machine::ProgramEnd& end = failures[i];
        char code[16];
        std::snprintf(code, sizeof code, end.exitCode > 0xFFFF ? "0x%08X" : "%u", static_cast<unsigned>(end.exitCode));
        report += "the package's program " + Utf8FromWide(end.program) + " failed (exit code " + code + ")\n";
        programsFailed = true;
    }
    // The registry's changes are kept in its change log; folding them into the hive's text leaves
    // a machine whose registry/HKLM.reg holds the whole machine-wide registry, readable as text.
    if (RegFlushKey(HKEY_LOCAL_MACHINE) != ERROR_SUCCESS) {
        report += "cannot write the registry's text " + machine::Root() + "/registry/HKLM.reg\n";
        return false;
    }
    // The printer is initialised either way (the driver does not start its programs again): the
    // record of an unfinished setup goes, and a failed program fails this run.
    if (!MarkSetupFinished()) {
        report += "cannot write into the machine root " + machine::Root() + "\n";
        return false;
    }
    return !programsFailed;
}

bool InstallSamplePrinter(std::string& report) {
    PackageInstall install;
    return InstallSamplePrinter(report, install);
}

bool InstallSamplePrinter(std::string& report, PackageInstall& install) {
    report += "driver folder: " + Utf8FromWide(kDriverFolder) + " (" + machine::HostPath(kDriverFolder) + ")\n";
    std::string why;
    const std::optional<PackageSources> sources = FindPackageSources(why);
    if (!sources) {
        report += why + "\n";
        return false;
    }
    std::vector<CopyRow> rows = PackageRows(*sources);
    if (!CopyPackage(rows, install, report)) return false;
    // Recorded as soon as the files are in place, before the driver may write into one (its
    // initialisation and upgrade do): a run killed after that leaves the record, and the next run keeps
    // what the driver wrote. Recorded at the end, the next run took such a file for one the package
    // had changed and put the package's over it.
    const bool recordChanged = install.record && !(install.installed && *install.record == *install.installed);
    if (recordChanged && !install.record->Write()) {
        report += "cannot write into the machine root " + machine::Root() + "\n";
        return false;
    }
    if (!WriteSampleDeviceDescription(report) || !RegisterJobBindingApplication(report)) return false;
    // The package's programs are the machine's host programs, recorded by their installed files
    // before the driver's upgrade may start them.
    for (const char16_t* program : kPrograms) {
        if (!machine::AllowProgram(std::u16string(kDriverFolder) + u'\\' + program)) {
            report += "cannot record the program " + Utf8FromWide(program) + "\n";
            return false;
        }
    }
    if (!RegisterDriver(rows, install, report) || !RefreshApplicationLibraries(rows, install, report)) return false;

    // A machine set up before keeps its printer, with the settings stored for it.
    if (PrinterExists(kSamplePrinterName)) {
        report += "printer: " + Utf8FromWide(kSamplePrinterName) + " (already installed)\n";
        return true;
    }
    machine::PrinterSetup printer;
    printer.name = kSamplePrinterName;
    printer.driverName = kSampleDriverName;
    printer.portName = u"LPT1:";
    // The port talks both ways, as the sample printer's port monitor reports it: the driver asks the
    // device over it.
    printer.attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_ENABLE_BIDI;
    // The setup runs the spooler's part of the driver itself (InitializePrinter), as its own step.
    printer.runDriver = false;
    if (!machine::InstallPrinter(printer)) {
        report += "cannot install the printer " + Utf8FromWide(kSamplePrinterName) + "\n";
        return false;
    }
    report += "printer: " + Utf8FromWide(kSamplePrinterName) + " on " + Utf8FromWide(printer.portName) + "\n";
    return true;
}

}  // namespace tavl::setup
