// The preset refresh against a bundle: kept rows, new defaults added (never the first listed), a
// bundle whose list does not read, and the device mode kept by the compatibility check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context/printer_context_open.h"
#include "common/fixtures/library_variant_fixture.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/preset_install/preset_refresh.h"
#include "common/settings_files/preset_list.h"
#include "common/preset_install/bundle_fixture.h"
#include "common/system/printer_paths.h"

namespace tavl::test {
namespace {

// Refreshes a printer's preset list from a small bundle written to disk and checks which rows
// survive, which are added and when the user is asked. WriteBundle creates the bundle and the
// three default files it names; a test then fills the list, damages or replaces a file if it needs
// to, and calls RefreshPresetsFromBundle. A test that replaces one of the P files has to do so
// after WriteBundle, which writes all three. The last test leaves the bundle aside and calls the
// compatibility check directly.
class PresetRefreshTest : public BundleTest {
protected:
    // The bundle lists P1, P2 and P3 of the driver folder, each with its name.
    void WriteBundle() {
        const std::string lang = Ansi(language_);
        std::string text = "[" + lang + "]\r\nNumDeficonfiles=3\r\n";
        for (const char* name : {"P1", "P2", "P3"}) {
            // The digit of the name becomes the number in the key, so P2 gives the line
            // Deficonfiles2=P2.tsd.
            text += std::string("Deficonfiles") + name[1] + "=" + name + ".tsd\r\n";
            ASSERT_TRUE(WriteFile(driverFolder_ + WideFromUtf8(name) + u".tsd",
                                  "[" + lang + "]\r\nsetname=Default " + name + "\r\n"));
        }
        ASSERT_TRUE(WriteFile(bundle_, text));
    }
};

TEST_F(PresetRefreshTest, KeepsTheListAndAddsNewDefaultsButNeverTheFirst) {
    WriteBundle();
    // The rows cover three cases: a user's own preset, a default the bundle also lists, and a row
    // the bundle does not know.
    ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"mine.tst").c_str(), u"Mine", u"my comment"));
    ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"P2.tsr").c_str(), u"Default P2", u""));
    ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"gone.tsr").c_str(), u"Unlisted", u""));
    ASSERT_TRUE(RefreshPresetsFromBundle(bundle_.c_str(), context_, 1));
    // P1 is absent from the list as well, but it is the first default of the bundle and is
    // therefore not added. P3 is the one new row and goes to the end, so the existing rows keep
    // their positions.
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Mine", u"Default P2", u"Unlisted", u"Default P3"}));
    // Comments are stored by row number, so row 0 must still be Mine for its comment to fit.
    EXPECT_EQ(IniValue(SettingsIni(), PrinterSection(), u"PresetList0Comment"), u"my comment");
    EXPECT_TRUE(machine::RecordedMessageBoxes().empty());  // nothing dropped: no question
}

TEST_F(PresetRefreshTest, ABundleWhoseListDoesNotReadChangesNothing) {
    WriteBundle();
    ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"mine.tst").c_str(), u"Mine", u""));
    // One entry that climbs out of its folder fails the whole refresh, although entries 1 and 3
    // are still good. An empty entry within the count of three does the same.
    SetIniValue(bundle_, language_, u"Deficonfiles2", u"%windir%\\..\\evil.tsd");
    EXPECT_FALSE(RefreshPresetsFromBundle(bundle_.c_str(), context_, 0));
    SetIniValue(bundle_, language_, u"Deficonfiles2", u"");
    EXPECT_FALSE(RefreshPresetsFromBundle(bundle_.c_str(), context_, 0));
    SetIniValue(bundle_, language_, u"NumDeficonfiles", u"");
    EXPECT_FALSE(RefreshPresetsFromBundle(MachineFile(u"missing.tsb").c_str(), context_, 0));
    // P3 would be a new default here, so its absence shows that a failed refresh adds nothing, not
    // even the entries that read well.
    EXPECT_EQ(PresetNames(), (std::vector<std::u16string>{u"Mine"}));
}

TEST_F(PresetRefreshTest, OnlyTheInterfaceAsksBeforeDroppingADefaultPreset) {
    // The sample model with condition options: a default whose condition names none of them fails.
    ModelImageBlock image = CompileDescriptionText(ReadSourceFile("samples/TAVL5000.TPD") +
                                                   "*OpenUI *TPD_ConditionOption: PickOne\n"
                                                   "*TPD_ConditionOption IDS_GRAY_AUTO: \"\"\n"
                                                   "*DefaultTPD_ConditionOption: IDS_GRAY_AUTO\n"
                                                   "*CloseUI: *TPD_ConditionOption\n");
    ASSERT_NE(image, nullptr);
    // The context holds the extended image for this test only.
    struct ImageSwap {
        PrinterContext* context;
        ModelImage* kept;
        // Since swap is declared after image, it is destroyed first and puts the old pointer back
        // before the compiled block is freed. This also holds when an ASSERT leaves the test
        // early.
        ~ImageSwap() { context->modelImage = kept; }
    } swap{context_, context_->modelImage};
    context_->modelImage = image.get();
    WriteBundle();
    // Replaces the plain P2.tsd from WriteBundle with one whose condition the model does not
    // offer, so P2 becomes the default to drop.
    ASSERT_TRUE(WriteFile(driverFolder_ + u"P2.tsd", "[" + Ansi(language_) + "]\r\nsetname=Default P2\r\n"
                                                     "[condition]\r\nConditionOption0_0=NoSuchCondition\r\n"));
    for (const DriverLibrary library : {DriverLibrary::Interface, DriverLibrary::Application}) {
        SCOPED_TRACE(NameOf(library));
        const ScopedLibraryVariant build(VariantOf(library));
        // The first pass leaves its rows behind, so each library starts again from an empty list
        // with the same two presets.
        ClearPresetList(context_);
        ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"mine.tst").c_str(), u"Mine", u""));
        ASSERT_TRUE(AppendPresetEntry(context_, MachineFile(u"P2.tsr").c_str(), u"Default P2", u""));
        // Clearing first makes the box count below belong to this pass alone.
        machine::ClearMessageBoxes();
        machine::ScriptMessageBoxAnswers({IDCANCEL});
        const bool interface = library == DriverLibrary::Interface;
        // The interface's user cancels; the application drops without a question.
        EXPECT_EQ(RefreshPresetsFromBundle(bundle_.c_str(), context_, 1) != FALSE, !interface);
        EXPECT_EQ(machine::RecordedMessageBoxes().size(), interface ? 1u : 0u);
        // After the cancel both rows stay and P3 is not added either. In the application, P2 goes
        // and P3 comes in; P1, the first default, stays out in both.
        EXPECT_EQ(PresetNames(), interface ? (std::vector<std::u16string>{u"Mine", u"Default P2"})
                                           : (std::vector<std::u16string>{u"Mine", u"Default P3"}));
    }
    machine::ClearMessageBoxes();
}

TEST_F(PresetRefreshTest, TheCompatibilityCheckRestoresTheDeviceMode) {
    // A recognisable value in the current settings: it must still be there after the check has
    // dealt with another file.
    SetText(context_, 841, u"Current");
    ASSERT_TRUE(WriteFile(MachineFile(u"other.tst"), "[" + Ansi(PrinterSection()) + "]\r\n" + Header(1, 0, Language())));
    EXPECT_TRUE(IsPresetFileCompatible(MachineFile(u"other.tst").c_str(), context_));
    // A file that does not exist counts as compatible, so a TRUE result does not prove that the
    // file is there.
    EXPECT_TRUE(IsPresetFileCompatible(MachineFile(u"missing.tst").c_str(), context_));
    EXPECT_EQ(Text(context_, 841), u"Current");
}

}  // namespace
}  // namespace tavl::test
