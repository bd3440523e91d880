// The spooler calls over the printers' and drivers' keys: opening printers, the two-call size
// contracts of the info levels, the default device mode, drivers' paths and printer data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine/machine_control.h"
#include "platform/spooler/spooler_jobs_control.h"
#include "platform/spooler/winspool_jobs.h"
#include "platform/base/win32.h"
#include "platform/base/wide_string.h"
#include "support/child_processes.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

using Bytes = std::vector<BYTE>;

// Exercises the spooler calls against a machine on which the fixture has installed one driver and
// one printer, opened with full access. Most tests fetch a record through TwoCalls, which probes
// the size contract on the way, then copy the fixed part out and follow its pointers into the
// returned buffer. That buffer must therefore outlive every use of the record's strings. Tests of
// rights switch the current user and open further handles, while the fixture's own handle keeps
// the access it was opened with. The calls report errors in two ways: the printer, driver and job
// calls through the last error, the printer-data calls through their return value.
constexpr char16_t kPrinter[] = u"Office Printer";
constexpr char16_t kDriver[] = u"Office Driver";

class Spooler : public ::testing::Test {
protected:
    // The driver has to be installed before the printer, because InstallPrinter refuses a printer
    // whose driver is unknown. A failed assertion here skips the test body, so the tests can take
    // printer_ as open.
    void SetUp() override {
        machine::DriverSetup driver;
        driver.name = kDriver;
        driver.driverFile = u"tavlgr.dll";
        driver.dataFile = u"TAVL5000.TPD";
        driver.configFile = u"tavlui.dll";
        driver.helpFile = u"TVK8KSus.HLP";
        driver.dependentFiles = {u"tavlexc.DLL", u"TAVL5000.ini"};
        ASSERT_TRUE(machine::InstallDriver(driver));
        machine::PrinterSetup printer;
        printer.name = kPrinter;
        printer.driverName = kDriver;
        printer.comment = u"Second floor";
        ASSERT_TRUE(machine::InstallPrinter(printer));
        ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &printer_, &admin_));
    }
    // TearDown runs even when SetUp stopped at a failed assertion, in which case printer_ is still
    // null and there is nothing to close.
    void TearDown() override {
        if (printer_) ClosePrinter(printer_);
    }

    // GetPrinterW / GetPrinterDriverW through the two-call contract; the buffer is pre-filled with
    // 0xcc so that a member left unwritten shows.
    template <typename Call>
    Bytes TwoCalls(Call call) {
        // Three calls are made: no buffer, a buffer announced one byte too short, and the exact
        // size. The two refusals must ask for the same size as the success reports. The record
        // must not be empty, since the first call is expected to fail and needed - 1 would wrap at
        // zero.
        DWORD needed = 0;
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(call(nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        Bytes buffer(needed + 16, 0xcc);
        DWORD shortNeeded = 0;
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(call(buffer.data(), needed - 1, &shortNeeded));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        EXPECT_EQ(shortNeeded, needed);
        // A refused call must not leave a partly written record, so the first byte still has to
        // hold the fill.
        EXPECT_EQ(buffer[0], 0xcc);
        DWORD again = 0;
        EXPECT_TRUE(call(buffer.data(), needed, &again));
        EXPECT_EQ(again, needed);
        // The record's pointers are absolute addresses into this storage. Shrinking a vector does
        // not reallocate, and returning it moves or elides it, so they stay valid for the caller;
        // a copy of the vector would still point into the original.
        buffer.resize(needed);
        return buffer;
    }
    Bytes PrinterInfo(DWORD level) {
        return TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) { return GetPrinterW(printer_, level, b, s, n); });
    }
    // The null environment asks for the driver of the default environment, which the tests below
    // see reported as "Windows NT x86".
    Bytes DriverInfo(DWORD level) {
        return TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) {
            return GetPrinterDriverW(printer_, nullptr, level, b, s, n);
        });
    }

    // As a member it is constructed before SetUp installs anything and destroyed after TearDown
    // has closed the handle.
    test::TestMachine machine_;
    // Also reused by the test that opens the printer as an ordinary user, where the same request
    // must be refused.
    PRINTER_DEFAULTSW admin_{nullptr, nullptr, PRINTER_ALL_ACCESS};
    HANDLE printer_ = nullptr;
};

// Every pointer of a returned record points inside the buffer.
bool Inside(const Bytes& buffer, const void* pointer) {
    // The range is half open, so a pointer just past the last byte fails, as does null. Only the
    // start of the pointed-to data is checked, not where it ends.
    auto p = static_cast<const BYTE*>(pointer);
    return p >= buffer.data() && p < buffer.data() + buffer.size();
}

// A device mode of dmSize 220 with 16 private bytes.
Bytes SampleDevMode(BYTE fill) {
    // The total is 220 + 16 = 236 bytes. The device name takes bytes 0 to 63 and two version words
    // follow, which puts dmSize at 68 and dmDriverExtra at 70. Everything else, the name included,
    // holds the fill byte.
    Bytes devMode(236, fill);
    WORD size = 220;
    WORD extra = 16;
    std::memcpy(&devMode[68], &size, 2);
    std::memcpy(&devMode[70], &extra, 2);
    return devMode;
}

TEST_F(Spooler, OpenPrinterByNameWithoutRegardToCase) {
    HANDLE other = nullptr;
    EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"OFFICE printer"), &other, nullptr));
    EXPECT_TRUE(ClosePrinter(other));
    // The handle was closed just above, so a second close must be refused as an invalid handle.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(ClosePrinter(other));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    for (const char16_t* name : {u"No Such Printer", u""}) {
        SCOPED_TRACE(Utf8FromWide(name));
        SetLastError(0xdeadbeef);
        // Seeded with a non-null value so that the later check proves the failing call itself
        // cleared the handle.
        other = reinterpret_cast<HANDLE>(1);
        EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(name), &other, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
        EXPECT_EQ(other, nullptr);
    }

    // A user who is not an administrator may use the printer but not administer it.
    machine::SetCurrentUser({u"guest", false});
    // The refusal depends on the access asked for, not on the user alone: the same guest opens the
    // same printer below with PRINTER_ACCESS_USE.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &other, &admin_));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &other, &use));
    ClosePrinter(other);
}

TEST_F(Spooler, PlainUserReadsButDoesNotChangePrinterData) {
    BYTE value[4] = {1, 0, 0, 0};
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY, value, 4), 0u);
    machine::SetCurrentUser({u"guest", false});
    HANDLE user = nullptr;
    PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &user, &use));
    BYTE read[4] = {};
    DWORD type = 0;
    DWORD needed = 0;
    EXPECT_EQ(GetPrinterDataW(user, const_cast<LPWSTR>(u"BidiFlag"), &type, read, 4, &needed), 0u);
    EXPECT_EQ(read[0], 1);
    // The handle opened for administering before keeps its right.
    EXPECT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY, value, 4), 0u);
    // Writing, keyed writing and deleting are each refused with the error as return value,
    // although this same handle has just read the value.
    for (HANDLE handle : {user}) {
        EXPECT_EQ(SetPrinterDataW(handle, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY, value, 4),
                  static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(SetPrinterDataExW(handle, u"DsSpooler", u"x", REG_BINARY, value, 4),
                  static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(DeletePrinterDataW(handle, const_cast<LPWSTR>(u"BidiFlag")), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    ClosePrinter(user);
}

// Each read of printer data sees what another process wrote before it: printer key, subkey and
// value are looked up in one read of the stored settings, which must be fresh at every call.
TEST_F(Spooler, PrinterDataReadSeesAnotherProcessesWriteBeforeIt) {
    // The bytes start at zero on each call, so a value left from an earlier round cannot make a
    // read look right. Only the first byte is returned, which is the low byte of the stored value
    // and enough for levels 1 to 3.
    auto read = [&] {
        BYTE bytes[4] = {};
        DWORD type = 0;
        DWORD needed = 0;
        EXPECT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(u"Level"), &type, bytes, 4, &needed), 0u);
        return bytes[0];
    };
    // The level changes in every round, so an answer kept from the previous round would be off by
    // one and fail.
    for (BYTE level : {1, 2, 3}) {
        ASSERT_TRUE(test::RunInChildProcess([&] {
            BYTE value[4] = {level, 0, 0, 0};
            return SetPrinterDataW(printer_, const_cast<LPWSTR>(u"Level"), REG_DWORD, value, 4) == 0;
        }));
        EXPECT_EQ(read(), level);
    }
}

TEST_F(Spooler, ANullNameOpensThePrintServer) {
    struct Case {
        const char* name;
        bool administrator;
        ACCESS_MASK access;  // 0: no defaults
        bool opens;
    };
    // Opening the server with no defaults or just to enumerate works for an ordinary user;
    // SERVER_ALL_ACCESS needs an administrator. The refused row must also null the handle, which
    // is why it is seeded with 1 before the call.
    const Case cases[] = {
        {"no defaults", false, 0, true},
        {"enumerate", false, SERVER_ACCESS_ENUMERATE, true},
        {"administer, administrator", true, SERVER_ALL_ACCESS, true},
        {"administer, ordinary user", false, SERVER_ALL_ACCESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine::SetCurrentUser({u"someone", c.administrator});
        PRINTER_DEFAULTSW defaults{nullptr, nullptr, c.access};
        HANDLE server = reinterpret_cast<HANDLE>(1);
        SetLastError(0xdeadbeef);
        ASSERT_EQ(OpenPrinterW(nullptr, &server, c.access ? &defaults : nullptr), c.opens ? TRUE : FALSE);
        if (!c.opens) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_EQ(server, nullptr);
            continue;
        }
        ASSERT_NE(server, nullptr);
        // The server is no printer: the printer calls refuse its handle.
        DWORD needed = 0;
        SetLastError(0xdeadbeef);
        // The handle is valid for ClosePrinter but has no printer behind it. Both calls must say
        // so with ERROR_INVALID_HANDLE, not with the insufficient-buffer error that a null buffer
        // would otherwise bring.
        EXPECT_FALSE(GetPrinterW(server, 2, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(GetPrinterDriverW(server, nullptr, 3, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        DWORD type = 0;
        EXPECT_EQ(GetPrinterDataW(server, const_cast<LPWSTR>(u"x"), &type, nullptr, 0, &needed),
                  static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_TRUE(ClosePrinter(server));
        EXPECT_FALSE(ClosePrinter(server));
    }
}

TEST_F(Spooler, PrinterInfo2PacksStringsBehindTheRecord) {
    Bytes buffer = PrinterInfo(2);
    PRINTER_INFO_2W info;
    // The fixed part is copied out because the buffer is a plain byte vector. The copied pointers
    // still lead into that vector, so it has to stay alive while the strings are read.
    std::memcpy(&info, buffer.data(), sizeof info);
    EXPECT_EQ(info.pServerName, nullptr);
    EXPECT_EQ(info.pDevMode, nullptr);
    EXPECT_EQ(info.pSecurityDescriptor, nullptr);
    // Text that was never set comes back as an empty string, as for the share name and location,
    // whereas the server name, device mode and security descriptor above are null when absent.
    struct Field {
        const char* member;
        LPWSTR text;
        const char16_t* expected;
    } fields[] = {
        {"pPrinterName", info.pPrinterName, kPrinter}, {"pDriverName", info.pDriverName, kDriver},
        {"pPortName", info.pPortName, u"LPT1:"},      {"pComment", info.pComment, u"Second floor"},
        {"pShareName", info.pShareName, u""},         {"pLocation", info.pLocation, u""},
        {"pPrintProcessor", info.pPrintProcessor, u"winprint"}, {"pDatatype", info.pDatatype, u"RAW"},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(field.member);
        // Asserted before the string is built, since reading through a null or stray pointer would
        // crash the run and not just fail the test.
        ASSERT_TRUE(Inside(buffer, field.text));
        EXPECT_EQ(std::u16string(field.text), field.expected);
    }
    EXPECT_EQ(info.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL));
    EXPECT_EQ(info.Priority, 1u);
    EXPECT_EQ(info.cJobs, 0u);
}

TEST_F(Spooler, SetPrinterStoresDevModeAttributesAndName) {
    Bytes devMode = SampleDevMode(0x5a);
    Bytes buffer = PrinterInfo(2);
    PRINTER_INFO_2W info;
    // Starting from the current record keeps every member that is not changed below at its present
    // value, because level 2 hands over the whole record.
    std::memcpy(&info, buffer.data(), sizeof info);
    info.pDevMode = reinterpret_cast<DEVMODEW*>(devMode.data());
    info.Attributes = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED;
    std::u16string renamed = u"Renamed Printer";
    info.pPrinterName = renamed.data();
    ASSERT_TRUE(SetPrinterW(printer_, 2, reinterpret_cast<LPBYTE>(&info), 0));

    // Assigning the new buffer releases the old one, so the strings in info dangle until the
    // record is copied again on the next line.
    buffer = PrinterInfo(2);
    std::memcpy(&info, buffer.data(), sizeof info);
    EXPECT_EQ(std::u16string(info.pPrinterName), renamed);
    EXPECT_EQ(info.Attributes, static_cast<DWORD>(PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_SHARED));
    ASSERT_TRUE(Inside(buffer, info.pDevMode));
    // The device mode sits among strings of varying length, so its place must be rounded up for
    // the caller to use it through a DEVMODEW pointer.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(info.pDevMode) % alignof(std::max_align_t), 0u);
    Bytes named = devMode;  // kept as given but for its dmDeviceName, the printer's name
    // All 64 name bytes are cleared first. "Renamed Printer" then fills 15 characters, or 30
    // bytes, and the remaining 34 must read back as zero and not as the 0x5a fill.
    std::fill(named.begin(), named.begin() + 64, 0);
    std::memcpy(named.data(), renamed.data(), renamed.size() * sizeof(char16_t));
    // Compares all 236 bytes, so the 16 private bytes behind the public part have to come back
    // unchanged as well.
    EXPECT_EQ(Bytes(reinterpret_cast<BYTE*>(info.pDevMode), reinterpret_cast<BYTE*>(info.pDevMode) + devMode.size()),
              named);
    EXPECT_EQ(std::u16string(info.pComment), u"Second floor");  // fields not changed stay

    HANDLE other = nullptr;
    // The old name must stop opening the printer, while printer_, opened under that name, has
    // already been used above to read the renamed record.
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(kPrinter), &other, nullptr));
    ASSERT_TRUE(OpenPrinterW(renamed.data(), &other, nullptr));
    // The data under the printer's key moved with it.
    BYTE value[4] = {1, 2, 3, 4};
    EXPECT_EQ(SetPrinterDataW(other, const_cast<LPWSTR>(u"Permission"), REG_DWORD, value, 4), 0u);
    ClosePrinter(other);

    // Only an administering handle changes the printer.
    PRINTER_DEFAULTSW use{nullptr, nullptr, PRINTER_ACCESS_USE};
    ASSERT_TRUE(OpenPrinterW(renamed.data(), &other, &use));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(SetPrinterW(other, 2, reinterpret_cast<LPBYTE>(&info), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Level 0 with no record and command 0 changes nothing, so even a handle with only the right
    // to use the printer may make the call.
    EXPECT_TRUE(SetPrinterW(other, 0, nullptr, 0));
    ClosePrinter(other);
}

// The printer's default device mode names its printer in dmDeviceName, as Windows keeps it: the
// name cut to 31 characters (a surrogate pair kept whole) and a NUL, whatever the device mode held
// there; a rename renames it.
TEST_F(Spooler, TheDefaultDeviceModeNamesItsPrinter) {
    const std::u16string longName = u"A printer whose name runs past thirty-one characters";
    // The pair occupies units 30 and 31. A plain cut at 31 units would keep its first half only,
    // so the expected name stops after the 30 letters.
    const std::u16string pairAtTheCut = std::u16string(30, u'p') + u"\U0001F5A8 tail";
    struct Case {
        std::u16string name;
        std::u16string deviceName;
    };
    // All rounds rename the one printer through the same handle. The first gives it the name it
    // already has, which must not count as a clash with an existing printer.
    for (const Case& c : {Case{kPrinter, kPrinter}, Case{longName, longName.substr(0, 31)},
                          Case{pairAtTheCut, std::u16string(30, u'p')}}) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        Bytes buffer = PrinterInfo(2);
        PRINTER_INFO_2W info;
        std::memcpy(&info, buffer.data(), sizeof info);
        Bytes devMode = SampleDevMode(0x5a);  // a device name of 32 U+5A5A and no NUL
        info.pDevMode = reinterpret_cast<DEVMODEW*>(devMode.data());
        // The record wants a writable string and c is const, so the name is copied into a local
        // that lives until the call is done.
        std::u16string name = c.name;
        info.pPrinterName = name.data();
        ASSERT_TRUE(SetPrinterW(printer_, 2, reinterpret_cast<LPBYTE>(&info), 0));
        buffer = PrinterInfo(2);
        std::memcpy(&info, buffer.data(), sizeof info);
        ASSERT_TRUE(Inside(buffer, info.pDevMode));
        EXPECT_EQ(std::u16string(info.pDevMode->dmDeviceName), c.deviceName);
        // Every unit behind the name must be zero, not just one terminator. For the 31-character
        // name that is index 31 alone, for the 30-letter one indexes 30 and 31, and leftover
        // U+5A5A units would show here.
        for (size_t i = c.deviceName.size(); i < 32; ++i) EXPECT_EQ(info.pDevMode->dmDeviceName[i], 0) << i;
        EXPECT_EQ(info.pDevMode->dmSize, 220);
    }
}

TEST_F(Spooler, SetPrinterRefusesBadInput) {
    Bytes buffer = PrinterInfo(2);
    PRINTER_INFO_2W info;
    std::memcpy(&info, buffer.data(), sizeof info);
    machine::PrinterSetup second;
    second.name = u"Second";
    second.driverName = kDriver;
    ASSERT_TRUE(machine::InstallPrinter(second));
    Bytes tinyDevMode = SampleDevMode(0);
    // Turns dmSize from 220 into 10, low byte first, which is less than the 72 bytes needed to
    // reach past the size members themselves.
    tinyDevMode[68] = 10;
    tinyDevMode[69] = 0;
    // Differs in case from the installed "Second", so the clash is found only if names are
    // compared without regard to case.
    std::u16string taken = u"SECOND";
    std::u16string unknownDriver = u"No Such Driver";
    struct Case {
        const char* what;
        // A plain function pointer lets each row hold a lambda without captures, so the prepared
        // bad values are passed in as arguments and a row takes just the one it needs.
        void (*change)(PRINTER_INFO_2W&, Bytes&, std::u16string&, std::u16string&);
        DWORD error;
    } cases[] = {
        {"device mode too small", [](PRINTER_INFO_2W& i, Bytes& d, std::u16string&, std::u16string&) {
             i.pDevMode = reinterpret_cast<DEVMODEW*>(d.data());
         }, ERROR_INVALID_PARAMETER},
        {"name taken", [](PRINTER_INFO_2W& i, Bytes&, std::u16string& t, std::u16string&) { i.pPrinterName = t.data(); },
         ERROR_PRINTER_ALREADY_EXISTS},
        {"unknown driver", [](PRINTER_INFO_2W& i, Bytes&, std::u16string&, std::u16string& u) { i.pDriverName = u.data(); },
         ERROR_UNKNOWN_PRINTER_DRIVER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case alters a fresh copy, so one bad member is present at a time and the error can
        // be traced to it.
        PRINTER_INFO_2W changed = info;
        c.change(changed, tinyDevMode, taken, unknownDriver);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(SetPrinterW(printer_, 2, reinterpret_cast<LPBYTE>(&changed), 0));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The level is refused before the size is reported, so the null size pointer does not matter.
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetPrinterW(printer_, 5, nullptr, 0, nullptr));
    EXPECT_EQ(GetLastError(), 124u);  // ERROR_INVALID_LEVEL
}

TEST_F(Spooler, PrinterInfo7ReportsAnUnpublishedPrinter) {
    Bytes buffer = PrinterInfo(7);
    PRINTER_INFO_7W info;
    // With no GUID to store, the whole answer is the fixed record; it still goes through the full
    // size contract in TwoCalls.
    std::memcpy(&info, buffer.data(), sizeof info);
    EXPECT_EQ(info.pszObjectGUID, nullptr);
    EXPECT_EQ(info.dwAction, 4u);  // DSPRINT_UNPUBLISH
    // An update request with a null GUID is accepted for this unpublished printer.
    PRINTER_INFO_7W update{nullptr, 2};  // DSPRINT_UPDATE
    EXPECT_TRUE(SetPrinterW(printer_, 7, reinterpret_cast<LPBYTE>(&update), 0));
}

TEST_F(Spooler, DriverInfoGivesFullPathsInTheDriverFolder) {
    const std::u16string folder = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";
    Bytes buffer = DriverInfo(3);
    DRIVER_INFO_3W info;
    std::memcpy(&info, buffer.data(), sizeof info);
    EXPECT_EQ(info.cVersion, 3u);
    EXPECT_EQ(std::u16string(info.pName), kDriver);
    EXPECT_EQ(std::u16string(info.pEnvironment), u"Windows NT x86");
    EXPECT_EQ(std::u16string(info.pDriverPath), folder + u"tavlgr.dll");
    EXPECT_EQ(std::u16string(info.pDataFile), folder + u"TAVL5000.TPD");
    EXPECT_EQ(std::u16string(info.pConfigFile), folder + u"tavlui.dll");
    EXPECT_EQ(std::u16string(info.pHelpFile), folder + u"TVK8KSus.HLP");
    EXPECT_EQ(std::u16string(info.pDefaultDataType), u"RAW");
    EXPECT_EQ(info.pMonitorName, nullptr);
    ASSERT_TRUE(Inside(buffer, info.pDependentFiles));
    // The list ends with an empty string, so the last file name is followed by two NULs. Adding
    // u'\0' as a character keeps it in the string, where a literal would end at it.
    std::u16string expected = folder + u"tavlexc.DLL" + u'\0' + folder + u"TAVL5000.ini" + u'\0' + u'\0';
    // The length is given explicitly because a string built from the pointer alone would stop
    // after the first file name and miss the second one and the closing NUL.
    EXPECT_EQ(std::u16string(info.pDependentFiles, expected.size()), expected);

    Bytes level2 = DriverInfo(2);
    DRIVER_INFO_2W info2;
    std::memcpy(&info2, level2.data(), sizeof info2);
    EXPECT_EQ(std::u16string(info2.pDriverPath), folder + u"tavlgr.dll");
    // Level 2 lacks the help file, dependent files and data type, so neither their pointers nor
    // their text take up room.
    EXPECT_LT(level2.size(), buffer.size());

    DWORD needed = 0;
    for (DWORD level : {0u, 7u}) {
        SCOPED_TRACE(level);
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(GetPrinterDriverW(printer_, nullptr, level, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), 124u);  // ERROR_INVALID_LEVEL
    }
    SetLastError(0xdeadbeef);
    // Two different refusals: "Windows IA64" is not accepted as an environment at all, while
    // "Windows x64" below is accepted but has no driver installed for it.
    EXPECT_FALSE(GetPrinterDriverW(printer_, const_cast<LPWSTR>(u"Windows IA64"), 3, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ENVIRONMENT));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(GetPrinterDriverW(printer_, const_cast<LPWSTR>(u"Windows x64"), 3, nullptr, 0, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
}

TEST_F(Spooler, DriverInfoAtEveryLevel) {
    const std::u16string folder = u"C:\\WINDOWS\\system32\\spool\\drivers\\w32x86\\3\\";
    // Gives null a visible spelling, so members expected to be null can share one table with the
    // strings and are not read through.
    auto text = [](const WCHAR* value) { return value ? std::u16string(value) : std::u16string(u"(null)"); };

    Bytes level1 = DriverInfo(1);
    DRIVER_INFO_1W info1;
    std::memcpy(&info1, level1.data(), sizeof info1);
    EXPECT_EQ(text(info1.pName), kDriver);
    // The exact sum shows that nothing but the name follows the record. sizeof(kDriver) counts the
    // terminator: 13 characters and a NUL make 28 bytes.
    EXPECT_EQ(level1.size(), sizeof info1 + sizeof(kDriver));

    // Levels 4 and 6 extend level 3; level 5 extends level 2.
    Bytes level4 = DriverInfo(4);
    DRIVER_INFO_4W info4;
    std::memcpy(&info4, level4.data(), sizeof info4);
    Bytes level6 = DriverInfo(6);
    DRIVER_INFO_6W info6;
    std::memcpy(&info6, level6.data(), sizeof info6);
    Bytes level5 = DriverInfo(5);
    DRIVER_INFO_5W info5;
    std::memcpy(&info5, level5.data(), sizeof info5);
    // The values are copies, so a failing row prints its text. For the dependent files of level 6
    // the copy ends at the first NUL, which is why only tavlexc.DLL is expected there.
    struct Field {
        const char* name;
        std::u16string value;
        std::u16string expected;
    };
    const Field fields[] = {
        {"4 name", text(info4.pName), kDriver},
        {"4 config", text(info4.pConfigFile), folder + u"tavlui.dll"},
        {"4 help", text(info4.pHelpFile), folder + u"TVK8KSus.HLP"},
        {"4 datatype", text(info4.pDefaultDataType), u"RAW"},
        {"4 previous names", text(info4.pszzPreviousNames), u"(null)"},
        {"5 environment", text(info5.pEnvironment), u"Windows NT x86"},
        {"5 driver", text(info5.pDriverPath), folder + u"tavlgr.dll"},
        {"5 data", text(info5.pDataFile), folder + u"TAVL5000.TPD"},
        {"6 driver", text(info6.pDriverPath), folder + u"tavlgr.dll"},
        {"6 dependent", text(info6.pDependentFiles), folder + u"tavlexc.DLL"},
        {"6 monitor", text(info6.pMonitorName), u"(null)"},
        {"6 previous names", text(info6.pszzPreviousNames), u"(null)"},
        {"6 maker", text(info6.pszMfgName), u"(null)"},
        {"6 URL", text(info6.pszOEMUrl), u"(null)"},
        {"6 hardware id", text(info6.pszHardwareID), u"(null)"},
        {"6 provider", text(info6.pszProvider), u"(null)"},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.value, f.expected);
    }
    EXPECT_EQ(info4.cVersion, 3u);
    EXPECT_EQ(info5.cVersion, 3u);
    EXPECT_EQ(info5.dwDriverAttributes, static_cast<DWORD>(DRIVER_USERMODE));
    EXPECT_EQ(info5.dwConfigVersion, 0u);
    EXPECT_EQ(info5.dwDriverVersion, 0u);
    EXPECT_EQ(info6.cVersion, 3u);
    // Combining both halves with OR gives zero only if both are zero, so one check covers the
    // whole date.
    EXPECT_EQ(info6.ftDriverDate.dwLowDateTime | info6.ftDriverDate.dwHighDateTime, 0u);
    EXPECT_EQ(info6.dwlDriverVersion, 0u);
    EXPECT_TRUE(Inside(level6, info6.pDependentFiles));
    // The strings of each level follow its own record.
    EXPECT_EQ(level4.size(), DriverInfo(3).size() + sizeof(DRIVER_INFO_4W) - sizeof(DRIVER_INFO_3W));
    // Both levels carry the same strings, as the members that level 6 adds are null or zero. The
    // sizes can therefore differ only by the sizes of the fixed records.
    EXPECT_EQ(level6.size(), level4.size() + sizeof(DRIVER_INFO_6W) - sizeof(DRIVER_INFO_4W));
    EXPECT_EQ(level5.size(), DriverInfo(2).size() + sizeof(DRIVER_INFO_5W) - sizeof(DRIVER_INFO_2W));
}

TEST_F(Spooler, PrinterDataKeepsTypesAndExactSizes) {
    const std::u16string name = u"SPLUserModePrinterDriver";
    // Two characters, low byte first, in four bytes. The data must come back as these four bytes,
    // with no terminator added because the type is a string.
    Bytes unterminated = {u'T', 0, u'V', 0};  // REG_SZ whose size covers no terminator
    struct Case {
        const char16_t* name;
        DWORD type;
        Bytes data;
    } cases[] = {
        {u"SPLUserModePrinterDriver", REG_SZ, unterminated},
        {u"Permission", REG_DWORD, {1, 0, 0, 0}},
        {u"Settings", REG_BINARY, Bytes(513, 0x11)},
        {u"Empty", REG_BINARY, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8FromWide(c.name));
        Bytes data = c.data;
        ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(c.name), c.type, data.data(),
                                  static_cast<DWORD>(data.size())),
                  static_cast<DWORD>(ERROR_SUCCESS));
        DWORD type = 0;
        // Seeded with a wrong size so that even the empty value proves needed was written.
        DWORD needed = 0xdead;
        EXPECT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(c.name), &type, nullptr, 0, &needed),
                  static_cast<DWORD>(c.data.empty() ? ERROR_SUCCESS : ERROR_MORE_DATA));
        EXPECT_EQ(needed, c.data.size());
        // The four spare bytes give the last check a byte behind the data to look at, even when
        // the value is empty.
        Bytes buffer(c.data.size() + 4, 0xcc);
        // The short read is skipped for the empty value, where size - 1 would wrap round to a huge
        // size.
        if (!c.data.empty()) {
            EXPECT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(c.name), &type, buffer.data(),
                                      static_cast<DWORD>(c.data.size() - 1), &needed),
                      static_cast<DWORD>(ERROR_MORE_DATA));
            EXPECT_EQ(needed, c.data.size());
        }
        EXPECT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(c.name), &type, buffer.data(),
                                  static_cast<DWORD>(buffer.size()), &needed),
                  static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(needed, c.data.size());
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + needed), c.data);
        // The byte just behind the value keeps its fill, so nothing was written beyond the
        // reported size although the buffer had room.
        EXPECT_EQ(buffer[needed], 0xcc);
    }

    // The values lie where Windows keeps them.
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\PrinterDriverData",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD size = 0;
    // Reads the size through the registry, past the printer-data calls: the unterminated string is
    // stored as four bytes and is not completed on the way in.
    EXPECT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    RegCloseKey(key);

    DWORD needed = 0;
    BYTE buffer[8];
    EXPECT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"Permission")), static_cast<DWORD>(ERROR_SUCCESS));
    // Deleting is not repeatable in silence: the second call reports that the value is missing,
    // and reading it gives the same error.
    EXPECT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"Permission")), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrinterDataW(printer_, const_cast<LPWSTR>(u"Permission"), nullptr, buffer, 8, &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(0x7777));
    EXPECT_EQ(GetPrinterDataW(bogus, const_cast<LPWSTR>(u"Permission"), nullptr, buffer, 8, &needed),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SetPrinterDataW(bogus, const_cast<LPWSTR>(u"Permission"), REG_DWORD, buffer, 4),
              static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(Spooler, KeyedPrinterDataLiesUnderThePrintersKey) {
    std::u16string server = u"CLUSTER1";
    // The size covers the terminator: 8 characters and a NUL are 9 units, or 18 bytes.
    Bytes text(reinterpret_cast<const BYTE*>(server.c_str()), reinterpret_cast<const BYTE*>(server.c_str()) + 18);
    EXPECT_EQ(SetPrinterDataExW(printer_, u"DsSpooler", u"shortServerName", REG_SZ, text.data(), 18),
              static_cast<DWORD>(ERROR_SUCCESS));

    WCHAR read[130];
    DWORD type = 0;
    DWORD needed = 0;
    // Key and value are both asked for in another case than they were written in. The 260 is the
    // size of read in bytes, for 130 characters.
    EXPECT_EQ(GetPrinterDataExW(printer_, u"dsspooler", u"SHORTSERVERNAME", &type, reinterpret_cast<LPBYTE>(read),
                                260, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(needed, 18u);
    EXPECT_EQ(std::u16string(read), server);
    // Here the key exists and only the value is missing; the next call names a key that was never
    // written. Both give the same error, so a caller cannot tell the two apart.
    EXPECT_EQ(GetPrinterDataExW(printer_, u"DsSpooler", u"printerName", &type, reinterpret_cast<LPBYTE>(read), 260,
                                &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrinterDataExW(printer_, u"DsDriver", u"printerName", &type, reinterpret_cast<LPBYTE>(read), 260,
                                &needed),
              static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE,
                            u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Office Printer\\DsSpooler", 0,
                            KEY_READ, &key),
              ERROR_SUCCESS);
    RegCloseKey(key);

    // "PrinterDriverData" is the key that the plain printer-data calls use.
    BYTE value[4] = {9, 0, 0, 0};
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"AdminChange"), REG_DWORD, value, 4),
              static_cast<DWORD>(ERROR_SUCCESS));
    // The value was written without naming a key and is read back under the named one, so both
    // families of calls share the same storage.
    EXPECT_EQ(GetPrinterDataExW(printer_, u"PrinterDriverData", u"AdminChange", &type, reinterpret_cast<LPBYTE>(read),
                                4, &needed),
              static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(DeletePrinterDataExW(printer_, u"DsSpooler", u"shortServerName"), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(DeletePrinterDataExW(printer_, u"DsSpooler", u"shortServerName"), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A connection is known by its server and name joined with a backslash, so Copier on \\SRV-A opens
// as \\SRV-A\Copier, in any case of letters.
TEST_F(Spooler, ConnectionsAndDeletedPrinters) {
    machine::PrinterSetup connection;
    connection.name = u"Copier";
    connection.serverName = u"\\\\SRV-A";
    connection.driverName = kDriver;
    ASSERT_TRUE(machine::InstallPrinter(connection));
    HANDLE copier = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\srv-a\\COPIER"), &copier, nullptr));
    DWORD needed = 0;
    // Called only for the size; its failure is expected and not checked, as TwoCalls covers that
    // contract.
    GetPrinterW(copier, 2, nullptr, 0, &needed);
    Bytes buffer(needed);
    ASSERT_TRUE(GetPrinterW(copier, 2, buffer.data(), needed, &needed));
    PRINTER_INFO_2W info;
    std::memcpy(&info, buffer.data(), sizeof info);
    EXPECT_EQ(std::u16string(info.pPrinterName), u"\\\\SRV-A\\Copier");
    ASSERT_NE(info.pServerName, nullptr);
    EXPECT_EQ(std::u16string(info.pServerName), u"\\\\SRV-A");

    ASSERT_TRUE(machine::DeletePrinter(u"\\\\SRV-A\\Copier"));
    SetLastError(0xdeadbeef);
    // The printer was deleted while this handle was open. Its use is now refused as an invalid
    // handle, yet closing it must still succeed so that the caller can release it.
    EXPECT_FALSE(GetPrinterW(copier, 2, buffer.data(), needed, &needed));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(ClosePrinter(copier));
    EXPECT_FALSE(machine::DeletePrinter(u"\\\\SRV-A\\Copier"));
    HANDLE gone = nullptr;
    EXPECT_FALSE(OpenPrinterW(const_cast<LPWSTR>(u"\\\\SRV-A\\Copier"), &gone, nullptr));

    machine::PrinterSetup orphan;
    orphan.name = u"Orphan";
    orphan.driverName = u"No Such Driver";
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(machine::InstallPrinter(orphan));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNKNOWN_PRINTER_DRIVER));
    machine::PrinterSetup duplicate;
    // The fixture's printer with other letter case, which must count as the same name when
    // installing, just as it does when opening.
    duplicate.name = u"office PRINTER";
    duplicate.driverName = kDriver;
    EXPECT_FALSE(machine::InstallPrinter(duplicate));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINTER_ALREADY_EXISTS));
}

TEST_F(Spooler, AJobReportsItsOwnerAndDocument) {
    ASSERT_TRUE(machine::AddPrintJob(kPrinter, 12, u"alice", u"Budget.xls"));
    const Bytes bytes = TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) { return GetJobW(printer_, 12, 1, b, s, n); });
    JOB_INFO_1W job;
    std::memcpy(&job, bytes.data(), sizeof job);
    EXPECT_EQ(job.JobId, 12u);
    EXPECT_EQ(std::u16string(job.pPrinterName), kPrinter);
    EXPECT_EQ(std::u16string(job.pUserName), u"alice");
    EXPECT_EQ(std::u16string(job.pDocument), u"Budget.xls");

    // An unknown job is an invalid parameter at either supported level, while an unsupported level
    // gives 124 even for a job that exists.
    const struct {
        DWORD jobId;
        DWORD level;
        DWORD error;
    } refusals[] = {{13, 1, ERROR_INVALID_PARAMETER}, {13, 2, ERROR_INVALID_PARAMETER}, {12, 3, 124}, {12, 0, 124}};
    for (const auto& refusal : refusals) {
        DWORD needed = 0;
        EXPECT_FALSE(GetJobW(printer_, refusal.jobId, refusal.level, nullptr, 0, &needed));
        EXPECT_EQ(GetLastError(), refusal.error);
    }
    // A job needs an installed printer; an unknown name is refused and nothing is queued.
    EXPECT_FALSE(machine::AddPrintJob(u"No such printer", 1, u"a", u"b"));
}

// Level 2 adds the printer's processing fields and the job's device mode to what level 1 gives.
TEST_F(Spooler, AJobsFullRecordCarriesThePrintersFields) {
    ASSERT_TRUE(machine::AddPrintJob(kPrinter, 12, u"alice", u"Budget.xls"));
    const Bytes bytes = TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) { return GetJobW(printer_, 12, 2, b, s, n); });
    ASSERT_GE(bytes.size(), sizeof(JOB_INFO_2W));
    JOB_INFO_2W job;
    std::memcpy(&job, bytes.data(), sizeof job);
    EXPECT_EQ(job.JobId, 12u);
    // Each pointer is checked before its text is read, since the comparisons below would otherwise
    // follow a null or stray pointer.
    for (const WCHAR* text : {job.pPrinterName, job.pUserName, job.pDocument, job.pNotifyName, job.pDriverName}) {
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(Inside(bytes, text));
    }
    EXPECT_EQ(std::u16string(job.pPrinterName), kPrinter);
    EXPECT_EQ(std::u16string(job.pUserName), u"alice");
    EXPECT_EQ(std::u16string(job.pDocument), u"Budget.xls");
    // The name to notify was not given to AddPrintJob; it is the job's user.
    EXPECT_EQ(std::u16string(job.pNotifyName), u"alice");
    EXPECT_EQ(std::u16string(job.pDriverName), kDriver);
    EXPECT_EQ(job.pMachineName, nullptr);
    EXPECT_EQ(job.pSecurityDescriptor, nullptr);
    EXPECT_EQ(job.Priority, 1u);
    // The device mode may be absent, as the fixture's printer was set up without one. If present,
    // it must lie in the buffer and be aligned for direct use.
    if (job.pDevMode) {
        EXPECT_TRUE(Inside(bytes, job.pDevMode));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(job.pDevMode) % alignof(DEVMODEW), 0u);
    }
    // The level-1 record of the same job needs less room.
    DWORD levelOne = 0;
    EXPECT_FALSE(GetJobW(printer_, 12, 1, nullptr, 0, &levelOne));
    EXPECT_LT(levelOne, bytes.size());
}

// The printer's queue lists its jobs in the order they were started, from the place asked and as
// many as asked, each record as GetJobW gives it; another printer's jobs are not in it.
TEST_F(Spooler, TheQueueListsThePrintersJobsInOrder) {
    machine::PrinterSetup other;
    other.name = u"Other Printer";
    other.driverName = kDriver;
    ASSERT_TRUE(machine::InstallPrinter(other));
    // Job 31 is added before job 12, yet the rows below expect 12 first, so the listing does not
    // follow the order of these calls. Carol's job lies between them to show that another
    // printer's job takes up no position.
    ASSERT_TRUE(machine::AddPrintJob(kPrinter, 31, u"bob", u"Minutes.doc"));
    ASSERT_TRUE(machine::AddPrintJob(u"Other Printer", 20, u"carol", u"Elsewhere.txt"));
    ASSERT_TRUE(machine::AddPrintJob(kPrinter, 12, u"alice", u"Budget.xls"));
    // Positions count from 1 over the whole queue, not over the part returned: starting at index 1
    // yields job 31 with position 2. A start past the end is no error and gives zero jobs.
    const struct {
        DWORD first;
        DWORD count;
        std::vector<DWORD> ids;
        std::vector<DWORD> positions;
    } cases[] = {
        {0, 10, {12, 31}, {1, 2}},
        {1, 10, {31}, {2}},
        {0, 1, {12}, {1}},
        {2, 10, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.first << ", " << c.count << " asked");
        // Captured by reference in the lambda below, so after TwoCalls it holds what the last,
        // successful call reported.
        DWORD returned = 99;
        Bytes bytes;
        // With no jobs to return the first call already succeeds with a size of 0, so TwoCalls,
        // which expects it to fail, cannot be used.
        if (c.ids.empty()) {
            DWORD needed = 99;
            EXPECT_TRUE(EnumJobsW(printer_, c.first, c.count, 1, nullptr, 0, &needed, &returned));
            EXPECT_EQ(needed, 0u);
        } else {
            bytes = TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) {
                return EnumJobsW(printer_, c.first, c.count, 1, b, s, n, &returned);
            });
        }
        ASSERT_EQ(returned, c.ids.size());
        for (size_t i = 0; i < c.ids.size(); ++i) {
            JOB_INFO_1W job;
            // The fixed records stand next to each other at the front of the buffer, so job i
            // starts at i times the record size, and its strings lie elsewhere in the same buffer.
            std::memcpy(&job, bytes.data() + i * sizeof job, sizeof job);
            EXPECT_EQ(job.JobId, c.ids[i]);
            EXPECT_EQ(job.Position, c.positions[i]);
            ASSERT_NE(job.pDocument, nullptr);
            EXPECT_TRUE(Inside(bytes, job.pDocument));
            EXPECT_EQ(std::u16string(job.pPrinterName), kPrinter);
            EXPECT_EQ(job.pStatus, nullptr) << "a job being printed has no status text";
        }
    }
    const Bytes full = TwoCalls([&](LPBYTE b, DWORD s, LPDWORD n) {
        DWORD returned = 0;
        return EnumJobsW(printer_, 0, 10, 2, b, s, n, &returned);
    });
    ASSERT_GE(full.size(), 2 * sizeof(JOB_INFO_2W));
    JOB_INFO_2W second;
    // Skips one whole level 2 record to reach the second job, which is right only if the records
    // are packed without any string between them.
    std::memcpy(&second, full.data() + sizeof second, sizeof second);
    EXPECT_EQ(second.JobId, 31u);
    EXPECT_EQ(std::u16string(second.pUserName), u"bob");
    DWORD needed = 0, returned = 0;
    // The last error is cleared first, so the 124 that follows must come from this call and not
    // from an earlier refusal.
    SetLastError(0);
    EXPECT_FALSE(EnumJobsW(printer_, 0, 10, 3, nullptr, 0, &needed, &returned));
    EXPECT_EQ(GetLastError(), 124u);
}

}  // namespace
}  // namespace tavl
