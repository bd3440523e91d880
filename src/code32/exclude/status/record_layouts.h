// The byte layouts of the status records that are their own (little-endian, ANSI texts in fixed
// fields). A record is read only as far as the size of its version reaches.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavl::exc {

// The byte offset and size of a field, for StatusRecordView.
#define TAVL_FIELD(Record, field) offsetof(Record, field), sizeof(Record::field)

// Ids 1 and 56.
struct SettingsFileRecord {
    uint32_t version;
    char path[260];
    char presetName[37];
    char presetComment[513];
    uint32_t presetNumber;  // 1-based
    uint32_t reserved;
};
static_assert(sizeof(SettingsFileRecord) == 824);
static_assert(offsetof(SettingsFileRecord, presetName) == 264 && offsetof(SettingsFileRecord, presetComment) == 301);
static_assert(offsetof(SettingsFileRecord, presetNumber) == 816);

// Id 7.
struct PaperRecord {
    uint32_t version;
    uint32_t paper;
    int16_t width;  // 0.1 mm, for paper 256
    int16_t widthHigh;
    int16_t length;
    int16_t lengthHigh;
    uint32_t orientation;  // version 2
    uint32_t reserved[3];
};
static_assert(sizeof(PaperRecord) == 32);
static_assert(offsetof(PaperRecord, width) == 8 && offsetof(PaperRecord, length) == 12);
static_assert(offsetof(PaperRecord, orientation) == 16);

// Id 8.
struct OutputPaperRecord {
    uint32_t version;
    uint32_t paper;
    uint32_t width;  // display units, for 448 (version 2)
    uint32_t length;
    uint32_t orientation;  // version 3
    uint32_t reserved[3];
};
static_assert(sizeof(OutputPaperRecord) == 32 && offsetof(OutputPaperRecord, orientation) == 16);

// Ids 10 and 26 (392 bytes in version 1, 408 in version 2).
struct PrintMethodRecord {
    uint32_t version;
    uint32_t method;
    uint32_t fieldMask;
    char userId[9];
    char jobPassword[5];
    char storedPassword[5];
    char ownerName[17];
    char documentName[17];
    char mergeFileName[65];
    char overlayPath[260];
    char jobPasswordLong[9];     // version 2
    char storedPasswordLong[9];  // version 2
};
static_assert(sizeof(PrintMethodRecord) == 408);
static_assert(offsetof(PrintMethodRecord, userId) == 12 && offsetof(PrintMethodRecord, jobPassword) == 21);
static_assert(offsetof(PrintMethodRecord, storedPassword) == 26 && offsetof(PrintMethodRecord, ownerName) == 31);
static_assert(offsetof(PrintMethodRecord, documentName) == 48 && offsetof(PrintMethodRecord, mergeFileName) == 65);
static_assert(offsetof(PrintMethodRecord, overlayPath) == 130 && offsetof(PrintMethodRecord, jobPasswordLong) == 390);
static_assert(offsetof(PrintMethodRecord, storedPasswordLong) == 399);

// Id 16 (372 bytes in version 1, 412 in version 2, 420 in version 3).
struct WatermarkRecord {
    uint32_t version;
    uint32_t kind;
    uint32_t position;
    uint32_t opaque;
    uint32_t page;
    uint32_t fontStyle;
    uint32_t effect;
    uint32_t color;
    uint32_t density;
    uint32_t size;
    uint32_t angle;
    char text[33];
    char fontName[32];
    char file[263];
    uint32_t linePitch;  // version 2
    uint32_t textPattern;
    uint32_t tilePattern;
    uint32_t tileColor;
    uint32_t tileDensity;
    uint32_t tileMask;
    uint32_t flags;
    uint32_t pattern;
    uint32_t reserved[2];
    uint32_t twoPlane;  // version 3
    uint32_t order;
};
static_assert(sizeof(WatermarkRecord) == 420);
static_assert(offsetof(WatermarkRecord, text) == 44 && offsetof(WatermarkRecord, fontName) == 77);
static_assert(offsetof(WatermarkRecord, file) == 109 && offsetof(WatermarkRecord, linePitch) == 372);
static_assert(offsetof(WatermarkRecord, flags) == 396 && offsetof(WatermarkRecord, pattern) == 400);
static_assert(offsetof(WatermarkRecord, twoPlane) == 412 && offsetof(WatermarkRecord, order) == 416);

// Id 47 (104 bytes in version 1, 108 in version 2).
struct HeaderFooterRecord {
    uint32_t version;
    uint32_t flags;  // bit 0 date, bit 1 page number, bit 2 text
    char fontName[32];
    uint32_t fontSize;
    uint32_t datePosition;
    uint32_t dateForm;
    uint32_t pagePosition;
    uint32_t pageForm;
    uint32_t textPosition;
    uint32_t textForm;
    char text[33];
    uint32_t order;  // version 2
};
static_assert(sizeof(HeaderFooterRecord) == 108);
static_assert(offsetof(HeaderFooterRecord, fontSize) == 40 && offsetof(HeaderFooterRecord, datePosition) == 44);
static_assert(offsetof(HeaderFooterRecord, text) == 68 && offsetof(HeaderFooterRecord, order) == 104);

// Id 50.
struct VersionRecord {
    uint32_t version;
    uint32_t kind;  // 0 driver version, 256 track id
    char driverVersion[32];
    char secondText[260];  // core version or track id
};
static_assert(sizeof(VersionRecord) == 300 && offsetof(VersionRecord, secondText) == 40);

// Id 55.
struct CopyGuardRecord {
    uint32_t version;
    uint32_t mode;
    uint32_t color;
    uint32_t density;
    uint32_t tileMask;
    uint32_t switchPattern;
    char text[65];
    char fontName[32];
    uint32_t fontSize;
    uint32_t fontStyle;
    uint32_t angle;
    uint32_t position;  // 64 repeat
    uint32_t linePitch;
    uint32_t reverse;
    uint32_t edge;  // 0 none, 3 outline, 255 white background
    uint8_t reserved[20];
};
static_assert(sizeof(CopyGuardRecord) == 172);
static_assert(offsetof(CopyGuardRecord, text) == 24 && offsetof(CopyGuardRecord, fontName) == 89);
static_assert(offsetof(CopyGuardRecord, fontSize) == 124 && offsetof(CopyGuardRecord, edge) == 148);

// Id 59.
struct AuthenticationUserRecord {
    uint32_t version;
    uint32_t mode;  // get only
    char userName[257];
    char password[259];
};
static_assert(sizeof(AuthenticationUserRecord) == 524 && offsetof(AuthenticationUserRecord, password) == 265);

// Id 60.
struct AuthenticationModeRecord {
    uint32_t version;
    uint32_t mode;  // 0 off, 1 on, 2 secure
    char networkKey[36];
};
static_assert(sizeof(AuthenticationModeRecord) == 44 && offsetof(AuthenticationModeRecord, networkKey) == 8);

// Ids 34 and 35.
struct ResolutionRecord {
    uint32_t version;
    uint32_t value;  // tdmDstResolutionBoth, or a resolution id (low 16 bits)
    uint32_t reserved[6];
};
static_assert(sizeof(ResolutionRecord) == 32);
struct ColorPlaneRecord {
    uint32_t version;
    uint32_t planes[4];  // cyan, magenta, yellow, black
    uint32_t reserved[3];
};
static_assert(sizeof(ColorPlaneRecord) == 32);

}  // namespace tavl::exc
