// The sample printer's model on a machine with three standard users (alice, bob and carol), as a print
// server (per-user settings) or a workstation: what the administrator does to printers through the
// spooler (add, rename, upgrade, delete), what each user keeps of a printer (the preset list and
// GammaC of the user's settings, the user's own default device mode) and the calls through which a
// user's applications and Printing Preferences reach it, each step in a process of its own.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/context/context_cache.h"
#include "common/context/printer_context.h"
#include "common/context/printer_context_open.h"
#include "common/devmode/devmode_layout.h"
#include "common/settings/setting_access.h"
#include "common/settings_files/preset_list.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_paths.h"
#include "common/system/system_tests.h"
#include "platform/base/wide_string.h"
#include "platform/dialogs/prsht.h"
#include "platform/gdi/wingdi_printing.h"
#include "platform/machine/machine_control.h"
#include "platform/windows/commctrl.h"
#include "platform/windows/owner_draw.h"
#include "platform/windows/user_input_control.h"
#include "platform/windows/window_control.h"
#include "sample_printer_fixture.h"
#include "support/child_processes.h"
#include "support/emulated_users.h"
#include "support/os_versions.h"
#include "ui2k/utility/gamma_choice.h"

namespace tavl::test {

// A third standard user of the print server.
inline const machine::User kCarol{u"carol", false};

namespace print_server {

constexpr uint16_t kPrinterGammaC = 10281;  // tdmPrnGammaC
constexpr int kPaperTab = 1;                // the document sheet's "Paper" page
constexpr int kPaperSizeCombo = 2041;       // its paper-size combo
constexpr int kPortraitRadio = 2042;
constexpr int kLandscapeRadio = 2043;
constexpr int kCopiesEdit = 2064;

inline std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

inline std::u16string Decimal(int number) {
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// A job's number as the spool folder names its file: five digits.
inline std::u16string JobNumber(int jobId) {
    std::u16string digits = Decimal(jobId);
    while (digits.size() < 5) digits.insert(digits.begin(), u'0');
    return digits;
}

inline std::u16string Key(const std::u16string& ini, const std::u16string& section, const char16_t* key) {
    WCHAR value[300] = {};
    GetPrivateProfileStringW(section.c_str(), key, u"<absent>", value, 300, ini.c_str());
    return value;
}

// What a user finds of a printer's settings: the names of the preset list and GammaC as the
// user's settings INI keeps them.
struct UserView {
    std::string presets;
    std::string gamma;
    // The expected view's empty gamma is not compared.
    bool Matches(const UserView& expected) const {
        return presets == expected.presets && (expected.gamma.empty() || gamma == expected.gamma);
    }
};

// The choices of one user's Printing Preferences.
struct Choice {
    short copies;
    short orientation;
    short paper;
    const char16_t* paperName;
};

// The value of the job header's line "@PJL SET <key> = <value>", without the blanks around it;
// "<none>" when the job has no such line.
inline std::string HeaderValue(const std::string& job, const std::string& key) {
    const std::string start = "@PJL SET " + key;
    for (size_t at = job.find(start); at != std::string::npos; at = job.find(start, at + 1)) {
        size_t c = at + start.size();
        while (c < job.size() && job[c] == ' ') ++c;
        if (c >= job.size() || job[c] != '=') continue;  // a longer key of the same start
        ++c;
        const size_t end = job.find_first_of("\r\n", c);
        std::string value = job.substr(c, end == std::string::npos ? std::string::npos : end - c);
        const size_t first = value.find_first_not_of(' ');
        const size_t last = value.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
    }
    return "<none>";
}

// Whether the device mode carries the choice; on a difference both are printed.
inline bool Carries(const char* what, const std::vector<BYTE>& devMode, const Choice& choice) {
    if (devMode.size() < sizeof(DEVMODEW)) {
        std::fprintf(stderr, "%s: no device mode\n", what);
        return false;
    }
    const auto* dm = reinterpret_cast<const DEVMODEW*>(devMode.data());
    if (dm->dmCopies == choice.copies && dm->dmOrientation == choice.orientation && dm->dmPaperSize == choice.paper) {
        return true;
    }
    std::fprintf(stderr, "%s: copies %d orientation %d paper %d, expected %d %d %d\n", what, dm->dmCopies,
                 dm->dmOrientation, dm->dmPaperSize, choice.copies, choice.orientation, choice.paper);
    return false;
}

// The further printers of the print-server tests, and the choices two users keep.
inline constexpr char16_t kOfficeB[] = u"Office B";
inline constexpr char16_t kOfficeB2[] = u"Office B2";
inline constexpr char16_t kOfficeC[] = u"Office C";
inline const Choice kAlicesChoice{3, DMORIENT_LANDSCAPE, DMPAPER_A5, u"A5"};
inline const Choice kBobsChoice{2, DMORIENT_PORTRAIT, DMPAPER_A4, u"A4"};

}  // namespace print_server

class PrintServerUsers : public SamplePrinter {
protected:
    using UserView = print_server::UserView;
    using Choice = print_server::Choice;

    void SetUp() override {
        if (PrintServer()) {
            // A print server: terminal services for many users, so each user has settings of their own.
            machine::OsVersion server = WindowsVersion(10, 0, VER_SUITE_TERMINAL);
            server.productType = 3;
            machine::SetOsVersion(server);
            ASSERT_TRUE(machine::SaveSettings());
        }
        SamplePrinter::SetUp();
        ASSERT_TRUE(CreateProfiles({kAlice, kBob, kCarol}));
        for (const char16_t* name : MorePrinters()) ASSERT_TRUE(AddPrinter(name));
    }
    void TearDown() override {
        machine::ClearDialogActions();
        SamplePrinter::TearDown();
    }

    // A print server, or a workstation whose users share the printer's settings.
    virtual bool PrintServer() const { return true; }
    // The printers of the model added beside the sample printer.
    virtual std::vector<const char16_t*> MorePrinters() const { return {}; }

    // Runs body in a process of its own as the user; true when it returned true.
    static bool AsUserInNewProcess(const machine::User& user, const std::function<bool()>& body) {
        return RunInChildProcess([&] {
            ActAs(user);
            ForgetCachedSystemAnswers();
            FlushContextCache(1);
            return body();
        });
    }

    static machine::User GetCurrentUser() { return machine::GetCurrentUser(); }

    // Runs body in a child as the user, killed right after the step-th stored write that counts
    // (every write, or the writes of one file); 0 when body ran whole and returned true, 100 when
    // the child was killed.
    static int KilledAtStep(const machine::User& user, int step, const std::u16string& file,
                            const std::function<bool()>& body) {
        const pid_t child = StartChildProcess([&] {
            ActAs(user);
            ForgetCachedSystemAnswers();
            FlushContextCache(1);
            int writes = 0;
            machine::WatchStoredWrites([&](const std::u16string& what) {
                if ((file.empty() || WideCompareNoCase(what.c_str(), file.c_str()) == 0) && ++writes == step) {
                    raise(SIGKILL);
                }
            });
            return body() ? 0 : 1;
        });
        return child > 0 ? WaitChildProcess(child) : -1;
    }

    // ---- The administrator, through the spooler ----

    // A printer of the model added as the spooler adds one: the printer, its default device mode
    // from the driver and the driver's initialisation.
    static bool AddPrinter(const char16_t* name) {
        machine::PrinterSetup printer;
        printer.name = name;
        printer.driverName = setup::kSampleDriverName;
        std::string report;
        if (!machine::InstallPrinter(printer)) return false;
        if (setup::InitializePrinter(name, report)) return true;
        std::fprintf(stderr, "%s", report.c_str());
        return false;
    }

    // The printer deleted as the spooler deletes one: the driver's delete event, then the printer.
    bool DeletePrinter(const char16_t* name) {
        using PrinterEventEntry = BOOL (*)(LPWSTR, INT, DWORD, LPARAM);
        const auto event = UiEntry<PrinterEventEntry>("DrvPrinterEvent");
        return event && event(const_cast<LPWSTR>(name), PRINTER_EVENT_DELETE, 0, 0) && machine::DeletePrinter(name);
    }

    // The administrator renames the printer through the spooler, as the printers folder does.
    static bool Rename(const char16_t* from, const char16_t* to) {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterW(const_cast<LPWSTR>(from), &printer, &administer)) return false;
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        bool renamed = GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        if (renamed) {
            auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
            info->pPrinterName = const_cast<LPWSTR>(to);
            info->pDevMode = nullptr;
            renamed = SetPrinterW(printer, 2, buffer.data(), 0);
        }
        ClosePrinter(printer);
        return renamed;
    }

    // A driver upgrade as the spooler makes it: the upgrade event, then the conversion of the
    // printer's default device mode; true when both succeed.
    bool Upgrade(const char16_t* printerName) {
        using UpgradeEntry = BOOL (*)(DWORD, LPBYTE);
        using ConvertEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
        const auto upgrade = UiEntry<UpgradeEntry>("DrvUpgradePrinter");
        const auto convert = UiEntry<ConvertEntry>("DrvConvertDevMode");
        HANDLE printer = nullptr;
        if (!upgrade || !convert || !OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        DWORD needed = 0;
        GetPrinterW(printer, 2, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        const bool read = GetPrinterW(printer, 2, buffer.data(), needed, &needed);
        ClosePrinter(printer);
        DEVMODEW* global = read ? reinterpret_cast<PRINTER_INFO_2W*>(buffer.data())->pDevMode : nullptr;
        DRIVER_UPGRADE_INFO_1 info{const_cast<LPWSTR>(printerName), nullptr};
        std::vector<BYTE> converted(GetFullDevModeSize(), 0);
        reinterpret_cast<DEVMODEW*>(converted.data())->dmSize = global ? global->dmSize : 0;
        reinterpret_cast<DEVMODEW*>(converted.data())->dmDriverExtra = global ? global->dmDriverExtra : 0;
        LONG size = static_cast<LONG>(converted.size());
        return global && upgrade(1, reinterpret_cast<LPBYTE>(&info)) &&
               convert(const_cast<LPWSTR>(printerName), global, reinterpret_cast<DEVMODEW*>(converted.data()), &size,
                       CDM_CONVERT);
    }

    // The spooler asks the driver for the printer's default device mode (DrvConvertDevMode with
    // CDM_DRIVER_DEFAULT), as it does after a driver upgrade; true when the driver gives one.
    bool AskDriverDefault(const char16_t* printerName) {
        using ConvertEntry = BOOL (*)(LPWSTR, DEVMODEW*, DEVMODEW*, LONG*, DWORD);
        const auto convert = UiEntry<ConvertEntry>("DrvConvertDevMode");
        if (!convert) return false;
        LONG size = 0;
        convert(const_cast<LPWSTR>(printerName), nullptr, nullptr, &size, CDM_DRIVER_DEFAULT);
        if (size < static_cast<LONG>(sizeof(DEVMODEW))) return false;
        std::vector<BYTE> devMode(static_cast<size_t>(size), 0);
        return convert(const_cast<LPWSTR>(printerName), nullptr, reinterpret_cast<DEVMODEW*>(devMode.data()), &size,
                       CDM_DRIVER_DEFAULT);
    }

    // The printer's data as a driver that kept no name (and no mark or install record) in it leaves it.
    static bool ForgetDriverValues(const char16_t* printerName) {
        HANDLE printer = nullptr;
        PRINTER_DEFAULTSW administer{nullptr, nullptr, PRINTER_ALL_ACCESS};
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, &administer)) return false;
        bool forgotten = true;
        for (const char16_t* value :
             {u"TAVLPrinterName", u"DrvInstMark", u"DrvInstTime", u"DrvFirstInstTime", u"DrvInstType", u"DrvInstVersion"}) {
            const DWORD status = DeletePrinterDataW(printer, const_cast<LPWSTR>(value));
            forgotten = forgotten && (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND);
        }
        ClosePrinter(printer);
        return forgotten;
    }

    // The user prints a one-page document through GDI, as an application does, with the user's
    // own default of the printer (else the printer's); the job's id, 0 when the document did not
    // end whole.
    static int PrintDocument(const char16_t* printerName, const char16_t* document) {
        HDC dc = CreateDCW(u"WINSPOOL", printerName, nullptr, nullptr);
        if (!dc) {
            std::fprintf(stderr, "no device context of %s: error %lu\n", print_server::Narrow(printerName).c_str(),
                         static_cast<unsigned long>(GetLastError()));
            return 0;
        }
        DOCINFOW info{sizeof(DOCINFOW), document, nullptr, nullptr, 0};
        int job = StartDocW(dc, &info);
        // One rectangle on one page: a small job.
        const bool printed = job > 0 && StartPage(dc) > 0 && Rectangle(dc, 100, 100, 900, 700) && EndPage(dc) > 0 &&
                             EndDoc(dc) > 0;
        if (!printed) {
            std::fprintf(stderr, "%s did not print: error %lu\n", print_server::Narrow(printerName).c_str(),
                         static_cast<unsigned long>(GetLastError()));
            job = 0;
        }
        DeleteDC(dc);
        return job;
    }
    // The same of a document named "A page"; true when it ended whole.
    static bool PrintsAPage(const char16_t* printerName) { return PrintDocument(printerName, u"A page") > 0; }

    // The file the driver's output plug-in keeps the job in: the spool folder's file of its id.
    static std::u16string JobFile(int jobId) {
        return u"C:\\WINDOWS\\system32\\spool\\PRINTERS\\" + print_server::JobNumber(jobId) + u".tavl";
    }

    // The job's bytes as the process's user reads them (at most 4 MiB); empty, with the error, when
    // the user may not open the file.
    static std::string ReadJob(int jobId, DWORD* error) {
        *error = 0;
        HANDLE file =
            CreateFileW(JobFile(jobId).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            *error = GetLastError();
            return {};
        }
        std::string bytes;
        char block[64 * 1024];
        DWORD read = 0;
        while (bytes.size() < (4u << 20) && ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) {
            bytes.append(block, read);
        }
        CloseHandle(file);
        return bytes;
    }

    // ---- A user's settings of the printer ----

    // The user opens the printer's document properties as an application does (without a sheet).
    static bool OpenAsApplication(const char16_t* printerName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        std::vector<BYTE> output(GetFullDevModeSize(), 0);
        const LONG answer = DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(printerName),
                                                reinterpret_cast<DEVMODEW*>(output.data()), nullptr, DM_OUT_BUFFER);
        ClosePrinter(printer);
        return answer == IDOK;
    }

    // The user's own change: a preset added to the list and GammaC set, saved as the sheets save them.
    static bool AddPresetAndGamma(const char16_t* printerName, const char16_t* presetName, LONG_PTR gamma) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
        bool saved = false;
        if (context) {
            std::u16string file(GetSettingsIniPath(context));
            file = file.substr(0, file.rfind(u'\\') + 1) + presetName + u".tst";
            saved = AppendPresetEntry(context, file.c_str(), presetName, u"") != FALSE;
            saved = SaveDocumentSettings(printer, context) != FALSE && saved;
            // The gamma the user chose in the utility's gamma dialog.
            SetItemValue(context, print_server::kPrinterGammaC, gamma);
            WriteDeviceGammaValues(context);
            WriteGammaChoice(context, true);
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        ClosePrinter(printer);
        return saved;
    }

    // The user's view of the printer after an application's open of it.
    static UserView Open(const char16_t* printerName) {
        if (!OpenAsApplication(printerName)) return {"<open failed>", {}};
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {"<no printer>", {}};
        UserView view;
        PrinterContext* context = OpenPrinterContext(printer, printer, nullptr, kAccessPropertySheets);
        if (context) {
            const int count = GetPresetCount(context);
            const std::u16string ini = GetSettingsIniPath(context);
            for (int i = 0; i < count; ++i) {
                WCHAR key[32] = {};
                FormatWide(key, 32, u"PresetList%dName", i);
                view.presets += print_server::Narrow(print_server::Key(ini, printerName, key)) + ";";
            }
            view.gamma = print_server::Narrow(print_server::Key(ini, printerName, u"GammaC"));
            ClosePrinterContext(context);
        }
        FlushContextCache(1);
        ClosePrinter(printer);
        return view;
    }

    // The view the user should have; on a difference both are printed.
    static bool Sees(const char16_t* printerName, const UserView& expected) {
        const UserView view = Open(printerName);
        if (view.Matches(expected)) return true;
        std::fprintf(stderr, "%s of %s: presets \"%s\" gamma %s, expected \"%s\" gamma %s\n",
                     print_server::Narrow(GetCurrentUser().name).c_str(), print_server::Narrow(printerName).c_str(),
                     view.presets.c_str(), view.gamma.c_str(), expected.presets.c_str(), expected.gamma.c_str());
        return false;
    }

    // A value of the machine settings INI of the printer, in the section of that name or another.
    static std::u16string MachineKey(const char16_t* printerName, const char16_t* key,
                                     const char16_t* section = nullptr) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return u"<no printer>";
        WCHAR ini[kPathChars] = {};
        BuildSettingsIniPath(ini, kPathChars, 0, printer);
        ClosePrinter(printer);
        return print_server::Key(ini, section ? section : printerName, key);
    }

    // Writes a value into the machine settings INI of the printer, in the section of that name or
    // another (a null value deletes the key).
    static bool WriteMachineKey(const char16_t* printerName, const char16_t* key, const char16_t* value,
                                const char16_t* section = nullptr) {
        return WriteSettingsKey(0, printerName, key, value, section);
    }
    // The same in the user's own settings INI.
    static bool WriteOwnKey(const char16_t* printerName, const char16_t* key, const char16_t* value) {
        return WriteSettingsKey(1, printerName, key, value, nullptr);
    }
    static bool WriteSettingsKey(int scope, const char16_t* printerName, const char16_t* key, const char16_t* value,
                                 const char16_t* section) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return false;
        WCHAR ini[kPathChars] = {};
        const bool built = BuildSettingsIniPath(ini, kPathChars, scope, printer);
        ClosePrinter(printer);
        return built && WritePrivateProfileStringW(section ? section : printerName, key, value, ini);
    }

    // The printer's data value as text.
    static std::u16string PrinterData(const char16_t* printerName, const char16_t* valueName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return u"<no printer>";
        WCHAR value[300] = {};
        DWORD type = 0;
        DWORD size = 0;
        const DWORD status = GetPrinterDataW(printer, const_cast<LPWSTR>(valueName), &type,
                                             reinterpret_cast<BYTE*>(value), sizeof value - sizeof(WCHAR), &size);
        ClosePrinter(printer);
        return status == ERROR_SUCCESS ? std::u16string(value) : u"<absent>";
    }

    // ---- A user's own default device mode ----

    // The device mode of PRINTER_INFO_8 or _9; empty when null.
    static std::vector<BYTE> StoredDefault(HANDLE printer, DWORD level) {
        DWORD needed = 0;
        GetPrinterW(printer, level, nullptr, 0, &needed);
        std::vector<BYTE> buffer(needed);
        if (needed == 0 || !GetPrinterW(printer, level, buffer.data(), needed, &needed)) return {};
        const DEVMODEW* devMode = reinterpret_cast<const PRINTER_INFO_9W*>(buffer.data())->pDevMode;
        if (!devMode) return {};
        const BYTE* bytes = reinterpret_cast<const BYTE*>(devMode);
        return {bytes, bytes + devMode->dmSize + devMode->dmDriverExtra};
    }
    // The same of the printer of that name; empty when it does not open.
    static std::vector<BYTE> StoredDefault(const char16_t* printerName, DWORD level) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
        std::vector<BYTE> stored = StoredDefault(printer, level);
        ClosePrinter(printer);
        return stored;
    }

    // Printing Preferences as the printers folder opens it for the user: the user's own default
    // (else the printer's) into the document sheet, the user's actions, and what the user OKs kept
    // as the user's own default. The sheet's answer.
    static LONG PrintingPreferences(const char16_t* printerName, const std::function<void(HWND sheet)>& user) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return -1;
        std::vector<BYTE> current = StoredDefault(printer, 9);
        if (current.empty()) current = StoredDefault(printer, 8);
        std::vector<BYTE> chosen(GetFullDevModeSize(), 0);
        machine::ScriptDialogActions({[&](HWND sheet) { user(sheet); }});
        const LONG answer = DocumentPropertiesW(
            nullptr, printer, const_cast<LPWSTR>(printerName), reinterpret_cast<DEVMODEW*>(chosen.data()),
            current.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(current.data()),
            DM_IN_PROMPT | DM_OUT_BUFFER | (current.empty() ? 0 : DM_IN_BUFFER));
        machine::ClearDialogActions();
        if (answer == IDOK) {
            PRINTER_INFO_9W info{reinterpret_cast<DEVMODEW*>(chosen.data())};
            if (!SetPrinterW(printer, 9, reinterpret_cast<BYTE*>(&info), 0)) {
                ClosePrinter(printer);
                return -1;
            }
        }
        ClosePrinter(printer);
        return answer;
    }

    static HWND PaperPage(HWND sheet) {
        EXPECT_TRUE(machine::SelectTab(GetDlgItem(sheet, IDC_PROPSHEET_TABCONTROL), print_server::kPaperTab));
        machine::PumpMessages();
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    }

    // The user's clicks and typing on the Paper page of Printing Preferences for the choice, then OK.
    static bool Choose(const char16_t* printerName, const Choice& choice) {
        using namespace print_server;
        bool paperFound = false;
        const LONG answer = PrintingPreferences(printerName, [&](HWND sheet) {
            HWND paper = PaperPage(sheet);
            HWND sizes = GetDlgItem(paper, kPaperSizeCombo);
            const LRESULT rows = SendMessageW(sizes, CB_GETCOUNT, 0, 0);
            for (LRESULT row = 0; row < rows && !paperFound; ++row) {
                WCHAR text[128] = {};
                SendMessageW(sizes, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
                if (std::u16string(text).rfind(choice.paperName, 0) == 0) {
                    paperFound = machine::ChooseListItem(sizes, static_cast<int>(row));
                }
            }
            machine::PumpMessages();
            SendMessageW(GetDlgItem(paper, choice.orientation == DMORIENT_LANDSCAPE ? kLandscapeRadio : kPortraitRadio),
                         BM_CLICK, 0, 0);
            HWND copies = GetDlgItem(paper, kCopiesEdit);
            machine::FocusControl(copies);
            SendMessageW(copies, EM_SETSEL, 0, -1);
            for (char16_t c : Decimal(choice.copies)) SendMessageW(copies, WM_CHAR, c, 0);
            SetFocus(GetDlgItem(paper, kLandscapeRadio));
            machine::PumpMessages();
            SendMessageW(GetDlgItem(sheet, IDOK), BM_CLICK, 0, 0);
        });
        if (!paperFound) std::fprintf(stderr, "no %s row\n", Narrow(choice.paperName).c_str());
        return answer == IDOK && paperFound;
    }

    // What Printing Preferences shows the user on its Paper page, cancelled.
    static bool PreferencesShow(const char16_t* printerName, const Choice& choice) {
        using namespace print_server;
        std::u16string copies;
        LRESULT landscape = -1;
        const LONG answer = PrintingPreferences(printerName, [&](HWND sheet) {
            HWND paper = PaperPage(sheet);
            WCHAR shown[16] = {};
            GetWindowTextW(GetDlgItem(paper, kCopiesEdit), shown, 16);
            copies = shown;
            landscape = SendMessageW(GetDlgItem(paper, kLandscapeRadio), BM_GETCHECK, 0, 0);
            SendMessageW(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
        });
        const bool shown = copies == Decimal(choice.copies) &&
                           (landscape == BST_CHECKED) == (choice.orientation == DMORIENT_LANDSCAPE);
        if (!shown) {
            std::fprintf(stderr, "the sheet shows %s copies, landscape %d\n", Narrow(copies).c_str(),
                         static_cast<int>(landscape));
        }
        return answer == IDCANCEL && shown;
    }

    // An application's device mode of the printer, asked for without giving one.
    static std::vector<BYTE> ApplicationDevMode(const char16_t* printerName) {
        HANDLE printer = nullptr;
        if (!OpenPrinterW(const_cast<LPWSTR>(printerName), &printer, nullptr)) return {};
        std::vector<BYTE> devMode(GetFullDevModeSize(), 0);
        const LONG answer = DocumentPropertiesW(nullptr, printer, const_cast<LPWSTR>(printerName),
                                                reinterpret_cast<DEVMODEW*>(devMode.data()), nullptr, DM_OUT_BUFFER);
        ClosePrinter(printer);
        return answer == IDOK ? devMode : std::vector<BYTE>{};
    }

    // A printer device context made without a device mode is landscape when its page is wider.
    static bool DeviceContextIsLandscape(const char16_t* printerName, bool* landscape) {
        HDC dc = CreateDCW(u"WINSPOOL", printerName, nullptr, nullptr);
        if (!dc) return false;
        *landscape = GetDeviceCaps(dc, PHYSICALWIDTH) > GetDeviceCaps(dc, PHYSICALHEIGHT);
        DeleteDC(dc);
        return true;
    }

    // Everything the user finds of their default: the stored one, an application's, Printing
    // Preferences' and a device context's.
    static bool UserFinds(const char16_t* printerName, const Choice& choice) {
        const std::vector<BYTE> stored = StoredDefault(printerName, 9);
        bool landscape = false;
        const bool made = DeviceContextIsLandscape(printerName, &landscape);
        if (!made || landscape != (choice.orientation == DMORIENT_LANDSCAPE)) {
            std::fprintf(stderr, "device context made %d landscape %d\n", made, landscape);
        }
        return print_server::Carries("level 9", stored, choice) &&
               print_server::Carries("application", ApplicationDevMode(printerName), choice) &&
               PreferencesShow(printerName, choice) && made && landscape == (choice.orientation == DMORIENT_LANDSCAPE);
    }
};

}  // namespace tavl::test
