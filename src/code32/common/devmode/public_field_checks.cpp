// The check operation of each public DEVMODEW field and the walks over all 34 fields: a value
// stays when the model describes the field with a fitting item kind and the value fits it, and
// otherwise the field's default operation replaces it.
#include "common/devmode/public_field_defaults.h"

#include <cstdint>
#include <iterator>

#include "common/context/printer_context.h"
#include "common/devmode/devmode_defaults.h"
#include "common/devmode/devmode_layout.h"
#include "common/devmode/merge_steps.h"
#include "common/devmode/public_field_default_ops.h"
#include "common/model_tables/model_record.h"
#include "common/rules/rules_items.h"
#include "common/rules/rules_value_check.h"
#include "common/settings/setting_access.h"
#include "common/settings/setting_ids.h"

namespace tavl {
namespace {

using namespace image;

// Settings of the public fields the checks test by id (the field index is the id minus 1).
enum : uint16_t {
    kFieldSpecVersion = 2,
    kFieldDriverVersion = 3,
    kFieldSize = 4,
    kFieldDriverExtra = 5,
    kFieldFields = 6,
    kFieldOrientation = 7,
    kFieldPaperSize = 8,
    kFieldPaperLength = 9,
    kFieldPaperWidth = 10,
    kFieldScale = 11,
    kFieldCopies = 12,
    kFieldDefaultSource = 13,
    kFieldPrintQuality = 14,
    kFieldColor = 15,
    kFieldDuplex = 16,
    kFieldYResolution = 17,
    kFieldTTOption = 18,
    kFieldFormName = 20,
    kFieldICMMethod = 27,
    kFieldICMIntent = 28,
    kFieldMediaType = 29,
    kFieldDitherType = 30,
};

// Codes 119 to 255 lie in neither range, so CheckDmPaperSize replaces them with the default.
constexpr int16_t kLastStandardPaper = 118;
constexpr int16_t kFirstUserDefinedPaper = 256;  // DMPAPER_USER and the driver's own codes
// Sources 16 to 255 are refused in the same way by CheckDmDefaultSource.
constexpr int16_t kLastStandardSource = 15;
constexpr int16_t kFirstUserDefinedSource = 256;  // DMBIN_USER and the driver's own codes
// The codes are negative, so the first is the lowest: the accepted span runs from -4 up to -1.
constexpr int16_t kFirstDmResCode = -4;           // DMRES_HIGH .. DMRES_DRAFT
constexpr int16_t kLastDmResCode = -1;

// What a kept value does to the field's dmFields bit.
enum class KeptBit { Set, Keep };

// The public field's compiled item, as the checks see it.
struct FieldItem {
    // When this is false, kind is 0 and values is empty, and Is refuses whatever kind it is asked
    // for.
    bool described;
    uint16_t kind;
    ImageRecord values;

    bool Is(uint16_t wanted) const { return described && kind == wanted; }
    // An item without a value block accepts no number.
    bool InRange(LONG_PTR value) const { return values && IsValueInRange(values, value); }
};

FieldItem DescribeField(PrinterContext* context, uint16_t id) {
    // The look-up takes the field index, so orientation, id 7, is asked for as index 6.
    if (!FindImageItemForDevmodeField(context, id - 1)) return {false, 0, {}};
    return {true, GetImageItemType(context, id), GetImageItemValues(context, id)};
}

// Keeps the value (setting the field's bit when asked) or runs the field's default.
void KeepOrDefault(bool keep, DriverDevMode* devmode, PrinterContext* context, uint32_t bit, KeptBit kept,
                   PublicFieldStep defaultStep) {
    // The default step has full charge of the field and its bit, so nothing is set here after it
    // has run.
    if (!keep) return defaultStep(devmode, context);
    if (kept == KeptBit::Set) GetPublicDevMode(devmode)->dmFields |= bit;
}

// A list value must be positive; a number must lie in the item's range.
bool PositiveChoiceOrNumberInRange(const FieldItem& item, LONG_PTR value) {
    // The two kinds are judged differently: a list choice is not compared with the item's options,
    // and a number has to lie in the range but need not be positive.
    return (item.Is(kind::kPickOne) && value > 0) || (item.Is(kind::kNumeric) && item.InRange(value));
}

// Ids 2-6: the size and version fields stay only when the model describes them.
void CheckDescribed(DriverDevMode* devmode, PrinterContext* context, uint16_t id, PublicFieldStep defaultStep) {
    // No bit is passed, so keeping one of these fields leaves dmFields alone.
    KeepOrDefault(DescribeField(context, id).described, devmode, context, 0, KeptBit::Keep, defaultStep);
}

// Of a field the model describes as numeric, a positive length (width) stays and its bit follows
// whether the other dimension is positive too, and 0 stays with dmFields untouched; anything else
// is replaced by the default.
void CheckPaperDimension(DriverDevMode* devmode, PrinterContext* context, uint16_t id, SHORT value, SHORT other,
                         uint32_t bit, PublicFieldStep defaultStep) {
    // The kind is tested before the zero case, so even a 0 goes to the default when the model does
    // not describe the field as numeric.
    if (!DescribeField(context, id).Is(kind::kNumeric) || value < 0) return defaultStep(devmode, context);
    if (value == 0) return;
    DEVMODEW* dm = GetPublicDevMode(devmode);
    // A length of 2970 with a width of 0 keeps its value but loses its bit, since one dimension
    // alone does not give a size.
    if (other > 0) {
        dm->dmFields |= bit;
    } else {
        dm->dmFields &= ~bit;
    }
}

void CheckDmSpecVersion(DriverDevMode* devmode, PrinterContext* context) {
    CheckDescribed(devmode, context, kFieldSpecVersion, DefaultDmSpecVersion);
}
void CheckDmDriverVersion(DriverDevMode* devmode, PrinterContext* context) {
    CheckDescribed(devmode, context, kFieldDriverVersion, DefaultDmDriverVersion);
}
void CheckDmSize(DriverDevMode* devmode, PrinterContext* context) {
    CheckDescribed(devmode, context, kFieldSize, DefaultDmSize);
}
void CheckDmDriverExtra(DriverDevMode* devmode, PrinterContext* context) {
    CheckDescribed(devmode, context, kFieldDriverExtra, DefaultDmDriverExtra);
}
void CheckDmFields(DriverDevMode* devmode, PrinterContext* context) {
    // Row 6 runs ahead of the checks that set single bits, so a replaced dmFields does not wipe
    // out the bits they add.
    CheckDescribed(devmode, context, kFieldFields, DefaultDmFields);
}

void CheckDmOrientation(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmOrientation;
    // Other numbers are refused even though the item is a list, because only the two standard
    // orientations are accepted.
    KeepOrDefault(DescribeField(context, kFieldOrientation).Is(kind::kPickOne) &&
                      (value == DMORIENT_PORTRAIT || value == DMORIENT_LANDSCAPE),
                  devmode, context, DM_ORIENTATION, KeptBit::Set, DefaultDmOrientation);
}

void CheckDmPaperSize(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmPaperSize;
    // 118 and 256 stay, while 0, 200 and negative codes go to the default.
    const bool fits = (value >= 1 && value <= kLastStandardPaper) || value >= kFirstUserDefinedPaper;
    KeepOrDefault(DescribeField(context, kFieldPaperSize).Is(kind::kPickPage) && fits, devmode, context,
                  DM_PAPERSIZE, KeptBit::Set, DefaultDmPaperSize);
}

void CheckDmPaperLength(DriverDevMode* devmode, PrinterContext* context) {
    const DEVMODEW* dm = GetPublicDevMode(devmode);
    CheckPaperDimension(devmode, context, kFieldPaperLength, dm->dmPaperLength, dm->dmPaperWidth, DM_PAPERLENGTH,
                        DefaultDmPaperLength);
}

void CheckDmPaperWidth(DriverDevMode* devmode, PrinterContext* context) {
    const DEVMODEW* dm = GetPublicDevMode(devmode);
    // The length check has already run in the walk, so the other dimension seen here is the length
    // as repaired, whereas the length check saw the width still unchecked.
    CheckPaperDimension(devmode, context, kFieldPaperWidth, dm->dmPaperWidth, dm->dmPaperLength, DM_PAPERWIDTH,
                        DefaultDmPaperWidth);
}

void CheckDmScale(DriverDevMode* devmode, PrinterContext* context) {
    const FieldItem item = DescribeField(context, kFieldScale);
    // A kept scale leaves dmFields as the caller set it.
    KeepOrDefault(PositiveChoiceOrNumberInRange(item, GetPublicDevMode(devmode)->dmScale), devmode, context, 0,
                  KeptBit::Keep, DefaultDmScale);
}

void CheckDmCopies(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmCopies;
    const FieldItem item = DescribeField(context, kFieldCopies);
    // The extra test for a positive number matters when the item's range starts at 0 or below.
    KeepOrDefault(item.Is(kind::kNumeric) && item.InRange(value) && value > 0, devmode, context, DM_COPIES,
                  KeptBit::Set, DefaultDmCopies);
}

void CheckDmDefaultSource(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmDefaultSource;
    const bool fits = (value >= 1 && value <= kLastStandardSource) || value >= kFirstUserDefinedSource;
    // The kind has to be PickSlot; a source list of any other kind sends the field to its default.
    KeepOrDefault(DescribeField(context, kFieldDefaultSource).Is(kind::kPickSlot) && fits, devmode, context,
                  DM_DEFAULTSOURCE, KeptBit::Set, DefaultDmDefaultSource);
}

void CheckDmPrintQuality(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmPrintQuality;
    const FieldItem item = DescribeField(context, kFieldPrintQuality);
    const bool listOrNumber = item.Is(kind::kPickOne) || item.Is(kind::kNumeric);
    const bool resolutionCode = value >= kFirstDmResCode && value <= kLastDmResCode;
    // A resolution code passes without a range test: with a numeric range of 300 to 1200, -3 stays
    // but 200 is replaced.
    KeepOrDefault(PositiveChoiceOrNumberInRange(item, value) || (listOrNumber && resolutionCode), devmode, context,
                  DM_PRINTQUALITY, KeptBit::Set, DefaultDmPrintQuality);
}

void CheckDmColor(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmColor;
    // Any positive number stays; whether the model offers that colour choice is not tested here.
    KeepOrDefault(DescribeField(context, kFieldColor).Is(kind::kPickOne) && value > 0, devmode, context, DM_COLOR,
                  KeptBit::Set, DefaultDmColor);
}

void CheckDmDuplex(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmDuplex;
    const FieldItem item = DescribeField(context, kFieldDuplex);
    // A boolean item is accepted too, but the public values still start at 1, so 0 goes to the
    // default.
    KeepOrDefault((item.Is(kind::kPickOne) || item.Is(kind::kBoolean)) && value > 0, devmode, context, DM_DUPLEX,
                  KeptBit::Set, DefaultDmDuplex);
}

// A y resolution the model does not take follows dmPrintQuality, checked once more, or the
// ModelRecord's value when the model does not describe the print quality; dmFields stays.
void FallBackYResolution(DriverDevMode* devmode, PrinterContext* context) {
    if (!DescribeField(context, kFieldPrintQuality).described) return DefaultDmYResolution(devmode, context);
    // Checked before the copy so that a refused print quality is not carried over; this can set
    // DM_PRINTQUALITY, while DM_YRESOLUTION is not touched here.
    CheckDmPrintQuality(devmode, context);
    DEVMODEW* dm = GetPublicDevMode(devmode);
    // A print quality of 600 gives 600, and a resolution code such as -4 is copied as it is.
    dm->dmYResolution = dm->dmPrintQuality;
}

void CheckDmYResolution(DriverDevMode* devmode, PrinterContext* context) {
    const FieldItem item = DescribeField(context, kFieldYResolution);
    // The fallback is this check's own; the walk that sets defaults uses DefaultDmYResolution
    // directly.
    KeepOrDefault(PositiveChoiceOrNumberInRange(item, GetPublicDevMode(devmode)->dmYResolution), devmode, context,
                  DM_YRESOLUTION, KeptBit::Set, FallBackYResolution);
}

void CheckDmTTOption(DriverDevMode* devmode, PrinterContext* context) {
    const SHORT value = GetPublicDevMode(devmode)->dmTTOption;
    KeepOrDefault(DescribeField(context, kFieldTTOption).Is(kind::kPickOne) && value > 0, devmode, context,
                  DM_TTOPTION, KeptBit::Set, DefaultDmTTOption);
}

// Collation follows sorting: without a sort choice it is off; with one, a device mode that does
// not say yet takes it from the sort switch.
void CheckDmCollate(DriverDevMode* devmode, PrinterContext* context) {
    DEVMODEW* dm = GetPublicDevMode(devmode);
    // Depends on sorting being available and not on a compiled item for this field, unlike the
    // neighbouring checks.
    if (!IsSortAvailable(context)) {
        dm->dmCollate = DMCOLLATE_FALSE;
        dm->dmFields &= ~static_cast<DWORD>(DM_COLLATE);
        return;
    }
    // A caller that has set the bit keeps its dmCollate unchanged, whatever the sort switch says.
    if (dm->dmFields & DM_COLLATE) return;
    dm->dmCollate = GetItemValue(context, kSettingFuncSelectSort) != 0 ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    dm->dmFields |= DM_COLLATE;
}

void CheckDmFormName(DriverDevMode* devmode, PrinterContext* context) {
    // Only the first character is tested: any non-empty name stays, without being compared with
    // the known forms.
    KeepOrDefault(DescribeField(context, kFieldFormName).described && GetPublicDevMode(devmode)->dmFormName[0] != 0,
                  devmode, context, DM_FORMNAME, KeptBit::Set, DefaultDmFormName);
}

// Ids 27-30: any non-zero choice of a PickOne item stays.
void CheckNonZeroChoice(DriverDevMode* devmode, PrinterContext* context, uint16_t id, DWORD value, uint32_t bit,
                        KeptBit kept, PublicFieldStep defaultStep) {
    // These fields are unsigned, so the test is for non-zero where the signed fields ask for a
    // positive value.
    KeepOrDefault(DescribeField(context, id).Is(kind::kPickOne) && value != 0, devmode, context, bit, kept,
                  defaultStep);
}
void CheckDmICMMethod(DriverDevMode* devmode, PrinterContext* context) {
    CheckNonZeroChoice(devmode, context, kFieldICMMethod, GetPublicDevMode(devmode)->dmICMMethod, DM_ICMMETHOD,
                       KeptBit::Set, DefaultDmICMMethod);
}
void CheckDmICMIntent(DriverDevMode* devmode, PrinterContext* context) {
    CheckNonZeroChoice(devmode, context, kFieldICMIntent, GetPublicDevMode(devmode)->dmICMIntent, DM_ICMINTENT,
                       KeptBit::Set, DefaultDmICMIntent);
}
void CheckDmMediaType(DriverDevMode* devmode, PrinterContext* context) {
    // Passes no bit, so a kept media type does not announce itself in dmFields, unlike the other
    // three fields of this group.
    CheckNonZeroChoice(devmode, context, kFieldMediaType, GetPublicDevMode(devmode)->dmMediaType, 0, KeptBit::Keep,
                       DefaultDmMediaType);
}
void CheckDmDitherType(DriverDevMode* devmode, PrinterContext* context) {
    CheckNonZeroChoice(devmode, context, kFieldDitherType, GetPublicDevMode(devmode)->dmDitherType, DM_DITHERTYPE,
                       KeptBit::Set, DefaultDmDitherType);
}

// One row per public field, ids 1-34 in order.
struct PublicFieldRow {
    // Read only by the compile-time order check; the walks go by position.
    uint16_t id;
    PublicFieldStep check;
    PublicFieldStep setDefault;
};
// The order matters to the checks: paper length comes before width, and print quality before the y
// resolution that may fall back on it. NullStep marks a field that the walk passes over.
constexpr PublicFieldRow kPublicFieldRows[] = {
    {1, NullStep, NullStep},                                  // dmDeviceName
    {2, CheckDmSpecVersion, DefaultDmSpecVersion},            // dmSpecVersion
    {3, CheckDmDriverVersion, DefaultDmDriverVersion},        // dmDriverVersion
    {4, CheckDmSize, DefaultDmSize},                          // dmSize
    {5, CheckDmDriverExtra, DefaultDmDriverExtra},            // dmDriverExtra
    {6, CheckDmFields, DefaultDmFields},                      // dmFields
    {7, CheckDmOrientation, DefaultDmOrientation},            // dmOrientation
    {8, CheckDmPaperSize, DefaultDmPaperSize},                // dmPaperSize
    {9, CheckDmPaperLength, DefaultDmPaperLength},            // dmPaperLength
    {10, CheckDmPaperWidth, DefaultDmPaperWidth},             // dmPaperWidth
    {11, CheckDmScale, DefaultDmScale},                       // dmScale
    {12, CheckDmCopies, DefaultDmCopies},                     // dmCopies
    {13, CheckDmDefaultSource, DefaultDmDefaultSource},       // dmDefaultSource
    {14, CheckDmPrintQuality, DefaultDmPrintQuality},         // dmPrintQuality
    {15, CheckDmColor, DefaultDmColor},                       // dmColor
    {16, CheckDmDuplex, DefaultDmDuplex},                     // dmDuplex
    {17, CheckDmYResolution, DefaultDmYResolution},           // dmYResolution
    {18, CheckDmTTOption, DefaultDmTTOption},                 // dmTTOption
    {19, CheckDmCollate, DefaultDmCollate},                   // dmCollate
    {20, CheckDmFormName, DefaultDmFormName},                 // dmFormName
    {21, NullStep, DefaultDmLogPixels},                       // dmLogPixels
    {22, NullStep, DefaultDmBitsPerPel},                      // dmBitsPerPel
    {23, NullStep, DefaultDmPelsWidth},                       // dmPelsWidth
    {24, NullStep, DefaultDmPelsHeight},                      // dmPelsHeight
    {25, NullStep, DefaultDmDisplayFlags},                    // dmDisplayFlags
    {26, NullStep, DefaultDmDisplayFrequency},                // dmDisplayFrequency
    {27, CheckDmICMMethod, DefaultDmICMMethod},               // dmICMMethod
    {28, CheckDmICMIntent, DefaultDmICMIntent},               // dmICMIntent
    {29, CheckDmMediaType, DefaultDmMediaType},               // dmMediaType
    {30, CheckDmDitherType, DefaultDmDitherType},             // dmDitherType
    {31, NullStep, NullStep},                                 // dmICCManufacturer
    {32, NullStep, NullStep},                                 // dmICCModel
    {33, NullStep, DefaultDmPanningWidth},                    // dmPanningWidth
    {34, NullStep, DefaultDmPanningHeight},                   // dmPanningHeight
};
// Adding or dropping a row without adjusting this count stops the build.
static_assert(std::size(kPublicFieldRows) == 34);

constexpr bool RowsAreInFieldOrder() {
    for (size_t i = 0; i < std::size(kPublicFieldRows); ++i) {
        // Ids start at 1 and the index at 0, so row 0 must hold id 1 and row 33 id 34.
        if (kPublicFieldRows[i].id != i + 1) return false;
    }
    return true;
}
static_assert(RowsAreInFieldOrder());

// A type other than this one and the next makes PrepareDevModeFields set the defaults of the
// public fields instead of checking them.
constexpr int kPrepareValidate = 1;
constexpr int kPrepareFromDefaults = 2;

}  // namespace

void PrepareDevModeFields(DriverDevMode* devmode, int type, PrinterContext* context) {
    if (type == kPrepareFromDefaults) {
        // The compiled defaults go in first and the printer's default device mode is adopted after
        // them, so the reset cannot undo what was adopted.
        ResetItemsToCompiledDefaults(context);
        AdoptPrinterDefaultDevMode(context);
    }
    // Both of these types check the context's device mode; the devmode argument is used only by
    // the path below.
    if (type == kPrepareValidate || type == kPrepareFromDefaults) return ValidatePublicFields(type, context);
    SetPublicFieldDefaults(devmode, context);
}

// The type is ignored: the same checks run for either value.
void ValidatePublicFields(int, PrinterContext* context) {
    // Fetched here, after PrepareDevModeFields may have adopted the printer's default; without a
    // device mode there is nothing to check.
    DriverDevMode* devmode = GetContextDevMode(context);
    if (!devmode) return;
    // Each check repairs the field in place, so later rows work with the results of the earlier
    // ones.
    for (const PublicFieldRow& row : kPublicFieldRows) row.check(devmode, context);
}

void SetPublicFieldDefaults(DriverDevMode* devmode, PrinterContext* context) {
    if (!devmode) return;
    // Replaces values without testing the old ones; the device name and the two ICC fields have a
    // NullStep here and are passed over.
    for (const PublicFieldRow& row : kPublicFieldRows) row.setDefault(devmode, context);
}

}  // namespace tavl
