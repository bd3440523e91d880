// Printing is read-only for every store of settings: the test page printed through the installed
// renderer, as the print host drives it, leaves every file of the machine root (printer data and
// registry hives, INI files, settings files, the job-control store) byte for byte as it was; only
// the job's own output may appear.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gr2k/document/print_job_fixture.h"
#include "test_page_drawing.h"

namespace tavl::gr::test {
namespace {

constexpr char16_t kBidiCacheIni[] = u"C:\\_tavl\\TV22J171.ini";
constexpr char16_t kInstallIni[] = u"C:\\WINDOWS\\system32\\TAVL.ini";

using FileBytes = std::map<std::string, std::string>;

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Every regular file under the root by its path relative to the root, with its bytes.
FileBytes RecordFiles(const std::string& root) {
    FileBytes files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        files[std::filesystem::relative(entry.path(), root).generic_string()] = ReadBytes(entry.path());
    }
    return files;
}

class PrintLeavesStores : public PrintJobTest {
protected:
    // Files that hold no settings: the job's own output (the job file, what the spooler keeps of
    // the job), the compiled model's cache file beside the model, which any library that needs the
    // model first may write, and the machine's lock files.
    bool IsNoStore(const std::string& relative) const {
        const std::string job = std::filesystem::relative(machine_.HostPath(kJobFile), machine_.Root()).generic_string();
        return relative == job || relative.find("/spool/PRINTERS/") != std::string::npos ||
               relative.ends_with(".TIB") || relative.starts_with("locks/");
    }
    // Prints the test page as the print host does, with the application's device mode made before,
    // and lists each stored file that appeared, vanished or changed meanwhile.
    std::string PrintAndCompare() {
        // The test page's settings, as the print host sets them: banded monochrome A5.
        DriverDevModeBlock devMode = DevModeWith({{174, 1}, {175, 1}, {15, 1}, {8, 11}});
        const FileBytes before = RecordFiles(machine_.Root());

        EXPECT_TRUE(host_.EnablePDEV(AsDevMode(devMode), printer_, setup::kSamplePrinterName));
        EXPECT_TRUE(host_.EnableSurface());
        EXPECT_TRUE(host_.StartDoc(printhost::kTestPageDocumentName, 1));
        const auto width = static_cast<LONG>(host_.GdiInfo().ulHorzRes);
        const auto height = static_cast<LONG>(host_.GdiInfo().ulVertRes);
        EXPECT_TRUE(host_.PrintPage([&](SURFOBJ* band, POINTL origin) {
            EXPECT_TRUE(printhost::DrawTestPageBand(band, origin, width, height));
        }));
        EXPECT_TRUE(host_.EndDoc());
        host_.Unload();
        EXPECT_EQ(DecodedJob().pages, 1u);

        const FileBytes after = RecordFiles(machine_.Root());
        std::string changes;
        for (const auto& [path, bytes] : after) {
            if (IsNoStore(path)) continue;
            const auto old = before.find(path);
            if (old == before.end()) {
                changes += "added " + path + "\n";
            } else if (old->second != bytes) {
                changes += "changed " + path + "\n";
            }
        }
        for (const auto& [path, bytes] : before) {
            if (!after.contains(path) && !IsNoStore(path)) changes += "removed " + path + "\n";
        }
        return changes;
    }
    std::string Key(const char16_t* ini, const char16_t* key) const {
        WCHAR value[64] = {};
        GetPrivateProfileStringW(setup::kSamplePrinterName, key, u"<absent>", value, 64, ini);
        const std::u16string text(value);
        return std::string(text.begin(), text.end());
    }
};

TEST_F(PrintLeavesStores, APrinterWithPendingInstallWork) {
    // An install that took identity values from the install INI leaves their export to the
    // job-control library to the next full context the user interface opens.
    ASSERT_TRUE(WritePrivateProfileStringW(setup::kSamplePrinterName, u"DrvInstSet", u"1", kInstallIni));
    EXPECT_EQ(PrintAndCompare(), "");
    EXPECT_EQ(Key(kInstallIni, u"DrvInstSet"), "1");
}

TEST_F(PrintLeavesStores, APrinterWithADeviceConfigurationInTheCacheFile) {
    // A device query whose result did not fit into printer data left it in the cache file; printer
    // data (whose "BidiFlag" the printer's install wrote) can be written again now.
    DWORD flag = 0;
    ASSERT_EQ(SetPrinterDataW(printer_, const_cast<LPWSTR>(u"BidiFlag"), REG_BINARY, reinterpret_cast<BYTE*>(&flag),
                              sizeof flag),
              static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(WritePrivateProfileStringW(setup::kSamplePrinterName, u"BidiFlag", u"1", kBidiCacheIni));
    ASSERT_TRUE(WritePrivateProfileStringW(setup::kSamplePrinterName, u"BidiFunc", u"3", kBidiCacheIni));
    EXPECT_EQ(PrintAndCompare(), "");
    EXPECT_EQ(Key(kBidiCacheIni, u"BidiFlag"), "1");
}

}  // namespace
}  // namespace tavl::gr::test
