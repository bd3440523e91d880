// Tests of the public-field checks and defaults over a small compiled model.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/devmode/devmode_layout.h"
#include "common/devmode/public_field_defaults.h"
#include "common/fixtures/rules/rules_fixture.h"
#include "common/model_tables/context_template.h"
#include "common/model_tables/model_record.h"

namespace tavl {
namespace {

using test::RulesContext;

// Describes orientation, paper, copies, source and print quality, none of the size and version fields.
constexpr char kPublicDefaultsModel[] = R"(*FileVersion: "1.00"
*OpenUI *TPD_RADIOLIST_1: PickOne
*TPD_RADIOLIST_1 IDC_PAPER_RADIO_PORTRAIT: ""
*TPD_RADIOLIST_1 IDC_PAPER_RADIO_LANDSCAPE: ""
*DefaultTPD_RADIOLIST_1: IDC_PAPER_RADIO_PORTRAIT
*CloseUI: *TPD_RADIOLIST_1
*OpenUI *TPD_IDC_PAPER_CHOICE_PAPERSIZE: PickPage
*TPD_IDC_PAPER_CHOICE_PAPERSIZE IDS_PAPERSIZE_A4: "A4"
*DefaultTPD_IDC_PAPER_CHOICE_PAPERSIZE: IDS_PAPERSIZE_A4
*CloseUI: *TPD_IDC_PAPER_CHOICE_PAPERSIZE
*OpenUI *TPD_IDC_PAPER_EDIT_COPIES: Numeric
*NumericValue: 0 "3 1 1 999"
*CloseUI: *TPD_IDC_PAPER_EDIT_COPIES
*OpenUI *TPD_IDC_SETUP_CHOICE_SOURCETRAY: PickSlot
*TPD_IDC_SETUP_CHOICE_SOURCETRAY: IDList { IDS_SOURCE_AUTO IDS_SOURCE_TRAY1 }
*DefaultTPD_IDC_SETUP_CHOICE_SOURCETRAY: IDS_SOURCE_AUTO
*CloseUI: *TPD_IDC_SETUP_CHOICE_SOURCETRAY
*OpenUI *TPD_PrintQuality: Numeric
*NumericValue: "4 600 150 2400"
*CloseUI: *TPD_PrintQuality
)";

// Gives each test a context whose model record can be changed freely. Compiling the description is
// left to the test, because some tests need the behaviour without one.
class PublicFields : public ::testing::Test {
protected:
    void SetUp() override {
        // A copy, so that tests can alter defaultYResolution or defaultFormName without touching
        // the template. The context has to point at the copy for such changes to take effect.
        model_ = *GetTemplateModelRecord();
        Context()->modelRecord = &model_;
    }
    void Compile() { ASSERT_TRUE(rules_.Compile(kPublicDefaultsModel)); }
    PrinterContext* Context() { return rules_.Context(); }
    DEVMODEW* Fields() { return GetPublicDevMode(Context()->devMode); }

    RulesContext rules_;
    ModelRecord model_{};
};

TEST_F(PublicFields, ZeroFilledPublicPartTakesTheModelValues) {
    Compile();
    // Zero is outside the described ranges of copies and print quality and is no valid orientation
    // or paper, so these fields have to be filled from the model.
    std::memset(Fields(), 0, sizeof(DEVMODEW));
    ValidatePublicFields(1, Context());
    const DEVMODEW* dm = Fields();
    EXPECT_EQ(dm->dmSpecVersion, 0x401);
    EXPECT_EQ(dm->dmDriverVersion, 0x400);
    EXPECT_EQ(dm->dmSize, 220);
    EXPECT_EQ(dm->dmDriverExtra, 1016);
    EXPECT_EQ(dm->dmOrientation, 1);
    // Code 9 is A4, the one paper the description offers, and it agrees with the form name checked
    // below.
    EXPECT_EQ(dm->dmPaperSize, 9);
    EXPECT_EQ(dm->dmPaperLength, 0);
    EXPECT_EQ(dm->dmCopies, 1);
    // 7 is DMBIN_AUTO, matching the description's default source, IDS_SOURCE_AUTO.
    EXPECT_EQ(dm->dmDefaultSource, 7);
    // The description gives 600 as the default within 150 to 2400; zero lies below that range, so
    // the default replaces it, and the vertical resolution gets 600 too.
    EXPECT_EQ(dm->dmPrintQuality, 600);
    EXPECT_EQ(dm->dmYResolution, 600);
    EXPECT_EQ(dm->dmScale, 100);
    EXPECT_EQ(dm->dmColor, 2);
    EXPECT_EQ(dm->dmDuplex, 1);
    EXPECT_EQ(dm->dmTTOption, 3);
    EXPECT_EQ(dm->dmCollate, 0);
    EXPECT_EQ(std::u16string(dm->dmFormName), u"A4");
    EXPECT_EQ(dm->dmICMMethod, 1u);
    EXPECT_EQ(dm->dmDitherType, 1u);
    EXPECT_EQ(dm->dmDeviceName[0], 0);
    // The model's mask, with the bits the checks and defaults add; no form name, no collation.
    EXPECT_EQ(dm->dmFields, 0x7F03u);
}

// Kept values are not simply those inside a numeric range. Sources 15 and 257 stay but 16 falls
// back to 7, and quality -3 stays although the described minimum is 150, while 4800 falls back to
// 600. Paper 256 stays but 119 falls back to 9.
TEST_F(PublicFields, EachCheckKeepsWhatTheModelOffers) {
    Compile();
    using Setter = void (*)(DEVMODEW*);
    using Getter = LONG_PTR (*)(const DEVMODEW*);
    // Each case changes the public part through set, then names the value that get must return and
    // whether its dmFields bit must remain. The lambdas capture nothing, so they convert to plain
    // function pointers, and the getters state LONG_PTR as return type to match Getter.
    const struct {
        const char* name;
        Setter set;
        Getter get;
        LONG_PTR after;
        DWORD bit;
        bool bitAfter;
    } cases[] = {
        {"user paper stays", [](DEVMODEW* d) { d->dmPaperSize = 256; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPaperSize; }, 256, DM_PAPERSIZE, true},
        {"paper 119", [](DEVMODEW* d) { d->dmPaperSize = 119; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPaperSize; }, 9, DM_PAPERSIZE, true},
        {"paper -1", [](DEVMODEW* d) { d->dmPaperSize = -1; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPaperSize; }, 9, DM_PAPERSIZE, true},
        {"source 15", [](DEVMODEW* d) { d->dmDefaultSource = 15; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmDefaultSource; }, 15, DM_DEFAULTSOURCE, true},
        {"source 257", [](DEVMODEW* d) { d->dmDefaultSource = 257; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmDefaultSource; }, 257, DM_DEFAULTSOURCE, true},
        {"source 16", [](DEVMODEW* d) { d->dmDefaultSource = 16; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmDefaultSource; }, 7, DM_DEFAULTSOURCE, true},
        {"quality DMRES_LOW", [](DEVMODEW* d) { d->dmPrintQuality = -3; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPrintQuality; }, -3, DM_PRINTQUALITY, true},
        {"quality out of range", [](DEVMODEW* d) { d->dmPrintQuality = 4800; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPrintQuality; }, 600, DM_PRINTQUALITY, true},
        {"copies out of range", [](DEVMODEW* d) { d->dmCopies = 1000; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmCopies; }, 1, DM_COPIES, true},
        {"orientation 3", [](DEVMODEW* d) { d->dmOrientation = 3; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmOrientation; }, 1, DM_ORIENTATION, true},
        {"length without a model item", [](DEVMODEW* d) { d->dmPaperLength = 2970; d->dmPaperWidth = 2100; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPaperLength; }, 0, DM_PAPERLENGTH, false},
        // dmFields itself is not described here, so every check starts again from the model's mask.
        {"zero length stays", [](DEVMODEW* d) { d->dmPaperLength = 0; d->dmFields |= DM_PAPERLENGTH; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmPaperLength; }, 0, DM_PAPERLENGTH, false},
        {"collation without a sort choice", [](DEVMODEW* d) { d->dmCollate = 1; d->dmFields |= DM_COLLATE; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmCollate; }, 0, DM_COLLATE, false},
        {"form name", [](DEVMODEW* d) { d->dmFields |= DM_FORMNAME; },
         [](const DEVMODEW* d) -> LONG_PTR { return d->dmFormName[0]; }, u'A', DM_FORMNAME, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(Fields(), 0, sizeof(DEVMODEW));
        // The first pass turns the zeroed fields into a valid set. The case then disturbs that
        // set, so the second pass shows the effect of the case's own change and not of the empty
        // start.
        ValidatePublicFields(1, Context());
        c.set(Fields());
        ValidatePublicFields(1, Context());
        EXPECT_EQ(c.get(Fields()), c.after);
        // The bit is checked apart from the value because the two can differ: the form name is
        // filled with A4 while its bit is cleared.
        EXPECT_EQ((Fields()->dmFields & c.bit) != 0, c.bitAfter);
    }
}

// No description is compiled here. Quality -3, which stays when print quality is described, is
// therefore replaced by the model's 600.
TEST_F(PublicFields, UndescribedPrintQualityIsReplacedAndYResolutionTakesTheModels) {
    // Different from both the quality of 600 and the 1200 set below, so the result shows that the
    // vertical resolution came from the model record.
    model_.defaultYResolution = 300;
    std::memset(Fields(), 0, sizeof(DEVMODEW));
    Fields()->dmPrintQuality = -3;
    Fields()->dmYResolution = 1200;
    ValidatePublicFields(1, Context());
    EXPECT_EQ(Fields()->dmPrintQuality, 600);
    EXPECT_EQ(Fields()->dmYResolution, 300);
}

TEST_F(PublicFields, DefaultsOverwriteEveryFieldButNameAndReservedOnes) {
    DriverDevMode* devmode = Context()->devMode;
    // A non-zero pattern marks the fields that are left alone: a two-byte character reads 0x5A5A
    // and a DWORD 0x5A5A5A5A. A zero fill could not tell an untouched field from one set to zero.
    std::memset(Fields(), 0x5A, sizeof(DEVMODEW));
    PrepareDevModeFields(devmode, 3, Context());
    const DEVMODEW* dm = Fields();
    EXPECT_EQ(dm->dmDeviceName[0], 0x5A5A);
    EXPECT_EQ(dm->dmReserved1, 0x5A5A5A5Au);
    // The comparison covers the low 16 bits. The three bits added are already in 0x7F03 and the
    // two removed are not, so the expected value is 0x7F03. The fill would leave 0x5A5A, which
    // includes the width and scale bits, so the old mask must have been replaced and not added to.
    EXPECT_EQ(dm->dmFields & 0xFFFF, (0x7F03u | DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES) & ~DWORD{DM_PAPERLENGTH | DM_PAPERWIDTH});
    EXPECT_EQ(dm->dmOrientation, 1);
    EXPECT_EQ(dm->dmPaperLength, 0);
    EXPECT_EQ(dm->dmCollate, 0);
    EXPECT_EQ(std::u16string(dm->dmFormName), u"A4");
    EXPECT_EQ(dm->dmLogPixels, 0);
    EXPECT_EQ(dm->dmPelsHeight, 0u);
    EXPECT_EQ(dm->dmMediaType, 1u);
    EXPECT_EQ(dm->dmPanningHeight, 0u);
    // A model without a default form name leaves the name alone.
    model_.defaultFormName = nullptr;
    // The first pass wrote A4 into the form name, so the pattern has to be put back before an
    // untouched name can be recognised.
    std::memset(Fields(), 0x5A, sizeof(DEVMODEW));
    SetPublicFieldDefaults(devmode, Context());
    EXPECT_EQ(Fields()->dmFormName[0], 0x5A5A);
}

}  // namespace
}  // namespace tavl
