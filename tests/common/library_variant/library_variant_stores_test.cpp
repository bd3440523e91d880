// Each driver library's build of the routines that touch the stores and the device mode: the
// font table's earlier rows, the packed action word of a settings load, the names of a free size
// and of a quality, and the renderer's paper extents.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/devmode/devmode_layout.h"
#include "common/devmode/public_field_merge.h"
#include "common/fixtures/library_variant_fixture.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/paper/free_size_records.h"
#include "common/preset_install/install_lists.h"
#include "common/settings/font_list_handles.h"
#include "common/settings/free_size_slots.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings/unit_conversions.h"
#include "common/settings_files/quality_list.h"
#include "common/settings_store/font_list_store.h"
#include "common/settings_store/setting_persistence.h"
#include "common/system/printer_identity.h"
#include "common/system/printer_paths.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"

namespace tavl::test {
namespace {

// Runs the same store and device-mode routines under the builds of different driver libraries and
// checks where their results part. A test loops over libraries, installs a build with
// ScopedLibraryVariant for the rest of the pass, calls the routine on the fixture's context and
// compares what was left in printer data, the INI, the settings or a device mode. The expectation
// is mostly a comparison of two truth values, so it fails both when a library lacks an effect and
// when it wrongly has one. Passes share one context and printer, so several tests first put back
// state that an earlier pass may have changed.
constexpr size_t kFontRowBytes = 128;

// The helpers read printer data and the INI through the Win32 calls, so a check sees what was
// stored and not what the context holds in memory.
class LibraryVariantStores : public SampleContext {
protected:
    // The context's font substitution table as count rows named after their number.
    void SetFontTable(uint32_t count) {
        // The buffer is reached through a handle, and it is the handle, not the pointer, that goes
        // into the settings below.
        const uint32_t handle = AllocFontListBuffer(context_, count * kFontRowBytes);
        BYTE* rows = GetFontListBuffer(context_, handle);
        ASSERT_NE(rows, nullptr);
        for (uint32_t n = 0; n < count; ++n) {
            // A row holds two names, one at its start and one at byte 64. Row 2 therefore gets 'C'
            // at byte 256 and 'c' at byte 320.
            rows[n * kFontRowBytes] = static_cast<BYTE>('A' + n);
            rows[n * kFontRowBytes + kFontRowBytes / 2] = static_cast<BYTE>('a' + n);
        }
        // The table is described by two neighbouring settings, the row count and then the buffer's
        // handle, so both must change together. A failed ASSERT above returns from this helper
        // before either is touched.
        SetItemValue(context_, kSettingFontTableNum, count);
        SetItemValue(context_, kSettingFontTableNum + 1, handle);
    }
    bool HasPrinterData(const std::u16string& name) {
        BYTE data[128];
        DWORD type = 0;
        DWORD needed = 0;
        // A value longer than the 128-byte buffer gives ERROR_MORE_DATA and so counts as absent
        // here.
        return GetPrinterDataW(printer_, const_cast<LPWSTR>(name.c_str()), &type, data, sizeof data, &needed) ==
               ERROR_SUCCESS;
    }
    int16_t PrinterDataCount(const char16_t* name) {
        // Starts at -1 so that a value that cannot be read does not pass for a real count, not
        // even for zero.
        int16_t count = -1;
        DWORD type = 0;
        DWORD needed = 0;
        GetPrinterDataW(printer_, const_cast<LPWSTR>(name), &type, reinterpret_cast<BYTE*>(&count), sizeof count,
                        &needed);
        return count;
    }
    std::u16string IniKey(const char16_t* key) {
        WCHAR value[64] = {};
        // The printer's name is the section. The default text tells a missing key from a key that
        // is present but empty.
        GetPrivateProfileStringW(GetPrinterName(context_), key, u"<absent>", value, 64, GetSettingsIniPath(context_));
        return value;
    }
};

TEST_F(LibraryVariantStores, AShorterFontTableLeavesTheEarlierRowsOnlyInTheLibrariesWithoutAUserInterface) {
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        SetFontTable(5);
        // Saved before the variant is installed, so a pass starts from five stored rows whatever
        // the previous pass removed.
        ASSERT_TRUE(SaveFontSubstitutionTable(printer_, context_, 0));
        ASSERT_TRUE(HasPrinterData(u"TTFontTable5"));
        const ScopedLibraryVariant build(VariantOf(library));
        SetFontTable(3);
        EXPECT_TRUE(SaveFontSubstitutionTable(printer_, context_, 0));
        EXPECT_EQ(PrinterDataCount(u"LastFontTableNum"), 3);
        EXPECT_EQ(PrinterDataCount(u"FontTableNum"), 3);
        EXPECT_TRUE(HasPrinterData(u"TTFontTable3"));
        // Rows 4 and 5 lie beyond the new count of 3. The interface's build deletes them, while
        // the others leave them in printer data although both stored counts already say 3.
        const bool kept = library != DriverLibrary::Interface;
        for (const char16_t* name : {u"TTFontTable4", u"DevFontTable4", u"TTFontTable5", u"DevFontTable5"}) {
            EXPECT_EQ(HasPrinterData(name), kept) << std::string(name, name + 12);
        }
    }
}

TEST_F(LibraryVariantStores, OnlyTheRendererLoadsSettingsWithoutWritingThePackedActionWord) {
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        // A null value deletes the key. Without this, the word written in an earlier pass would
        // still be there when the renderer's turn comes and would look like its own.
        ASSERT_TRUE(WritePrivateProfileStringW(GetPrinterName(context_), u"tdmAction", nullptr,
                                               GetSettingsIniPath(context_)));
        const ScopedLibraryVariant build(VariantOf(library));
        // The field-name load of a document's start, which stores the action word in the INI.
        LoadAllSettings(printer_, context_, kAllCategories, kFieldNameMode);
        // Both sides are truth values: the key must be missing under the renderer and present
        // under any other library.
        EXPECT_EQ(IniKey(u"tdmAction") == u"<absent>", library == DriverLibrary::Renderer);
    }
}

TEST_F(LibraryVariantStores, TheRendererTakesTheModelsFontListsWithoutStoringThem) {
    // The count values stand for their lists: a list counts as stored once its count is in printer
    // data.
    const char16_t* counts[] = {u"FontTableNum", u"DeviceFontNum", u"OptionFontNum"};
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        // A printer whose printer data holds none of the lists yet.
        for (const char16_t* name : counts) DeletePrinterDataW(printer_, const_cast<LPWSTR>(name));
        const ScopedLibraryVariant build(VariantOf(library));
        // This load is also what writes: finding no lists in printer data, it takes the model's,
        // and the builds other than the renderer's store them as well.
        LoadFontLists(printer_, context_);
        for (const char16_t* name : counts) {
            EXPECT_EQ(HasPrinterData(name), library != DriverLibrary::Renderer) << std::string(name, name + 13);
        }
        // Every library prints with the model's lists.
        EXPECT_GT(GetItemValue(context_, kSettingFontTableNum), 0);
        EXPECT_GT(GetItemValue(context_, 10006), 0);
    }
}

TEST_F(LibraryVariantStores, TheRenderersFreeSizeRecordIsNamedByItsSettingAlone) {
    // Set once for all passes, since the record's names are derived from this one text under every
    // build.
    SetItemText(context_, FindSettingItem(context_, kSettingFreeSizeName), u"My size");
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        StoreFreeSizeRecord(context_, 0);
        // Record 0 is overwritten in each pass, so the checks read what the StoreFreeSizeRecord
        // call just above left there.
        const FreeSizeRecord& record = context_->workArea->freeSizes[0];
        EXPECT_STREQ(record.userName, "My size");
        const bool plain = library == DriverLibrary::Renderer;
        // Outside the renderer these two names only have to differ from the bare setting text;
        // their exact wording is not pinned, which is why it is printed on failure.
        EXPECT_EQ(std::string(record.displayName) == "My size", plain) << record.displayName;
        EXPECT_EQ(std::string(record.nameWithSize) == "My size", plain) << record.nameWithSize;
    }
}

TEST_F(LibraryVariantStores, OnlyTheInterfaceTakesAQualitysNameWhenItAppliesIt) {
    // A quality of the user's, saved from the current settings.
    const std::u16string ini = GetSettingsIniPath(context_);
    // Keeps the INI's directory with its last backslash and puts the quality file beside it:
    // C:\dir\x.ini gives C:\dir\mine.tsq.
    const std::u16string path = ini.substr(0, ini.rfind(u'\\') + 1) + u"mine.tsq";
    // The entry has to be in the list before the save, which addresses it by its index 0.
    ASSERT_TRUE(AppendQualityEntry(context_, path.c_str(), u"My quality"));
    ASSERT_TRUE(SaveQualityByIndex(context_, 0));
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        // The marker is put back in every pass, as applying the quality may have replaced it in
        // the one before.
        SetItemText(context_, FindSettingItem(context_, kSettingUserSetName), u"unchanged");
        const ScopedLibraryVariant build(VariantOf(library));
        ApplyQualityByIndex(context_, 0);
        WCHAR name[40] = {};
        GetItemText(context_, FindSettingItem(context_, kSettingUserSetName), name, 40);
        // Only the renderer must leave the marker. Under the other libraries, the application
        // included, the name has to change, but the test does not check to what.
        EXPECT_EQ(std::u16string(name) == u"unchanged", library == DriverLibrary::Renderer);
    }
}

TEST_F(LibraryVariantStores, TheRendererKeepsTheExtentsOfACustomSize) {
    // The in members fill the device mode being merged, the cur members the one it is merged into.
    // The remaining members are what the renderer must leave in the device mode and in the
    // free-size settings.
    struct Case {
        const char* what;
        uint32_t inFields;
        short inPaper, inLength, inWidth, inOrientation;
        short curPaper, curLength, curWidth;  // curPaper 0: no paper size announced
        short length, width;                  // dmPaperLength, dmPaperWidth the renderer keeps
        LONG_PTR freeLength, freeWidth;       // settings 341 and 340 in 0.1 mm; 0: untouched
    };
    // In the first case the current size is 2970 long and 2100 wide. Merging landscape leaves
    // those two numbers in the device mode but turns the free-size settings round, to a length of
    // 2100 and a width of 2970. Portrait leaves both unturned.
    const Case cases[] = {
        // An orientation alone over a size given by its extent: the extent as it lies on the sheet.
        {"landscape over an extent", DM_ORIENTATION, 0, 0, 0, DMORIENT_LANDSCAPE, 0, 2970, 2100, 2970, 2100, 2100, 2970},
        {"portrait over an extent", DM_ORIENTATION, 0, 0, 0, DMORIENT_PORTRAIT, 0, 2970, 2100, 2970, 2100, 2970, 2100},
        {"landscape over a custom code", DM_ORIENTATION, 0, 0, 0, DMORIENT_LANDSCAPE, kFirstUserPaperCode, 1500,
         1000, 1500, 1000, 1000, 1500},
        // A custom size code with its extent: taken as given.
        {"custom code with extent", DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH, kFirstUserPaperCode, 1234,
         987, DMORIENT_PORTRAIT, 0, 0, 0, 1234, 987, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const DriverLibrary library : {DriverLibrary::Interface, DriverLibrary::Renderer}) {
            SCOPED_TRACE(NameOf(library));
            const ScopedLibraryVariant build(VariantOf(library));
            // Both device modes are copied afresh, so a merge cannot colour the next library's
            // pass. The context's settings are shared and are reset separately below.
            DriverDevModeBlock current = CopyOfContextDevMode();
            DriverDevModeBlock input = CopyOfContextDevMode();
            DEVMODEW* cur = GetPublicDevMode(current.get());
            DEVMODEW* in = GetPublicDevMode(input.get());
            // The three paper bits are cleared first, then length and width are always announced
            // and the size code only when the case has one. Other fields keep the sample's bits.
            cur->dmFields = (cur->dmFields & ~(DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH)) |
                            (c.curPaper ? DM_PAPERSIZE : 0) | DM_PAPERLENGTH | DM_PAPERWIDTH;
            cur->dmPaperSize = c.curPaper;
            cur->dmPaperLength = c.curLength;
            cur->dmPaperWidth = c.curWidth;
            // Assigned rather than added to, so only the case's own fields are announced. The zero
            // sizes in the orientation cases are thus not offered as new extents.
            in->dmFields = c.inFields;
            in->dmPaperSize = c.inPaper;
            in->dmPaperLength = c.inLength;
            in->dmPaperWidth = c.inWidth;
            in->dmOrientation = c.inOrientation;
            // The value 1 is a marker that shows afterwards whether the merge wrote these
            // settings.
            SetItemValue(context_, kSettingPaperFreeSizeLength, 1);
            SetItemValue(context_, kSettingPaperFreeSizeWidth, 1);
            MergePublicFields(current.get(), input.get(), context_);
            if (library == DriverLibrary::Interface) {
                // For the interface only the untouched length setting is checked, and only in the
                // orientation cases. The continue keeps the renderer's expectations from being
                // applied to it.
                if (c.freeLength) {
                    EXPECT_EQ(GetItemValue(context_, kSettingPaperFreeSizeLength), 1);
                }
                continue;
            }
            EXPECT_EQ(cur->dmPaperLength, c.length);
            EXPECT_EQ(cur->dmPaperWidth, c.width);
            if (c.freeLength) {
                // The settings hold device units at 1200 per inch, so the expected tenths of a
                // millimetre are converted before comparing.
                EXPECT_EQ(GetItemValue(context_, kSettingPaperFreeSizeLength), DisplayToDeviceUnits(1, c.freeLength, 1200));
                EXPECT_EQ(GetItemValue(context_, kSettingPaperFreeSizeWidth), DisplayToDeviceUnits(1, c.freeWidth, 1200));
            }
        }
    }
}

}  // namespace
}  // namespace tavl::test
