// Controls of the emulated machine for tests, tools and hosts: which machine root a process uses,
// the machine's answers (OS version, code page, locale, user, clock) and the spooler's installed
// drivers and printers. The system's own code never calls these.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/win_types.h"

namespace tavl::machine {

// ---- Machine root --------------------------------------------------------------------------
// Host layout below the root:
//   machine.ini          the machine's answers (written by SaveSettings, read by SetRoot)
//   registry/HKLM.reg    HKEY_LOCAL_MACHINE in REGEDIT4 text
//   registry/HKCU-<SID>.reg  HKEY_CURRENT_USER of each user (named for the user's SID)
//   drives/c/...         drive C: (drives/d for D:, ...)
//   locks/               named-mutex and sharing state
// Windows folders: C:\WINDOWS, C:\WINDOWS\system32, the printer-driver folder
// C:\WINDOWS\system32\spool\drivers\w32x86\3, the spool folder C:\WINDOWS\system32\spool\PRINTERS,
// profiles under C:\Users (C:\Documents and Settings before Windows Vista).

// Creates a fresh machine at hostPath (folders, default answers, empty registry); true on success.
// On a machine made before, the folders are made again and its machine.ini is kept as it is.
WINAPI_EXPORT bool Create(const std::string& hostPath);
// The machine.ini a new machine is given: the default answers.
WINAPI_EXPORT std::string DefaultAnswers();
// Selects the machine root of this process and loads its machine.ini. Without a call, the root is
// taken from the environment variable TAVL_MACHINE_ROOT at first use. A relative path is made
// absolute against the current folder there and then: Root() and the processes this one starts
// name the same folder wherever they run. A machine.ini that ReadAnswersFile refuses selects no
// root (Root() is empty and every call that needs the machine fails; AnswersRefusal says why),
// chosen either way: a process never works on a machine under answers it could not read. False
// when the folder is none or its machine.ini is refused.
WINAPI_EXPORT bool SetRoot(const std::string& hostPath);
// Why the machine.ini of the root last chosen (by SetRoot or TAVL_MACHINE_ROOT) was refused: one
// line per fault, naming the file and the line (DescribeAnswerFaults); empty when it was taken.
WINAPI_EXPORT std::string AnswersRefusal();
// Makes the logged-on user's profile folder of the selected machine where its Windows version keeps
// it (C:\Users\<user>, or C:\Documents and Settings\<user> before 6.0), private to that user as
// Create makes the default one, with the documents, application-data and temporary folders the
// shell and the logon's environment name in it; true when they exist.
WINAPI_EXPORT bool MakeUserProfile();
WINAPI_EXPORT std::string Root();
// Maps a Windows path to the host path below the root (existing components matched without regard
// to case); empty when the path is not a full Windows path.
WINAPI_EXPORT std::string HostPath(const std::u16string& windowsPath);

// Puts bytes in place as the whole file at windowsPath (made, or replacing the file there) as the
// layer rewrites its own files: written to a temporary file beside it and renamed over it, so that
// every process finds the old file or the new one whole, also when this one is killed meanwhile;
// the temporary files of writers killed before their rename are removed. The calling thread's user
// must be let rewrite the file (read and write it, or add a new one to its folder), as an INI write
// must. executable lets the host start it (the machine's programs). True on success; false with the
// Windows error (ERROR_ACCESS_DENIED, ERROR_PATH_NOT_FOUND, ...) as the last error, nothing written.
WINAPI_EXPORT bool PutWholeFile(const std::u16string& windowsPath, const std::string& bytes, bool executable);

// Records the installed file at windowsPath as a program of the machine: CreateProcessW starts a
// file only while its path and bytes are those recorded (<root>/programs.allow), so only the
// programs a setup installed run as host programs. Recording a path again replaces its entry.
WINAPI_EXPORT bool AllowProgram(const std::u16string& windowsPath);

// ---- Programs -----------------------------------------------------------------------------------
// A program this process started with CreateProcessW that ended with an exit code other than 0
// (a host signal that ended it reads 0xC0000000 plus the signal's number).
struct ProgramEnd {
    std::u16string program;  // the path it was started from
    DWORD exitCode = 0;
};
// Those programs, in the order their ends were seen (when the caller waited for them, asked for
// their exit code or closed their last handle and they then ended), so that a host can report a
// program its driver started and did not check.
WINAPI_EXPORT std::vector<ProgramEnd> FailedPrograms();

// ---- The machine's answers ---------------------------------------------------------------------
struct OsVersion {
    DWORD major = 10;
    DWORD minor = 0;
    DWORD build = 19045;
    DWORD platformId = 2;  // VER_PLATFORM_WIN32_NT
    WORD servicePackMajor = 0;
    WORD servicePackMinor = 0;
    WORD suiteMask = 0x0110;  // VER_SUITE_TERMINAL | VER_SUITE_SINGLEUSERTS, as desktop Windows answers
    BYTE productType = 1;  // workstation
    bool failQueries = false;  // GetVersionExW fails
};
WINAPI_EXPORT void SetOsVersion(const OsVersion& version);
WINAPI_EXPORT OsVersion GetOsVersion();

WINAPI_EXPORT void SetAnsiCodePage(UINT codePage);  // 1252 (default) or 932
WINAPI_EXPORT void SetUserDefaultLcid(LCID lcid);   // default 0x0409

struct User {
    std::u16string name = u"user";
    bool administrator = true;
};
WINAPI_EXPORT void SetCurrentUser(const User& user);
WINAPI_EXPORT User GetCurrentUser();

// ---- machine.ini ---------------------------------------------------------------------------------
// The one reader of machine.ini, for the layer and every tool. The file is read as Windows reads the
// lines of an INI file: key names in any letter case, blanks (spaces and tabs) around the key and
// around the value dropped, then one pair of enclosing " or ' of the value; blank lines and lines
// starting with ';' are skipped; LF, CR LF and CR end a line, and a UTF-8 byte-order mark at the
// start is no text of the first line. Unlike Windows, which reads past what it cannot use, a line is
// refused (a fault naming it) when it holds bytes that are no UTF-8 text (a NUL among them, as in a
// file padded with NULs) or control characters other than a tab, has no '=' (a cut line) or nothing
// before it, gives a key the machine knows a second time (Windows would take the first silently), or
// gives a known key a value outside its range: a number (decimal, or hexadecimal after 0x) within
// its field (OsMajor, OsMinor, OsBuild, OsPlatformId and UserLcid 32 bits; OsServicePackMajor,
// OsServicePackMinor and OsSuiteMask 16 bits; OsProductType 8 bits; OsFailQueries and
// UserIsAdministrator 0 or 1), AnsiCodePage 1252 or 932, UserName a Windows user name (not empty,
// not only dots and blanks, none of " / \ [ ] : ; | = , + * ? < >). A file larger than 64 KiB is
// refused whole. Keys the machine does not know are kept as they are, unused.
struct AnswerLine {
    unsigned line = 0;     // from 1
    std::string key;       // a known key in the machine's spelling ("AnsiCodePage"), any other as written
    std::string value;     // as read: blanks and enclosing quotes dropped
    bool known = false;
};
struct AnswerFault {
    unsigned line = 0;     // 0: the file as a whole
    std::string why;
};
struct AnswersReading {
    std::vector<AnswerLine> answers;
    std::vector<AnswerFault> faults;  // empty when the text is taken
};
// Reads machine.ini's text as above; its work and memory are linear in the text's size.
WINAPI_EXPORT AnswersReading ReadAnswers(std::string_view text);
// Reads the file at hostPath (a host path) as above. A missing file reads as no answers and no fault
// (a new machine's answers are the defaults); a file that cannot be read, or is larger than 64 KiB,
// reads as one fault of the file.
WINAPI_EXPORT AnswersReading ReadAnswersFile(const std::string& hostPath);
// The faults of a reading, one line each: "FILE line N: why" ("FILE: why" for the file as a whole).
WINAPI_EXPORT std::string DescribeAnswerFaults(const std::string& file, const AnswersReading& reading);

// Writes the answers above into the root's machine.ini so that other processes see them (whole: a
// process that reads it meanwhile finds the old answers or the new ones).
WINAPI_EXPORT bool SaveSettings();

// ---- Memory --------------------------------------------------------------------------------------
// From now on a global memory block (GlobalAlloc) larger than bytes fails with
// ERROR_NOT_ENOUGH_MEMORY, as on a machine short of memory; 0 (the default) sets no limit. For
// the calling process only.
WINAPI_EXPORT void SetLargestGlobalBlock(SIZE_T bytes);

// ---- Stored writes ---------------------------------------------------------------------------------
// From now on watch is called after each write the machine stores, once it is in place: an INI
// file's new version and a file put in place whole (PutWholeFile) (what: the file's Windows path as
// the caller named it) and a registry call's changes in its hive (what: "registry"). A test stops a process at a named step of an operation
// through it (a child that kills itself at the step). An empty watch ends it. For the calling
// process only.
WINAPI_EXPORT void WatchStoredWrites(std::function<void(const std::u16string& what)> watch);

// ---- Clock ---------------------------------------------------------------------------------------
// Once set, GetTickCount and GetLocalTime answer from the test clock, which moves only when told.
WINAPI_EXPORT void SetTickCount(DWORD ticks);
WINAPI_EXPORT void AdvanceClock(DWORD milliseconds);
WINAPI_EXPORT void SetLocalTime(const SYSTEMTIME& time);
WINAPI_EXPORT void UseRealClock();

// ---- Spooler -------------------------------------------------------------------------------------
struct DriverSetup {
    std::u16string name;
    std::u16string environment = u"Windows NT x86";
    DWORD version = 3;
    // File names inside the printer-driver folder, as the spooler registers them.
    std::u16string driverFile;
    std::u16string dataFile;
    std::u16string configFile;
    std::u16string helpFile;
    std::vector<std::u16string> dependentFiles;
    std::u16string monitorName;
    std::u16string defaultDataType = u"RAW";
};
struct PrinterSetup {
    std::u16string name;
    // Empty for a local printer. Set, the printer is one that server shares, reachable by its name
    // "\\server\name" as a shared printer is; a user connects to it with AddPrinterConnectionW,
    // which tells its driver.
    std::u16string serverName;
    std::u16string shareName;
    std::u16string portName = u"LPT1:";
    std::u16string driverName;
    std::u16string comment;
    std::u16string location;
    DWORD attributes = 0x40;  // PRINTER_ATTRIBUTE_LOCAL
    // The spooler runs the new printer's driver at once, as Windows' spooler does when it adds a
    // printer (the driver's default device mode stored as the printer's, then the datatypes it
    // produces), so that what the driver makes there is the spooler's. Off for a caller that runs
    // the driver's part itself right after (the machine's setup) and for tests of a driver's first
    // install, whose printer is one the spooler's add left before its driver ran.
    bool runDriver = true;
};
// Registers a driver whose files already lie in the printer-driver folder.
WINAPI_EXPORT bool InstallDriver(const DriverSetup& driver);
WINAPI_EXPORT bool InstallPrinter(const PrinterSetup& printer);
WINAPI_EXPORT bool DeletePrinter(const std::u16string& name);
// Runs work as the spooler runs a driver's code for the calling process as its client (the driver's
// device-mode conversion and printer events when a printer is added): with the client's identity, in
// the spooler's scope, whose named objects are the spooler's (docs/platform.md, "Named mutexes");
// work's result.
WINAPI_EXPORT bool RunInSpooler(const std::function<bool()>& work);

}  // namespace tavl::machine
