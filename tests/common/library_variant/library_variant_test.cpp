// Each driver library's build of the common routines, side by side: the values a setting accepts,
// what opening a context does to the stores, and the device mode a context is built with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/capabilities/resolution_pairs.h"
#include "common/context/context_cache.h"
#include "common/cross_driver/cross_driver_block.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/dm_state_flags.h"
#include "common/devmode/item_value_check.h"
#include "common/devmode/user_quality.h"
#include "common/fixtures/library_variant_fixture.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/fixtures/sample_context_fixture.h"
#include "common/install/install_ini_keys.h"
#include "common/install/install_markers.h"
#include "common/model_tables/build_switches.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/resolution_table.h"
#include "common/rules/rules_items.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"
#include "common/settings/setting_lookup.h"
#include "common/settings/setting_text.h"
#include "common/settings_files/settings_file_header.h"
#include "common/settings_files/settings_file_mask.h"
#include "common/system/printer_identity.h"
#include "platform/spooler/winspool.h"
#include "platform/windows/message_box_control.h"
#include "support/printer_info.h"

namespace tavl::test {
namespace {

// Opens, fills and queries a printer context under the builds of the different driver libraries
// and checks which behaviour belongs to which. A test installs a build with ScopedLibraryVariant
// for the length of a pass, acts on the context and compares the result with the library's
// expected one. Where the work under test happens while a context is opened, Reopen has to come
// after the variant is installed. Reopen replaces the shared context_, so nothing taken from the
// earlier context may be kept across it.
class LibraryVariants : public SampleContext {
protected:
    // The context opened afresh (nothing parked) by the library whose build is installed.
    void Reopen() {
        ClosePrinterContext(context_);
        // The flush has to stand between the close and the open. A context still parked in the
        // cache could otherwise be handed back, and the opening work that the tests look at would
        // not run.
        FlushContextCache(1);
        context_ = OpenPrinterContext(printer_, printer_, nullptr, kAccessPropertySheets);
        ASSERT_NE(context_, nullptr);
    }
};

// Two of the user's print macros and two grey modes: neither list holds the values a job alone
// carries (print macro 160, colour mode 255).
constexpr char kJobValuesModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_UserPrintMacro: PickOne
*TPD_UserPrintMacro TDMPRINT_USER1: ""
*TPD_UserPrintMacro TDMPRINT_USER2: ""
*DefaultTPD_UserPrintMacro: TDMPRINT_USER1
*CloseUI: *TPD_UserPrintMacro
*OpenUI *TPD_IDC_USER_QUALITY_CHOICE_GLAYMODE: PickOne
*TPD_IDC_USER_QUALITY_CHOICE_GLAYMODE IDS_GRAY_AUTO: ""
*TPD_IDC_USER_QUALITY_CHOICE_GLAYMODE IDS_GRAY_K: ""
*DefaultTPD_IDC_USER_QUALITY_CHOICE_GLAYMODE: IDS_GRAY_AUTO
*CloseUI: *TPD_IDC_USER_QUALITY_CHOICE_GLAYMODE
)";

TEST(LibraryVariantValues, ValuesOnlyAJobCarriesAreAcceptedByTheLibrariesWithoutAUserInterface) {
    // The value checks need no printer: the context is compiled from the model text above.
    RulesContext rules;
    ASSERT_TRUE(rules.Compile(kJobValuesModel));
    PrinterContext* context = rules.Context();
    // The last three columns are the expected answers per library. Colour mode 255 is accepted
    // without a user interface while 254 is not, so the exception is for single values and not a
    // range. It also belongs to one setting: 160 passes as a print macro but not as a colour mode.
    const struct {
        uint16_t id;
        LONG_PTR value;
        int interface, renderer, application;
    } cases[] = {
        {kSettingColorMode, 255, kItemValueRefused, kItemValueAllowed, kItemValueAllowed},
        {kSettingUserPrintMacro, 160, kItemValueRefused, kItemValueAllowed, kItemValueAllowed},
        // The model's own values and their neighbours stay the model's business in every library.
        {kSettingColorMode, 16, kItemValueAllowed, kItemValueAllowed, kItemValueAllowed},
        {kSettingColorMode, 254, kItemValueRefused, kItemValueRefused, kItemValueRefused},
        {kSettingColorMode, 160, kItemValueRefused, kItemValueRefused, kItemValueRefused},
        {kSettingUserPrintMacro, 33, kItemValueAllowed, kItemValueAllowed, kItemValueAllowed},
        {kSettingUserPrintMacro, 161, kItemValueRefused, kItemValueRefused, kItemValueRefused},
        {kSettingUserPrintMacro, 255, kItemValueRefused, kItemValueRefused, kItemValueRefused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " = " + std::to_string(c.value));
        // Looked up once per case and reused for all libraries, so that only the installed build
        // differs between the checks.
        const ImageRecord item = FindActiveImageItem(context, c.id);
        ASSERT_TRUE(item);
        for (const DriverLibrary library : kLibraries) {
            const ScopedLibraryVariant build(VariantOf(library));
            // Picks the column of the current library; whatever is neither interface nor renderer
            // falls to the application's.
            const int expected = library == DriverLibrary::Interface ? c.interface
                                 : library == DriverLibrary::Renderer ? c.renderer
                                                                      : c.application;
            EXPECT_EQ(ValidateItemValueEx(FindSettingItem(context, c.id), c.id, c.value, context, item), expected)
                << NameOf(library);
        }
    }
}

TEST_F(LibraryVariants, OnlyTheInterfaceRunsPendingInstallWorkWhenItOpensAContext) {
    const WCHAR* iniPath = GetMachineInstallIniPath(context_);
    // Copied into strings of the test's own, because Reopen closes the context that these texts
    // were obtained from.
    const std::u16string section = GetPrinterName(context_);
    const std::u16string ini = iniPath;
    for (const DriverLibrary library : {DriverLibrary::Renderer, DriverLibrary::Application, DriverLibrary::Interface}) {
        SCOPED_TRACE(NameOf(library));
        // Set again in each pass and before the open, since an open under the interface's build
        // clears the mark.
        ASSERT_TRUE(MarkDrvInstSet(ini.c_str(), section.c_str(), 1));
        const ScopedLibraryVariant build(VariantOf(library));
        Reopen();
        // The comparison with FALSE turns the BOOL into a bool, so that any non-zero answer counts
        // as still marked.
        EXPECT_EQ(IsDrvInstSet(ini.c_str(), section.c_str()) != FALSE, library != DriverLibrary::Interface);
    }
}

TEST_F(LibraryVariants, TheRendererKeepsTheTemplatesPagesAndTheHelpFilesLanguage) {
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        Reopen();
        // The two checks of this test divide the libraries differently. The template's pages stay
        // only in the renderer, while the language below differs only in the interface, so the
        // application shares one behaviour with each of them.
        EXPECT_EQ(context_->pages == GetContextTemplate().pages, library == DriverLibrary::Renderer);
        // The settings' language says French; the printer's help file is the English one.
        SetItemValue(context_, kSettingLanguageId, 6);
        const std::u16string section = GetLanguageSection(context_);
        // The interface follows the language setting and must name a section other than us; the
        // libraries without a user interface stay with the help file's.
        EXPECT_EQ(section == u"us", library != DriverLibrary::Interface) << std::string(section.begin(), section.end());
    }
}

TEST_F(LibraryVariants, ADefaultDeviceModeOfALibraryWithoutAUserInterfaceCarriesNoCrossDriverTag) {
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        // Rebuilds the device mode in every pass, so a tag written under the interface's build
        // does not survive into the next check.
        BuildDefaultDevMode(context_);
        const CrossDriverBlock* block = GetCrossDriverBlock(context_->devMode);
        ASSERT_NE(block, nullptr);
        // Either field is enough to count as a tag, so an untagged block needs both the mark and
        // the version to be zero.
        const bool tagged = block->commonMark[0] != 0 || block->commonVersion != 0;
        // Even the interface writes the tag only while the common block is switched on, so the
        // expectation follows that switch.
        EXPECT_EQ(tagged, library == DriverLibrary::Interface && IsCommonBlockEnabled());
        // The model strings are written by every library.
        EXPECT_NE(block->iniFileName[0], 0);
    }
}

TEST_F(LibraryVariants, OnlyTheInterfaceResetsTheExtendedSettingsOfAnAdoptedDeviceMode) {
    // The printer's stored default device mode: its public and private parts (the extended section,
    // where the driver version lives, is not part of a stored device mode).
    const DriverDevModeBlock stored = CopyOfContextDevMode();
    // Done once, ahead of the loop: each Reopen below then adopts this same stored device mode.
    // The pointer leads into the local copy, which lives until the test ends.
    ASSERT_TRUE(test::ChangePrinterInfo(setup::kSamplePrinterName, [&](PRINTER_INFO_2W& info) {
        info.pDevMode = reinterpret_cast<DEVMODEW*>(stored->bytes);
    }));

    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        Reopen();
        // The interface refreshes the driver version from the model; the others leave the section
        // as the adoption left it.
        WCHAR version[16] = {};
        GetItemText(context_, FindSettingItem(context_, kSettingDriverVersion), version, 16);
        // 2.23 is the model's driver version. Finding it shows that the section was refreshed
        // after the adoption.
        EXPECT_EQ(std::u16string(version) == u"2.23", library == DriverLibrary::Interface);
    }
}

TEST_F(LibraryVariants, ARefusedSettingsFileShowsAMessageOnlyInTheInterface) {
    for (const DriverLibrary library : kLibraries) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        // Recorded boxes add up across calls, so they are cleared before each pass; the count
        // below then belongs to one library alone.
        machine::ClearMessageBoxes();
        // An answer is prepared in every pass, so that a box, if one is shown, is closed with OK.
        machine::ScriptMessageBoxAnswers({IDOK});
        // A preset file of another machine: its header names no version, machine or language.
        EXPECT_FALSE(ProcessSettingsFileHeader(u"C:\\other.tst", u"TAVLTstSection", kPartPreset | kPartRead, true,
                                               context_, "[TAVLTstSection]\r\n", nullptr, false));
        // The file is refused under all the libraries; only the message differs, one box in the
        // interface and none elsewhere.
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), library == DriverLibrary::Interface ? 1u : 0u);
    }
    // The records outlive the test, so the last pass's box is removed before another test counts
    // its own.
    machine::ClearMessageBoxes();
}

TEST_F(LibraryVariants, TheApplicationLoadsOnlyTheUserQualitiesOfTheList) {
    // Print macros 32 to 39 are the range tested at both ends, with 31 and 40 just outside it.
    // Value 160 selects a file in the interface but not in the application. With the first setting
    // at 0 even the in-range 33 selects nothing.
    const struct {
        LONG_PTR useUserMacro, printMacro;
        bool interface, application;  // a quality file is selected
    } cases[] = {
        {1, 32, true, true}, {1, 39, true, true}, {1, 160, true, false},
        {1, 40, false, false}, {1, 31, false, false}, {0, 33, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.useUserMacro) + " " + std::to_string(c.printMacro));
        SetItemValue(context_, kSettingUseUserMacro, c.useUserMacro);
        SetItemValue(context_, kSettingUserPrintMacro, c.printMacro);
        for (const DriverLibrary library : {DriverLibrary::Interface, DriverLibrary::Application}) {
            const ScopedLibraryVariant build(VariantOf(library));
            // Only the return value is checked; the path is not compared.
            WCHAR path[kPathChars] = {};
            EXPECT_EQ(GetUserQualityFilePath(context_, path, kPathChars),
                      library == DriverLibrary::Interface ? c.interface : c.application)
                << NameOf(library);
        }
    }
}

TEST_F(LibraryVariants, TheApplicationListsTheResolutionsByTheirTableIds) {
    // A null buffer asks for the count alone. Each resolution takes two numbers, so three
    // resolutions would need six elements.
    std::vector<int32_t> pairs(2 * static_cast<size_t>(GetDevCapsResolutions(context_, nullptr)));
    ASSERT_FALSE(pairs.empty());
    ASSERT_EQ(GetDevCapsResolutions(context_, pairs.data()) * 2, static_cast<int>(pairs.size()));

    // From here to the end of the test the application's build answers. The pairs above were read
    // before it was installed and serve as the reference.
    const ScopedLibraryVariant build(ApplicationLibraryVariant());
    const int count = GetDevCapsResolutions(context_, nullptr);
    ASSERT_EQ(static_cast<size_t>(count) * 2, pairs.size());  // every offered pair has a row
    // One element more than needed, preset to -1, so that an entry written past the count would
    // show in the last place.
    std::vector<int32_t> ids(static_cast<size_t>(count) + 1, -1);
    ASSERT_EQ(GetDevCapsResolutions(context_, ids.data()), count);
    EXPECT_EQ(ids.back(), -1);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        const ResolutionRow* row = FindResolutionById(static_cast<uint16_t>(ids[static_cast<size_t>(i)]));
        ASSERT_NE(row, nullptr);
        // Both lists are in the same order: id number i belongs to the pair at 2i and 2i + 1, so
        // the second id is compared with elements 2 and 3.
        EXPECT_EQ(row->xDpi, pairs[2 * static_cast<size_t>(i)]);
        EXPECT_EQ(row->yDpi, pairs[2 * static_cast<size_t>(i) + 1]);
    }
}

}  // namespace
}  // namespace tavl::test
