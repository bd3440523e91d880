// The status items with records of their own as an application sets and reads them through the
// TAVLDrv calls, on the sample printer with its own print methods and stamp kinds, and a custom
// paper added to its paper sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/devmode/devmode_layout.h"
#include "exclude/status/record_layouts.h"
#include "platform/machine/machine_control.h"
#include "status_record_helpers.h"
#include "tavldrv_fixture.h"

namespace tavl::test {
namespace {

using exc::HeaderFooterRecord;
using exc::OutputPaperRecord;
using exc::PaperRecord;
using exc::PrintMethodRecord;
using exc::SettingsFileRecord;
using exc::VersionRecord;
using exc::WatermarkRecord;

constexpr int kErrorBadText = 11;

class RecordItems : public TavlDrvApi {
protected:
    void SetUp() override {
        TavlDrvApi::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ExtendModel();
        SetModelApiVersion(u"12");
    }
    // The sample model with the custom paper; the cache file is removed so the model is compiled
    // afresh.
    void ExtendModel() {
        const std::u16string model = DriverFolderFile(u"TAVL5000.TPD");
        std::string text = machine_.ReadHostFile(model);
        ASSERT_FALSE(text.empty());
        const size_t paperDefault = text.find(kPaperDefaultLine);
        ASSERT_NE(paperDefault, std::string::npos);
        text.insert(paperDefault, kCustomPaperOption);
        ASSERT_TRUE(machine_.WriteHostFile(model, text));
        DeleteFileW(DriverFolderFile(u"TAVL5000.TIB").c_str());
    }
    TAVLDrvHandle* Enable(uint32_t level = 12) { return EnableAt(level); }

    template <typename Record>
    int Set(TAVLDrvHandle* handle, uint32_t id, Record& record, uint32_t mode = 0) {
        return drv_.SetStatus(handle, id, &record, nullptr, mode);
    }
    template <typename Record>
    int Get(TAVLDrvHandle* handle, uint32_t id, Record& record, uint32_t version = 0) {
        return drv_.GetStatus(handle, id, &record, version);
    }
    int LastError(TAVLDrvHandle* handle) { return drv_.GetLastError(handle); }
    std::vector<uint8_t> CurrentDevMode(TAVLDrvHandle* handle) {
        std::vector<uint8_t> bytes(GetFullDevModeSize());
        EXPECT_EQ(drv_.GetDevmode(handle, 4, bytes.data()), static_cast<int>(bytes.size()));
        return bytes;
    }
};

// The track id is kept up to 20 characters (a longer one cut to its first 20); a set of any kind
// but the track id (the driver's versions are get only) answers success and changes nothing. The
// version get answers the driver and core versions.
TEST_F(RecordItems, TrackIdAndVersionTexts) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const struct {
        uint32_t kind;
        const char* text;
        const char* kept;  // the track id read back after the set
    } rows[] = {{256, "JOB-0123456789-ABCDE", "JOB-0123456789-ABCDE"},
                {256, "JOB-0123456789-ABCDEF", "JOB-0123456789-ABCDE"},
                {256, "", ""},
                {256, "JOB-1", "JOB-1"},
                {0, "JOB-2", "JOB-1"},
                {7, "JOB-3", "JOB-1"},
                {1, "JOB-4", "JOB-1"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + " " + row.text);
        TAVLDrvVersionRecord track{};
        track.version = 1;
        track.kind = row.kind;
        std::snprintf(track.secondText, sizeof track.secondText, "%s", row.text);
        EXPECT_EQ(drv_.SetStatus(handle, TAVLDRV_STATUS_VERSION, &track, nullptr, 0), 0);
        const std::string kept = row.kept;
        TAVLDrvVersionRecord read{};
        read.version = 1;
        read.kind = 256;
        ASSERT_EQ(drv_.GetStatus(handle, TAVLDRV_STATUS_VERSION, &read, 1), 300);
        EXPECT_EQ(std::string(read.secondText), kept);
    }

    auto read = MakeRecord<VersionRecord>(1);
    ASSERT_EQ(Get(handle, 50, read), 300);
    EXPECT_STREQ(read.secondText, "6.120a");
    EXPECT_STRNE(read.driverVersion, "");
    EXPECT_EQ(drv_.GetStatus(handle, 50, nullptr, 0), 300);
}

std::string Repeated(const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

// A track id longer than 20 bytes is cut before a whole character of the machine's code page: a
// Shift-JIS double-byte character that would cross byte 20 is left out whole, a half-width kana is
// one byte; on a Western machine every byte is a character.
TEST_F(RecordItems, TrackIdIsCutBeforeAWholeCharacter) {
    const std::string ascii19 = "JOB-0123456789-ABCD";
    const std::string hiragana = "\x82\xA0";  // a double-byte character of Shift-JIS
    const std::string kana = "\xB1";           // a half-width kana: one byte
    const struct {
        UINT codePage;
        std::string text;
        std::string kept;
    } rows[] = {
        {932, ascii19 + "EFGHIJ", ascii19 + "E"},
        {932, ascii19 + hiragana, ascii19},
        {932, ascii19.substr(0, 18) + hiragana, ascii19.substr(0, 18) + hiragana},
        {932, "J" + Repeated(hiragana, 10), "J" + Repeated(hiragana, 9)},
        {932, std::string(21, kana[0]), std::string(20, kana[0])},
        {932, ascii19 + kana + "X", ascii19 + kana},
        {1252, ascii19 + hiragana, ascii19 + hiragana.substr(0, 1)},
    };
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE("code page " + std::to_string(row.codePage) + ", " + std::to_string(row.text.size()) + " bytes");
        machine::SetAnsiCodePage(row.codePage);
        TAVLDrvVersionRecord track{};
        track.version = 1;
        track.kind = 256;
        std::snprintf(track.secondText, sizeof track.secondText, "%s", row.text.c_str());
        EXPECT_EQ(drv_.SetStatus(handle, TAVLDRV_STATUS_VERSION, &track, nullptr, 0), 0);
        TAVLDrvVersionRecord read{};
        read.version = 1;
        read.kind = 256;
        ASSERT_EQ(drv_.GetStatus(handle, TAVLDRV_STATUS_VERSION, &read, 1), 300);
        EXPECT_EQ(std::string(read.secondText), row.kept);
    }
    machine::SetAnsiCodePage(1252);
}

// A preset is selected by its number among the stored presets (two on the sample printer) with a
// version-2 record; its get reads the preset's name by number, and a number past the presets
// gives error 7.
TEST_F(RecordItems, PresetByNumber) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(drv_.GetCaps(handle, 85, nullptr), 2);
    const struct {
        uint32_t version;
        uint32_t number;
        int result;
    } rows[] = {{2, 2, 0}, {2, 1, 0}, {1, 2, -1}, {2, 0, -1}, {2, 3, -1}, {2, 0xFFFFFFFF, -1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number);
        auto record = MakeRecord<SettingsFileRecord>(row.version);
        record.presetNumber = row.number;
        EXPECT_EQ(Set(handle, 56, record), row.result);
        if (row.result < 0) {
            EXPECT_EQ(LastError(handle), kErrorNotAllowed);
        }
    }
    auto read = MakeRecord<SettingsFileRecord>(2);
    read.presetNumber = 1;
    ASSERT_EQ(Get(handle, 56, read), 824);
    EXPECT_EQ(read.version, 2u);
    EXPECT_STRNE(read.presetName, "");
    read.presetNumber = 3;
    EXPECT_EQ(Get(handle, 56, read), -1);
    EXPECT_EQ(LastError(handle), kErrorNotAllowed);
    read.presetNumber = 1;
    EXPECT_EQ(Get(handle, 56, read, 1), -1) << "a version-1 preset record holds no number";
    EXPECT_EQ(LastError(handle), kErrorNotAllowed);
}

// A custom paper is stored with width not above length, and the caller's record reads the same;
// sizes outside the model's custom range or of zero are refused.
TEST_F(RecordItems, CustomPaperIsOrdered) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<PaperRecord>(1);
    record.paper = 256;
    record.width = 2000;  // within the model's custom widths (90 to 216 mm), compared as given
    record.length = 1500;
    ASSERT_EQ(Set(handle, 7, record), 0) << LastError(handle);
    EXPECT_EQ(record.width, 1500);
    EXPECT_EQ(record.length, 2000);
    auto read = MakeRecord<PaperRecord>(1);
    ASSERT_EQ(Get(handle, 7, read, 1), 32);
    EXPECT_EQ(read.paper, 256u);
    EXPECT_EQ(read.width, 1500);
    EXPECT_EQ(read.length, 2000);

    const struct {
        int16_t width, length;
    } refused[] = {{0, 2000}, {1500, 0}, {2500, 3000}, {800, 2000}, {1500, 20000}};
    for (const auto& row : refused) {
        SCOPED_TRACE(row.width);
        auto bad = MakeRecord<PaperRecord>(1);
        bad.paper = 256;
        bad.width = row.width;
        bad.length = row.length;
        EXPECT_EQ(Set(handle, 7, bad), -1);
    }
    auto a4 = MakeRecord<PaperRecord>(1);
    a4.paper = 9;
    ASSERT_EQ(Set(handle, 7, a4), 0);
    ASSERT_EQ(Get(handle, 7, read, 1), 32);
    EXPECT_EQ(read.paper, 9u);
    EXPECT_EQ(drv_.GetStatus(handle, 7, &read, 3), -1);
    EXPECT_EQ(LastError(handle), kErrorVersion);
}

// The print method with its fields: methods the model offers with valid fields are set, read back
// from its store; other methods and bad fields are refused and leave the stored method as it was.
TEST_F(RecordItems, PrintMethodFields) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(machine_.WriteHostFile(u"C:\\forms\\letter.tpo", "overlay"));
    const struct {
        const char* what;
        uint32_t method;
        uint32_t mask;
        const char* userId;
        const char* merge;
        const char* overlay;
        int result;
    } rows[] = {
        {"normal with a user id", 0, 1, "user42", "", "", 0},
        {"user id with a hyphen", 0, 1, "user-42", "", "", -1},
        {"user id of nine characters", 0, 1, "abcdefghi", "", "", -1},
        {"merge file", 5, 1u << 5, "", "merge.dat", "", 0},
        {"merge file with a quote", 5, 1u << 5, "", "mer\"ge.dat", "", -1},
        {"overlay path", 7, 1u << 6, "", "", "C:\\forms\\letter.tpo", 0},
        {"overlay path of another kind", 7, 1u << 6, "", "", "C:\\forms\\letter.txt", -1},
        {"empty overlay path", 7, 1u << 6, "", "", "", -1},
        {"method 4", 4, 0, "", "", "", -1},
        {"method 6", 6, 0, "", "", "", -1},
        {"method 1, not offered", 1, 0, "", "", "", -1},
    };
    uint32_t stored = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto record = MakeRecord<PrintMethodRecord>(2);
        record.method = row.method;
        record.fieldMask = row.mask;
        CopyText(record.userId, row.userId);
        CopyText(record.mergeFileName, row.merge);
        CopyText(record.overlayPath, row.overlay);
        EXPECT_EQ(Set(handle, 10, record), row.result);
        if (row.result == 0) stored = row.method;
        if (row.result < 0) {
            EXPECT_EQ(LastError(handle), kErrorNotAllowed);
        }
        auto read = MakeRecord<PrintMethodRecord>(2);
        ASSERT_EQ(Get(handle, 10, read), 408);
        EXPECT_EQ(read.method, stored);
    }
    auto read = MakeRecord<PrintMethodRecord>(2);
    ASSERT_EQ(Get(handle, 10, read), 408);
    EXPECT_STREQ(read.overlayPath, "C:\\forms\\letter.tpo");
    EXPECT_STREQ(read.mergeFileName, "merge.dat");
    EXPECT_EQ(read.fieldMask & ((1u << 7) | (1u << 8)), 0u) << "no password is stored";
    EXPECT_STREQ(read.jobPasswordLong, "");
    EXPECT_STREQ(read.storedPasswordLong, "");

    // The overlay method needs the watermark off.
    uint32_t watermarkOn[8] = {1, 256, 0, 0, 0, 0, 0, 1};
    ASSERT_EQ(drv_.SetStatus(handle, 17, watermarkOn, nullptr, 0), 0);
    auto overlay = MakeRecord<PrintMethodRecord>(2);
    overlay.method = 7;
    EXPECT_EQ(Set(handle, 10, overlay), -1);
    uint32_t watermarkOff[8] = {1, 256, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(drv_.SetStatus(handle, 17, watermarkOff, nullptr, 0), 0);
    EXPECT_EQ(Set(handle, 10, overlay), 0) << "the stored overlay path is taken";
}

// Preparing an overlay path that names no file yet creates no file and no folder, and a version-1
// record of the method is read in its own size.
TEST_F(RecordItems, OverlayPathCreatesNothing) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<PrintMethodRecord>(1);
    record.method = 7;
    record.fieldMask = 1u << 6;
    CopyText(record.overlayPath, "C:\\newfolder\\form.tpo");
    EXPECT_EQ(Set(handle, 10, record), 0) << LastError(handle);
    EXPECT_EQ(GetFileAttributesW(u"C:\\newfolder"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetFileAttributesW(u"C:\\newfolder\\form.tpo"), INVALID_FILE_ATTRIBUTES);

    std::vector<uint8_t> shortRecord(392, 0);
    const uint32_t head[3] = {1, 0, 1};
    std::memcpy(shortRecord.data(), head, sizeof head);
    std::memcpy(shortRecord.data() + 12, "abc", 3);
    EXPECT_EQ(drv_.SetStatus(handle, 10, shortRecord.data(), nullptr, 0), 0);
    EXPECT_EQ(drv_.GetStatus(handle, 10, shortRecord.data(), 1), 392);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shortRecord.data() + 12)), "abc");
}

// Header and footer: only flag bits 0 to 2 count (the caller's flags are masked in place); a part
// whose position the model does not offer is refused; a version-1 record needs level 8.
TEST_F(RecordItems, HeaderFooterFlags) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<HeaderFooterRecord>(2);
    record.flags = 0xF8;
    ASSERT_EQ(Set(handle, 47, record), 0) << LastError(handle);
    EXPECT_EQ(record.flags, 0u);
    auto date = MakeRecord<HeaderFooterRecord>(2);
    date.flags = 1;
    CopyText(date.fontName, "Arial");
    EXPECT_EQ(Set(handle, 47, date), -1);
    EXPECT_EQ(LastError(handle), kErrorNotAllowed);
    auto read = MakeRecord<HeaderFooterRecord>(2);
    ASSERT_EQ(Get(handle, 47, read), 108);
    EXPECT_EQ(read.flags, 0u);
    ASSERT_EQ(Get(handle, 47, read, 1), 104);
    EXPECT_EQ(read.version, 1u);
}

// The output paper: a paper of the model is read back with its size from the model's paper table;
// the print custom size needs a version-2 record.
TEST_F(RecordItems, OutputPaperVersions) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    auto record = MakeRecord<OutputPaperRecord>(3);
    record.paper = 11;  // A5
    record.orientation = 1;  // taken for the print custom size only
    ASSERT_EQ(Set(handle, 8, record), 0) << LastError(handle);
    auto read = MakeRecord<OutputPaperRecord>(3);
    ASSERT_EQ(Get(handle, 8, read), 32);
    EXPECT_EQ(read.paper, 11u);
    EXPECT_EQ(read.width, 1480u);
    EXPECT_EQ(read.length, 2100u);
    read = MakeRecord<OutputPaperRecord>(1);
    ASSERT_EQ(Get(handle, 8, read, 1), 32);
    EXPECT_EQ(read.paper, 11u);
    EXPECT_EQ(read.width, 0u) << "version 1 carries the paper only";
    auto custom = MakeRecord<OutputPaperRecord>(1);
    custom.paper = 448;
    EXPECT_EQ(Set(handle, 8, custom), -1);
}

// A header and footer record printing its own text at the bottom right, and a text watermark record.
HeaderFooterRecord HeaderTextRecord(const std::string& text) {
    auto record = MakeRecord<HeaderFooterRecord>(2);
    record.flags = 4;
    record.textPosition = 4;  // bottom right
    record.textForm = 2;      // the record's own text
    record.fontSize = 10;
    CopyText(record.fontName, "Arial");
    CopyText(record.text, text);
    return record;
}
WatermarkRecord WatermarkTextRecord(const std::string& text) {
    auto record = MakeRecord<WatermarkRecord>(3);
    record.kind = 1;
    record.size = 48;
    record.density = 50;
    record.color = 1;
    CopyText(record.fontName, "Arial");
    CopyText(record.text, text);
    return record;
}

// The API's watermark is stored as watermark 256 and leaves the device mode's own watermark as it
// was; only item 17 with number 256 selects it.
TEST_F(RecordItems, WatermarkIsStoredApart) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const std::vector<uint8_t> before = CurrentDevMode(handle);
    auto record = WatermarkTextRecord("DRAFT");
    ASSERT_EQ(Set(handle, 16, record), 0) << LastError(handle);
    EXPECT_EQ(CurrentDevMode(handle), before) << "the current watermark is left as it was";

    auto read = MakeRecord<WatermarkRecord>(3);
    ASSERT_EQ(Get(handle, 16, read), 420);
    EXPECT_EQ(read.kind, 1u);
    EXPECT_EQ(read.size, 48u);
    EXPECT_EQ(read.color, 1u);
    EXPECT_STREQ(read.text, "DRAFT");
    EXPECT_STREQ(read.fontName, "Arial");

    uint32_t select[8] = {1, 256, 0, 0, 0, 0, 0, 1};
    ASSERT_EQ(drv_.SetStatus(handle, 17, select, nullptr, 0), 0);
    uint32_t number[8] = {};
    ASSERT_EQ(drv_.GetStatus(handle, 17, number, 0), 32);
    EXPECT_EQ(number[1], 256u);
}

// Watermark refusals: a text with a quote or a line break, a font that is not installed (error 8),
// an image kind without a usable file (error 10), sizes and kinds out of range; each leaves the
// device mode as it was.
TEST_F(RecordItems, WatermarkRefusals) {
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    const struct {
        const char* what;
        uint32_t kind;
        const char* text;
        const char* font;
        uint32_t size;
        int error;
    } rows[] = {
        {"quote in the text", 1, "SAY \"HI\"", "Arial", 48, kErrorNotAllowed},
        {"line break in the text", 1, "A\r\nB", "Arial", 48, kErrorNotAllowed},
        {"empty text", 1, "", "Arial", 48, kErrorNotAllowed},
        {"font not installed", 1, "DRAFT", "No Such Face", 48, kErrorFont},
        {"size 5", 1, "DRAFT", "Arial", 5, kErrorNotAllowed},
        {"image without a file", 2, "", "", 100, kErrorFile},
        {"kind 4", 4, "DRAFT", "Arial", 48, kErrorNotAllowed},
        {"pattern below level 3 of the model's functions", 128, "", "", 48, kErrorNotAllowed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto record = MakeRecord<WatermarkRecord>(3);
        record.kind = row.kind;
        record.size = row.size;
        CopyText(record.text, row.text);
        CopyText(record.fontName, row.font);
        const std::vector<uint8_t> before = CurrentDevMode(handle);
        EXPECT_EQ(Set(handle, 16, record), -1);
        EXPECT_EQ(LastError(handle), row.error);
        EXPECT_EQ(CurrentDevMode(handle), before);
    }
}

constexpr uint32_t kHeaderFooterItem = 47, kWatermarkItem = 16;

// The answer of a set of item 47's own text or item 16's text after "OLD" was set, and the text the
// item then reads back.
struct ItemTextSet {
    int answer = -2;
    std::string kept;
};
template <typename Record>
ItemTextSet SetRecordText(const DrvApi& drv, TAVLDrvHandle* handle, uint32_t item, Record (*make)(const std::string&),
                          const std::string& text, uint32_t version, int size) {
    ItemTextSet set;
    Record before = make("OLD");
    EXPECT_EQ(drv.SetStatus(handle, item, &before, nullptr, 0), 0) << drv.GetLastError(handle);
    Record record = make(text);
    set.answer = drv.SetStatus(handle, item, &record, nullptr, 0);
    auto read = MakeRecord<Record>(version);
    EXPECT_EQ(drv.GetStatus(handle, item, &read, 0), size);
    set.kept = read.text;
    return set;
}
ItemTextSet SetItemText(const DrvApi& drv, TAVLDrvHandle* handle, uint32_t item, const std::string& text) {
    return item == kHeaderFooterItem ? SetRecordText(drv, handle, item, HeaderTextRecord, text, 2, 108)
                                     : SetRecordText(drv, handle, item, WatermarkTextRecord, text, 3, 420);
}

// The texts a job carries go out in Shift-JIS on every machine, in a quoted value of a PJL line: a
// header and footer text or a watermark text with a character Shift-JIS lacks (the accented letters
// of a Latin code page), or with bytes that are no text of the machine's code page, is refused with
// error 11; one with a double quote or a control character, which would end the value or its line,
// with error 7 as every other refused value; either way the text set before is kept. One Shift-JIS
// holds is taken, on a Latin and on a Japanese machine.
TEST_F(RecordItems, TextsThePrinterCannotTakeAreRefused) {
    constexpr uint32_t kHeaderFooter = kHeaderFooterItem, kWatermark = kWatermarkItem;
    constexpr int kTaken = 0;
    const struct {
        const char* what;
        UINT codePage;
        uint32_t item;
        const char* text;  // in the machine's code page
        int error;         // kTaken: the set answers 0 and keeps the text
    } rows[] = {
        {"accented header text, Latin", 1252, kHeaderFooter, "Caf\xE9 M\xFCller", kErrorBadText},
        {"accented watermark text, Latin", 1252, kWatermark, "Brouillon \xE0 d\xE9truire", kErrorBadText},
        {"Shift-JIS bytes read as Latin", 1252, kHeaderFooter, "\x8E\xD0\x8A\x4F\x94\xE9", kErrorBadText},
        {"Latin signs in the header text, Latin", 1252, kHeaderFooter, "Kap. \xA7 3", kTaken},
        {"Latin signs in the watermark text, Latin", 1252, kWatermark, "Entwurf \xA7 3", kTaken},
        {"Japanese header text, Japanese", 932, kHeaderFooter, "\x90\xBF\x8B\x81\x8F\x91", kTaken},
        {"Japanese watermark text, Japanese", 932, kWatermark, "\x8E\xD0\x8A\x4F\x94\xE9", kTaken},
        // A double quote would end the job's quoted value, a control character its line.
        {"double quote in the header text, Latin", 1252, kHeaderFooter, "say \"hi\"", kErrorNotAllowed},
        {"double quote in the watermark text, Latin", 1252, kWatermark, "say \"hi\"", kErrorNotAllowed},
        {"line break in the header text, Latin", 1252, kHeaderFooter, "Line one\r\nLine two", kErrorNotAllowed},
        {"line feed in the header text, Japanese", 932, kHeaderFooter, "\x90\xBF\x8B\x81\n\x8F\x91", kErrorNotAllowed},
        {"empty header text, Latin", 1252, kHeaderFooter, "", kErrorNotAllowed},
        {"tab in the header text, Latin", 1252, kHeaderFooter, "Draft\t2", kErrorNotAllowed},
        {"delete in the header text, Latin", 1252, kHeaderFooter, "Draft\x7F", kErrorNotAllowed},
        // The bytes the Latin page leaves undefined read as C1 control characters.
        {"undefined Latin byte in the watermark text, Latin", 1252, kWatermark, "Draft\x81" "2", kErrorNotAllowed},
        {"double quote in the header text, Japanese", 932, kHeaderFooter, "\x90\xBF\"\x8B\x81\"", kErrorNotAllowed},
        // Bytes that are no Shift-JIS text: a lead byte at the end, or before a byte that cannot
        // trail (a blank, or a double quote or line feed hidden behind it).
        {"lone lead byte at the end of the header text, Japanese", 932, kHeaderFooter, "AB\x82", kErrorBadText},
        {"lone lead byte at the end of the watermark text, Japanese", 932, kWatermark, "AB\x82", kErrorBadText},
        {"broken pair in the header text, Japanese", 932, kHeaderFooter, "A\x82\x20" "B", kErrorBadText},
        {"broken pair in the watermark text, Japanese", 932, kWatermark, "A\x82\x20" "B", kErrorBadText},
        {"quote behind a lead byte in the header text, Japanese", 932, kHeaderFooter, "A\x82\"B", kErrorBadText},
        {"line feed behind a lead byte in the watermark text, Japanese", 932, kWatermark, "A\x82\nB", kErrorBadText},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        machine::SetAnsiCodePage(row.codePage);
        TAVLDrvHandle* handle = Enable();
        ASSERT_NE(handle, nullptr);
        const ItemTextSet set = SetItemText(drv_, handle, row.item, row.text);
        EXPECT_EQ(set.answer, row.error == kTaken ? 0 : -1);
        if (row.error == kTaken) {
            EXPECT_EQ(set.kept, row.text);
        } else {
            EXPECT_EQ(LastError(handle), row.error);
            EXPECT_EQ(set.kept, "OLD") << "the text set before is kept";
        }
    }
    machine::SetAnsiCodePage(1252);
}

// Shift-JIS text as the characters code page 932 reads.
std::u16string Characters932(const std::string& text) {
    std::u16string wide(text.size(), u'\0');
    const int units = MultiByteToWideChar(932, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                                          static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(std::max(units, 0)));
    return wide;
}

// On a Japanese machine code page 932 reads 0x80 as the control character U+0080 and 0xA0, 0xFD,
// 0xFE and 0xFF as private-use characters; the printer's Shift-JIS prints none of them. A header
// and footer text or a watermark text holding one is refused as a text with any other control
// character (error 7) or with a character the printer lacks (error 11), and nothing of it is stored:
// the item reads back the text set before and the printer's settings INI holds none of it. The
// texts the printer prints are taken and kept: double-byte characters whose trail byte is 0x5C,
// half-width katakana (0xA1-0xDF), the code page's NEC and IBM extensions and its user-defined area.
TEST_F(RecordItems, BytesThatPrintAsNothingAreRefusedOnAJapaneseMachine) {
    constexpr int kTaken = 0;
    const struct {
        const char* what;
        const char* text;  // Shift-JIS
        int error;         // kTaken: the set answers 0 and keeps the text
    } rows[] = {
        {"0x80, a control character", "A\x80" "B", kErrorNotAllowed},
        {"0xA0, a private-use character", "A\xA0" "B", kErrorBadText},
        {"0xFD, a private-use character", "A\xFD" "B", kErrorBadText},
        {"0xFE, a private-use character", "A\xFE" "B", kErrorBadText},
        {"0xFF, a private-use character", "A\xFF" "B", kErrorBadText},
        {"0x80 after a double-byte character", "\x95\x5C\x80", kErrorNotAllowed},
        {"0xFD after half-width katakana", "\xB1\xB2\xFD", kErrorBadText},
        {"trail bytes 0x5C", "\x95\x5C\x8E\xA6 \x83\x5C\x83\x74\x83\x67", kTaken},  // 表示 ソフト
        {"half-width katakana", "\xA1\xB1\xB2\xB3\xDE\xDF", kTaken},
        {"NEC row 13", "\x87\x40\x87\x41\x87\x54\x87\x82", kTaken},  // ① ② Ⅰ №
        {"NEC-selected IBM extensions", "\xED\x40\xEE\xEF", kTaken},
        {"IBM extensions", "\xFA\x40\xFA\x5C\xFC\x4B", kTaken},
        {"user-defined area, which the printer's glyph sets hold", "\xF0\x40\xF9\xFC", kTaken},
    };
    machine::SetAnsiCodePage(932);
    TAVLDrvHandle* handle = Enable();
    ASSERT_NE(handle, nullptr);
    PrinterContext* context = OpenSampleContext();
    ASSERT_NE(context, nullptr);
    const std::u16string ini = GetSettingsIniPath(context);
    for (const uint32_t item : {kHeaderFooterItem, kWatermarkItem}) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.what) + (item == kHeaderFooterItem ? ", header text" : ", watermark text"));
            const ItemTextSet set = SetItemText(drv_, handle, item, row.text);
            EXPECT_EQ(set.answer, row.error == kTaken ? 0 : -1);
            const std::string& kept = set.kept;
            const std::string stored = machine_.ReadHostFile(ini);
            ASSERT_FALSE(stored.empty());
            if (row.error == kTaken) {
                // The same characters; the watermark's store writes the NEC-selected copies of the
                // IBM extensions with the IBM codes, as Windows' conversion does.
                EXPECT_EQ(Characters932(kept), Characters932(row.text));
                if (item == kHeaderFooterItem) {
                    EXPECT_EQ(kept, row.text) << "the header and footer keeps the bytes set";
                }
                // The watermark is kept in the settings INI (the header and footer in the device mode).
                if (item == kWatermarkItem) {
                    EXPECT_NE(stored.find(kept), std::string::npos);
                }
            } else {
                EXPECT_EQ(LastError(handle), row.error);
                EXPECT_EQ(kept, "OLD") << "the text set before is kept";
                EXPECT_EQ(stored.find(row.text), std::string::npos) << "the settings INI holds the refused text";
            }
        }
    }
    machine::SetAnsiCodePage(1252);
}

}  // namespace
}  // namespace tavl::test
