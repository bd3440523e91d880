// The one case fold of the layer: Unicode's simple case pairs, as file, registry, INI and printer
// names compare them.
#include <gtest/gtest.h>

#include <string>

#include "platform/security/advapi32.h"
#include "platform/file_test_helpers.h"
#include "platform/base/kernel32.h"
#include "platform/machine/machine_control.h"
#include "platform/base/wide_string.h"
#include "platform/spooler/winspool.h"
#include "support/test_machine.h"

namespace tavl {
namespace {

struct NamePair {
    const char16_t* a;
    const char16_t* b;
};

// Names in two cases of Cyrillic, Greek, Polish, Czech and other scripts.
constexpr NamePair kSameNames[] = {
    {u"Принтер отдела", u"ПРИНТЕР ОТДЕЛА"},
    {u"Ελληνικός εκτυπωτής", u"ΕΛΛΗΝΙΚΌΣ ΕΚΤΥΠΩΤΉΣ"},  // final sigma too
    {u"Drukarka żółć", u"DRUKARKA ŻÓŁĆ"},
    {u"Tiskárna příliš žluťoučká", u"TISKÁRNA PŘÍLIŠ ŽLUŤOUČKÁ"},
    {u"Yazıcı", u"YAZICI"},
    {u"\u212A", u"k"},  // the Kelvin sign
    {u"stra\u00DFe", u"STRA\u1E9EE"},
    {u"\u0561\u0562", u"\u0531\u0532"},  // Armenian
};

constexpr NamePair kDifferentNames[] = {
    {u"stra\u00DFe", u"STRASSE"},  // no single-character pair
    {u"\u0130", u"i"},             // dotted capital I has no simple lower-case pair of one character here
    {u"Принтер", u"Принтep"},      // Latin look-alikes are other letters
};

TEST(CaseFold, SimplePairsOfEveryScript) {
    for (const NamePair& pair : kSameNames) {
        SCOPED_TRACE(Utf8FromWide(pair.a));
        EXPECT_TRUE(WideEqualsNoCase(pair.a, pair.b));
        EXPECT_EQ(WideCompareNoCase(pair.a, pair.b), 0);
    }
    for (const NamePair& pair : kDifferentNames) {
        SCOPED_TRACE(Utf8FromWide(pair.a));
        EXPECT_FALSE(WideEqualsNoCase(pair.a, pair.b));
    }
    EXPECT_EQ(WideFoldCase(u'ς'), u'Σ');
    EXPECT_EQ(WideFoldCase(u'σ'), u'Σ');
    EXPECT_EQ(WideFoldCase(u'я'), u'Я');
    EXPECT_EQ(WideFoldCase(u'Я'), u'Я');
    EXPECT_EQ(WideFoldCase(u'1'), u'1');
    EXPECT_EQ(WideFoldCase(0xD800), 0xD800);
}

TEST(CaseFold, EveryNamedThingMatchesInAnyCase) {
    test::TestMachine machine;
    for (const NamePair& pair : kSameNames) {
        SCOPED_TRACE(Utf8FromWide(pair.a));
        const std::u16string fileA = u"C:\\WINDOWS\\temp\\" + std::u16string(pair.a) + u".ini";
        const std::u16string fileB = u"C:\\WINDOWS\\temp\\" + std::u16string(pair.b) + u".ini";
        // A UTF-16 file keeps names the ANSI code page lacks.
        ASSERT_TRUE(machine.WriteHostFile(fileA, "\xFF\xFE"));
        ASSERT_TRUE(WritePrivateProfileStringW(pair.a, pair.a, u"1", fileA.c_str()));
        WCHAR value[8];
        EXPECT_EQ(GetPrivateProfileStringW(pair.b, pair.b, u"", value, 8, fileB.c_str()), 1u);

        HKEY created = nullptr;
        HKEY opened = nullptr;
        const std::u16string keyA = u"SOFTWARE\\" + std::u16string(pair.a);
        const std::u16string keyB = u"SOFTWARE\\" + std::u16string(pair.b);
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, keyA.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &created, nullptr),
                  ERROR_SUCCESS);
        const DWORD data = 7;
        EXPECT_EQ(RegSetValueExW(created, pair.a, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data), ERROR_SUCCESS);
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyB.c_str(), 0, KEY_READ, &opened), ERROR_SUCCESS);
        DWORD read = 0;
        DWORD size = sizeof read;
        EXPECT_EQ(RegQueryValueExW(opened, pair.b, nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size), ERROR_SUCCESS);
        EXPECT_EQ(read, data);
        RegCloseKey(opened);
        RegCloseKey(created);
    }
    // The files made above are found under their other spelling; one host file each.
    WIN32_FIND_DATAW found;
    test::ScopedHandle find(FindFirstFileW(u"C:\\WINDOWS\\temp\\ПРИНТЕР*.INI", &found), true);
    ASSERT_TRUE(find.Valid());
    EXPECT_EQ(std::u16string(found.cFileName), u"Принтер отдела.ini");
    EXPECT_FALSE(FindNextFileW(find.Get(), &found));
}

TEST(CaseFold, PrinterNamesMatchInAnyCase) {
    test::TestMachine machine;
    machine::DriverSetup driver;
    driver.name = u"Office Driver";
    driver.driverFile = u"tavlgr.dll";
    driver.dataFile = u"TAVL5000.TPD";
    driver.configFile = u"tavlui.dll";
    ASSERT_TRUE(machine::InstallDriver(driver));
    for (const NamePair& pair : kSameNames) {
        SCOPED_TRACE(Utf8FromWide(pair.a));
        machine::PrinterSetup printer;
        printer.name = pair.a;
        printer.driverName = driver.name;
        ASSERT_TRUE(machine::InstallPrinter(printer));
        HANDLE opened = nullptr;
        EXPECT_TRUE(OpenPrinterW(const_cast<LPWSTR>(pair.b), &opened, nullptr));
        if (opened) ClosePrinter(opened);
    }
}

}  // namespace
}  // namespace tavl
