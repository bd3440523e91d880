/* Status items of the TAVLDrv calls of libtavlexc.so: the ids TAVLDrvGetStatus and TAVLDrvSetStatus
 * take, and the record of each. Included by tavl/tavldrv.h; applications include that.
 *
 * A status item is one print setting (or a group of settings that go together) of the printer.
 * Every record begins with its structure version (uint32_t). On TAVLDrvSetStatus the caller fills
 * the version and the fields; on TAVLDrvGetStatus the library fills the fields and stamps the
 * version it served. Numbers are 32-bit unless said; texts are ANSI, zero-terminated, in fields of
 * fixed size. Sizes, margins and shifts are in tenths of a millimetre unless said otherwise.
 *
 * Which ids a printer supports at the handle's level is told by the status-support bitmap
 * (TAVLDrvGetCaps with TAVLDRV_CAPS_STATUS_BITMAP); an id whose bit is clear is refused with
 * TAVLDRV_ERROR_UNSUPPORTED_STATUS. The items read from the printer's settings INI (the print
 * method, the application's own watermark, the presets) and every set fail with
 * TAVLDRV_ERROR_SETTINGS_FILE while that file is refused for its size (see tavl/tavldrv.h); a set
 * whose write the file refuses (it would take the file past its bound) fails the same way, the
 * system's last error ERROR_FILE_TOO_LARGE (223), and leaves the item as it was. Each
 * id names the API level from which it exists when that is above 1, and the capability that tells
 * the values it takes where there is one.
 *
 * A switched item (TAVLDrvSwitchedRecord) has a function switch: with its field "on" 0 the set
 * only turns the function off and the other fields are neither tested nor written. */
#ifndef TAVL_TAVLDRV_STATUS_H
#define TAVL_TAVLDRV_STATUS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status ids ----------------------------------------------------------------------------- */

/* TAVLDrvSettingsFileRecord: loads the settings file at "path" (an absolute path of an existing
 * file; else TAVLDRV_ERROR_FILE; a file that cannot be loaded gives TAVLDRV_ERROR_SETTINGS_FILE).
 * The get reads the preset name and comment stored in the file named by "path". */
#define TAVLDRV_STATUS_SETTINGS_FILE 1u
/* TAVLDrvValueRecord: the paper source (dmDefaultSource; TAVLDRV_CAPS_PAPER_SOURCES). */
#define TAVLDRV_STATUS_PAPER_SOURCE 2u
/* TAVLDrvValueRecord: the media type (TAVLDRV_CAPS_MEDIA_TYPES). */
#define TAVLDRV_STATUS_MEDIA_TYPE 3u
/* TAVLDrvValueRecord: the output tray (TAVLDRV_CAPS_OUTPUT_TRAYS). */
#define TAVLDRV_STATUS_OUTPUT_TRAY 4u
/* TAVLDrvValueRecord: dmColor (1 monochrome, 2 colour). */
#define TAVLDRV_STATUS_COLOR 5u
/* TAVLDrvValueRecord: dmOrientation (1 portrait, 2 landscape). */
#define TAVLDRV_STATUS_ORIENTATION 6u
/* TAVLDrvPaperRecord: the paper, with the size of a custom paper (256). */
#define TAVLDRV_STATUS_PAPER 7u
/* TAVLDrvOutputPaperRecord: the output paper, with the size of a custom output paper (448). */
#define TAVLDRV_STATUS_OUTPUT_PAPER 8u
/* TAVLDrvValueRecord: the number of copies (up to TAVLDRV_CAPS_COPIES_MAX). */
#define TAVLDRV_STATUS_COPIES 9u
/* TAVLDrvPrintMethodRecord: the print method with its job fields. */
#define TAVLDRV_STATUS_PRINT_METHOD 10u
/* TAVLDrvSwitchedRecord: scaled printing: first = scale type (1 one scale both ways, 2 fit to the
 * output paper, 3 each way its own scale), second = the scale (type 1) or the horizontal scale
 * (type 3), third = the vertical scale (type 3; type 1 leaves it out and reads it back as the
 * second), each within TAVLDRV_CAPS_SCALE_MIN/MAX. */
#define TAVLDRV_STATUS_SCALE 11u
/* TAVLDrvSwitchedRecord: cover sheets: first = cover type, second = its paper source. */
#define TAVLDRV_STATUS_COVER 12u
/* TAVLDrvSwitchedRecord: mark sheets: first = mark-sheet paper, second = its paper source. */
#define TAVLDRV_STATUS_MARK_SHEET 13u
/* TAVLDrvSwitchedRecord, version TAVLDRV_NUP_RECORD_VERSION: pages per sheet: first = the layout
 * (1-3 two pages a sheet; 33, 34, 37, 38 four; 65, 66, 69, 70 nine; 97, 98, 101, 102 sixteen);
 * version 2: second = the frame line. Two pages a sheet follow the orientation: 1 and 2 are the
 * layouts of portrait pages, 3 that of landscape pages; a layout of the other orientation is taken
 * as that orientation's own (3 as 1, 1 and 2 as 3) and the change report marks this item. */
#define TAVLDRV_STATUS_NUP 14u
/* TAVLDrvSwitchedRecord: two-sided printing: first = binding (duplex type); for bindings 1 to 3
 * second and third = the odd-page and even-page binding margins. */
#define TAVLDRV_STATUS_DUPLEX 15u
/* TAVLDrvWatermarkRecord: the application's own watermark (stored as watermark number 256; the
 * current watermark is left as it is). The get needs it stored (else TAVLDRV_ERROR_STAMP_MISSING). */
#define TAVLDRV_STATUS_WATERMARK 16u
/* TAVLDrvSwitchedRecord: the watermark printed: first = its number (TAVLDRV_CAPS_WATERMARK_NUMBERS;
 * 256 the application's own). */
#define TAVLDRV_STATUS_WATERMARK_SELECT 17u
/* TAVLDrvSwitchedRecord without switch: shifting the page: first = direction, second = horizontal
 * shift, third = vertical shift (TAVLDRV_CAPS_SHIFT_*). A set always turns shifting on. */
#define TAVLDRV_STATUS_SHIFT 18u
/* TAVLDrvSwitchedRecord, version TAVLDRV_SORT_RECORD_VERSION: sorting: first = sort type
 * (TAVLDRV_CAPS_SORT_TYPES); version 2 with TAVLDRV_CAPS_SEPARATION_CYCLE_MAX: second = separation
 * sheets (0/1), third = their cycle. */
#define TAVLDRV_STATUS_SORT 19u
/* TAVLDrvSwitchedRecord: first = staple type (TAVLDRV_CAPS_STAPLE_TYPES). */
#define TAVLDRV_STATUS_STAPLE 20u
/* TAVLDrvSwitchedRecord: first = punch type (TAVLDRV_CAPS_PUNCH_TYPES). */
#define TAVLDRV_STATUS_PUNCH 21u
/* TAVLDrvValueRecord: output direction, orderly output, blank pages left out, printer language. */
#define TAVLDRV_STATUS_OUTPUT_DIRECTION 22u
#define TAVLDRV_STATUS_ORDERLY_OUTPUT 23u
#define TAVLDRV_STATUS_WHITE_PAPER 24u
#define TAVLDRV_STATUS_EMULATION 25u
/* TAVLDrvPrintMethodRecord (408 bytes): the user id ("userId"; bit 0 of fieldMask on a get when
 * one is stored). */
#define TAVLDRV_STATUS_USER_ID 26u
/* TAVLDrvValueRecord: the print area (TAVLDRV_CAPS_PRINT_AREAS). */
#define TAVLDRV_STATUS_PRINT_AREA 27u
/* TAVLDrvValueRecord (structure version 2, same layout): the paper rotation. */
#define TAVLDRV_STATUS_PAPER_ROTATION 28u
/* TAVLDrvValueRecord: the job actions (merge, proof, security, stored, overlay), also kept in the
 * printer's stored settings. 0 off. Refused for a terminal-server client. */
#define TAVLDRV_STATUS_ACTION_MERGE 29u
#define TAVLDRV_STATUS_ACTION_PROOF 30u
#define TAVLDRV_STATUS_ACTION_SECURITY 31u
#define TAVLDRV_STATUS_ACTION_STORED 32u
#define TAVLDRV_STATUS_ACTION_OVERLAY 33u
/* TAVLDrvValueRecord: the resolution: a resolution id (low 16 bits, TAVLDRV_CAPS_RESOLUTIONS), or
 * the combined resolution value for a model with a numeric resolution. */
#define TAVLDRV_STATUS_RESOLUTION 34u
/* TAVLDrvColorPlaneRecord: the colour planes printed (not all four 0). */
#define TAVLDRV_STATUS_COLOR_PLANES 35u
/* Ids 36 (level 4), 37, 44 and 57 have no item. */
/* TAVLDrvValueRecord (level 6): colour adjustment per object (1) or for the whole page (0). */
#define TAVLDRV_STATUS_ADJUST_MODE 38u
/* TAVLDrvObjectValueRecord (level 6): colour mode (TAVLDRV_CAPS_COLOR_MODES), brightness,
 * contrast, saturation of the object TAVLDRV_STATUS_ADJUST_OBJECT chooses. */
#define TAVLDRV_STATUS_COLOR_MODE 39u
#define TAVLDRV_STATUS_BRIGHTNESS 40u
#define TAVLDRV_STATUS_CONTRAST 41u
#define TAVLDRV_STATUS_SATURATION 42u
/* TAVLDrvColorBalanceRecord (level 6): the colour balance (red, green, blue). */
#define TAVLDRV_STATUS_COLOR_BALANCE 43u
/* TAVLDrvValueRecord (level 6): fitting pages to A4. */
#define TAVLDRV_STATUS_A4_FIT 45u
/* TAVLDrvObjectValueRecord (level 7): the colour revision. */
#define TAVLDRV_STATUS_COLOR_REVISION 46u
/* TAVLDrvHeaderFooterRecord (level 8): the header and footer printed on each page. */
#define TAVLDRV_STATUS_HEADER_FOOTER 47u
/* TAVLDrvValueRecord (level 10): EMF spooling, image printing. EMF spooling follows the printer's
 * spool type and port (on with spooling to EMF, or automatic spooling on a USB port): a set of the
 * other value is refused with TAVLDRV_ERROR_NOT_ALLOWED. */
#define TAVLDRV_STATUS_EMF_SPOOL 48u
#define TAVLDRV_STATUS_IMAGE_PRINT 49u
/* TAVLDrvVersionRecord (level 10): the driver's version texts (kind 0, get only) or the track id
 * (kind 256, get and set from level 10). A set always answers success: a set of any kind but 256
 * (the driver's versions cannot be set) changes nothing, and a track id longer than 20 bytes is
 * kept cut to its first 20, before a whole character (a double-byte character that would cross
 * byte 20 is left out). */
#define TAVLDRV_STATUS_VERSION 50u
/* TAVLDrvSwitchedRecord (level 10): first = fold type (TAVLDRV_CAPS_FOLD_TYPES). */
#define TAVLDRV_STATUS_FOLD 51u
/* TAVLDrvValueRecord (level 10): a notice when the job completes or fails (needs
 * TAVLDRV_CAPS_JOB_COMPLETE_NOTICE / TAVLDRV_CAPS_JOB_ERROR_NOTICE). */
#define TAVLDRV_STATUS_JOB_COMPLETE_NOTICE 52u
#define TAVLDRV_STATUS_JOB_ERROR_NOTICE 53u
/* TAVLDrvValueRecord (level 10, get only): the authentication mode (0 off, 1 on, 2 secure). */
#define TAVLDRV_STATUS_AUTHENTICATION 54u
/* TAVLDrvCopyGuardRecord (level 11): the printed anti-copy pattern. */
#define TAVLDRV_STATUS_COPY_PROTECT 55u
/* TAVLDrvSettingsFileRecord, version TAVLDRV_PRESET_RECORD_VERSION (level 11): applies the preset
 * "presetNumber" (1-based, TAVLDRV_CAPS_PRESETS); the get reads its name and comment. */
#define TAVLDRV_STATUS_PRESET 56u
/* TAVLDrvSwitchedRecord (level 12, no switch field): first = the manual tray's orientation switch
 * (0 off), second = the orientation. */
#define TAVLDRV_STATUS_MANUAL_TRAY_ORIENTATION 58u
/* TAVLDrvAuthUserRecord (level 12): the authentication user name and password (set only; the get
 * fills the mode). */
#define TAVLDRV_STATUS_AUTHENTICATION_USER 59u
/* TAVLDrvAuthModeRecord (level 12): the authentication mode with its network key; needs
 * administrator rights (else TAVLDRV_ERROR_NEEDS_ADMINISTRATOR). */
#define TAVLDRV_STATUS_AUTHENTICATION_MODE 60u
/* TAVLDrvValueRecord (level 6): the object whose colours are adjusted (0 text, 1 lines, 2 images). */
#define TAVLDRV_STATUS_ADJUST_OBJECT 257u
/* Ids 258 to 261 (level 6) are listed but neither set nor read: use TAVLDRV_STATUS_QUALITY. */
#define TAVLDRV_STATUS_USE_USER_QUALITY 258u
#define TAVLDRV_STATUS_PRINT_MACRO 259u
#define TAVLDRV_STATUS_BALANCE_MACRO 260u
#define TAVLDRV_STATUS_USER_PRINT_MACRO 261u
/* TAVLDrvSwitchedRecord (level 6): the quality: first = print macro, second = balance macro,
 * third = user quality code (TAVLDRV_CAPS_USER_QUALITIES), on = a user quality is selected. */
#define TAVLDRV_STATUS_QUALITY 262u
/* TAVLDrvValueRecord (level 6): eco colour. */
#define TAVLDRV_STATUS_ECO_COLOR 263u
/* TAVLDrvSwitchedRecord (level 6): toner save: first = level (TAVLDRV_CAPS_TONER_SAVE_LEVELS). */
#define TAVLDRV_STATUS_TONER_SAVE 264u
/* TAVLDrvValueRecord (level 10): colour matching (needs TAVLDRV_CAPS_COLOR_MATCHING). */
#define TAVLDRV_STATUS_COLOR_MATCHING 265u
/* TAVLDrvValueRecord (level 10): the colour-matching type, with colour matching on. */
#define TAVLDRV_STATUS_ICM_TYPE 266u
/* TAVLDrvObjectValueRecord (level 10): the colour-matching intent, with colour matching on. */
#define TAVLDRV_STATUS_ICM_INTENT 267u
/* TAVLDrvValueRecord (level 10): the printed side (needs TAVLDRV_CAPS_PRINTER_SIDE). */
#define TAVLDRV_STATUS_PRINTER_SIDE 268u
/* TAVLDrvObjectValueRecord (level 10): the colour-matching mode, with colour matching off. */
#define TAVLDRV_STATUS_COLOR_MATCHING_MODE 269u

/* The highest status id. */
#define TAVLDRV_STATUS_LAST 269u

/* ---- Records ---------------------------------------------------------------------------------- */

/* The value of one setting (32 bytes): the plain items, the job actions, the resolution. */
typedef struct TAVLDrvValueRecord {
    uint32_t version;
    uint32_t value;
    uint32_t reserved[6];
} TAVLDrvValueRecord;

/* A colour setting adjusted per object (32 bytes). The set takes "value" for the object the
 * adjustment aims at; the get fills the page's value and those of text, lines and images. */
typedef struct TAVLDrvObjectValueRecord {
    uint32_t version;
    uint32_t reserved1;
    int16_t value;
    int16_t textValue; /* get only */
    int16_t lineValue;
    int16_t imageValue;
    uint32_t reserved[4];
} TAVLDrvObjectValueRecord;

/* The colour balance (32 bytes): {red, green, blue}. The set takes "balance"; the get fills all
 * four triples. */
typedef struct TAVLDrvColorBalanceRecord {
    uint32_t version;
    uint32_t reserved1;
    int16_t balance[3];
    int16_t textBalance[3]; /* get only */
    int16_t lineBalance[3];
    int16_t imageBalance[3];
} TAVLDrvColorBalanceRecord;

/* A function with up to three values and its switch (32 bytes); the status id says what the values
 * are. "on": 0 off, any other value on. */
typedef struct TAVLDrvSwitchedRecord {
    uint32_t version;
    uint32_t first;
    uint32_t second;
    uint32_t third;
    uint32_t reserved[3];
    uint32_t on;
} TAVLDrvSwitchedRecord;

/* The feed orientations of a custom paper (TAVLDrvPaperRecord and TAVLDrvOutputPaperRecord). */
#define TAVLDRV_ORIENT_PORTRAIT 1u
#define TAVLDRV_ORIENT_LANDSCAPE 2u

/* TAVLDRV_STATUS_PAPER (32 bytes). The set takes width and length as 16-bit values; for a custom
 * paper they must lie within TAVLDRV_CAPS_CUSTOM_PAPER_MIN/MAX and are stored narrow side first
 * (the record is changed the same way). The get writes each as a 32-bit value. */
typedef struct TAVLDrvPaperRecord {
    uint32_t version;
    uint32_t paper; /* dmPaperSize; 256 a custom paper */
    int16_t width;  /* custom paper */
    int16_t widthHigh;
    int16_t length;
    int16_t lengthHigh;
    uint32_t orientation; /* version 2: the custom paper's feed orientation, TAVLDRV_ORIENT_PORTRAIT or
                             TAVLDRV_ORIENT_LANDSCAPE; a custom paper with another value (0 among them)
                             is refused. The get fills it for a custom paper. */
    uint32_t reserved[3];
} TAVLDrvPaperRecord;

/* TAVLDRV_STATUS_OUTPUT_PAPER (32 bytes). */
typedef struct TAVLDrvOutputPaperRecord {
    uint32_t version;
    uint32_t paper;       /* 1024 the paper itself; 448 a custom output paper (version 2 or higher) */
    uint32_t width;       /* version 2: the custom output paper's width and length in the printer's */
    uint32_t length;      /* display units: 0.1 mm, or 0.01 inch on a printer set to show inches */
    uint32_t orientation; /* version 3: the custom output paper's feed orientation, TAVLDRV_ORIENT_* */
    uint32_t reserved[3];
} TAVLDrvOutputPaperRecord;

/* Bits of TAVLDrvPrintMethodRecord.fieldMask: which fields the set takes (the get: which are
 * stored). A password is decimal digits: 4, or up to TAVLDRV_CAPS_JOB_PASSWORD_LENGTH. */
#define TAVLDRV_FIELD_USER_ID 0x001u
#define TAVLDRV_FIELD_JOB_PASSWORD 0x002u    /* jobPassword, 4 digits */
#define TAVLDRV_FIELD_STORED_PASSWORD 0x004u /* storedPassword, 4 digits */
#define TAVLDRV_FIELD_OWNER_NAME 0x008u
#define TAVLDRV_FIELD_DOCUMENT_NAME 0x010u
#define TAVLDRV_FIELD_MERGE_FILE_NAME 0x020u
#define TAVLDRV_FIELD_OVERLAY_PATH 0x040u
#define TAVLDRV_FIELD_JOB_PASSWORD_LONG 0x080u    /* version 2: jobPasswordLong, 4 to 8 digits */
#define TAVLDRV_FIELD_STORED_PASSWORD_LONG 0x100u /* version 2: storedPasswordLong */

/* TAVLDRV_STATUS_PRINT_METHOD and TAVLDRV_STATUS_USER_ID (392 bytes in version 1, 408 in version
 * 2). Methods: 0 and 2 take the user id (2 needs one), 1 the user id (needed) and the job
 * password, 3 the user id, the stored password, owner and document name, 5 the merge file name,
 * 7 the overlay path (with the watermark off); 4, 6 and others are refused. A model whose job
 * passwords have 8 digits refuses version 1. The get never returns a password: its bit tells only
 * that one is stored. */
typedef struct TAVLDrvPrintMethodRecord {
    uint32_t version;
    uint32_t method;
    uint32_t fieldMask; /* TAVLDRV_FIELD_* */
    char userId[9];     /* 1 to 8 letters and digits */
    char jobPassword[5];
    char storedPassword[5];
    char ownerName[17];
    char documentName[17];
    char mergeFileName[65];
    char overlayPath[260];   /* version 1 ends here, padded to 392 bytes */
    char jobPasswordLong[9]; /* version 2 */
    char storedPasswordLong[9];
} TAVLDrvPrintMethodRecord;

/* TAVLDRV_STATUS_WATERMARK (372 bytes in version 1, 412 in version 2, 420 in version 3). Kinds: 1
 * text, 2 image (an absolute path in "file"), 3 overlay (an absolute path of a .tpo file), 128
 * pattern (version 2, TAVLDRV_CAPS_WATERMARK_KINDS; with a text it also takes the text fields). */
typedef struct TAVLDrvWatermarkRecord {
    uint32_t version;
    uint32_t kind;
    uint32_t position;
    uint32_t opaque; /* 0 or 1 */
    uint32_t page;   /* 0 every page, 1 the first page only */
    uint32_t fontStyle;
    uint32_t effect;
    uint32_t color;   /* 0 black, 1 red, 2 green, 3 blue, 4 cyan, 5 magenta, 6 yellow */
    uint32_t density; /* percent */
    uint32_t size;    /* the font size in points (text), or the image's scale */
    uint32_t angle;   /* degrees, below 360 */
    char text[33];     /* ANSI; TAVLDRV_ERROR_NOT_ALLOWED when empty (kind 1) or for a double quote
                          or a control character (C0, DEL, C1: 0x80 on a Japanese machine, and
                          0x81, 0x8D, 0x8F, 0x90, 0x9D, which code page 1252 leaves undefined, on
                          a Latin machine), TAVLDRV_ERROR_BAD_TEXT for a character the
                          printer's Shift-JIS does not print (one it lacks; 0xA0, 0xFD-0xFF on a
                          Japanese machine) or bytes that are no text of the machine's code page */
    char fontName[32]; /* an installed font (else TAVLDRV_ERROR_FONT_MISSING) */
    char file[263];    /* the image or overlay file, or the pattern's text */
    uint32_t linePitch; /* version 2: the pattern's fields */
    uint32_t textPattern;
    uint32_t tilePattern;
    uint32_t tileColor;
    uint32_t tileDensity;
    uint32_t tileMask;
    uint32_t flags; /* bit 0: the tiles turn */
    uint32_t pattern;
    uint32_t reserved[2];
    uint32_t twoPlane; /* version 3 (TAVLDRV_CAPS_TWO_PLANE_WATERMARKS) */
    uint32_t order;    /* version 3 (TAVLDRV_CAPS_WATERMARK_ORDER) */
} TAVLDrvWatermarkRecord;

/* Bits of TAVLDrvHeaderFooterRecord.flags. */
#define TAVLDRV_HEADER_DATE 0x1u
#define TAVLDRV_HEADER_PAGE_NUMBER 0x2u
#define TAVLDRV_HEADER_TEXT 0x4u

/* TAVLDRV_STATUS_HEADER_FOOTER (104 bytes in version 1, 108 in version 2). Each part printed has a
 * position and a form; text form 2 prints "text". */
typedef struct TAVLDrvHeaderFooterRecord {
    uint32_t version;
    uint32_t flags;    /* TAVLDRV_HEADER_*: the parts printed */
    char fontName[32]; /* an installed font (else TAVLDRV_ERROR_FONT_MISSING) */
    uint32_t fontSize;
    uint32_t datePosition;
    uint32_t dateForm;
    uint32_t pagePosition;
    uint32_t pageForm;
    uint32_t textPosition;
    uint32_t textForm;
    char text[33]; /* ANSI; with text form 2, refused as the watermark's text is (empty too) */
    uint32_t order; /* version 2 (TAVLDRV_CAPS_HEADER_FOOTER_ORDER) */
} TAVLDrvHeaderFooterRecord;

/* TAVLDRV_STATUS_VERSION (300 bytes). "kind" is the caller's input on the get too. */
typedef struct TAVLDrvVersionRecord {
    uint32_t version;
    uint32_t kind;           /* 0 the driver's versions, 256 the track id */
    char driverVersion[32];  /* kind 0 */
    char secondText[260];    /* kind 0: the core version; kind 256: the track id (up to 20 characters) */
} TAVLDrvVersionRecord;

/* TAVLDRV_STATUS_COPY_PROTECT (172 bytes). Modes: 0 off, 1 copy guard only, 2 pattern, 3 copy
 * guard with the pattern's text. */
typedef struct TAVLDrvCopyGuardRecord {
    uint32_t version;
    uint32_t mode;
    uint32_t color;
    uint32_t density;
    uint32_t tileMask;      /* 0 none */
    uint32_t switchPattern; /* 0 or 1 */
    char text[65];
    char fontName[32];
    uint32_t fontSize;
    uint32_t fontStyle;
    uint32_t angle;
    uint32_t position;  /* 64 repeated over the page */
    uint32_t linePitch; /* repeated */
    uint32_t reverse;   /* repeated: 0 or 1 */
    uint32_t edge;      /* 0 none, 3 outline, 255 white background */
    uint8_t reserved[20];
} TAVLDrvCopyGuardRecord;

/* TAVLDRV_STATUS_SETTINGS_FILE and TAVLDRV_STATUS_PRESET (824 bytes). */
typedef struct TAVLDrvSettingsFileRecord {
    uint32_t version;
    char path[260];          /* the settings file (TAVLDRV_STATUS_SETTINGS_FILE) */
    char presetName[37];     /* get */
    char presetComment[513]; /* get; line breaks as CR LF */
    uint32_t presetNumber;   /* TAVLDRV_STATUS_PRESET: 1-based */
    uint32_t reserved;
} TAVLDrvSettingsFileRecord;

/* TAVLDRV_STATUS_AUTHENTICATION_USER (524 bytes). The user name takes printable single-byte
 * characters but blank, double quote and colon; both texts are bounded by
 * TAVLDRV_CAPS_AUTH_USER_NAME_LENGTH and TAVLDRV_CAPS_AUTH_PASSWORD_LENGTH. */
typedef struct TAVLDrvAuthUserRecord {
    uint32_t version;
    uint32_t mode; /* get only: 0 off, 1 on, 2 secure */
    char userName[257];
    char password[259]; /* needed in the secure mode */
} TAVLDrvAuthUserRecord;

/* TAVLDRV_STATUS_AUTHENTICATION_MODE (44 bytes). */
typedef struct TAVLDrvAuthModeRecord {
    uint32_t version;
    uint32_t mode;       /* 0 off, 1 on, 2 secure (TAVLDRV_CAPS_AUTHENTICATION 2) */
    char networkKey[36]; /* mode 2: up to 32 printable single-byte characters (set only) */
} TAVLDrvAuthModeRecord;

/* TAVLDRV_STATUS_COLOR_PLANES (32 bytes): cyan, magenta, yellow, black (0 off). */
typedef struct TAVLDrvColorPlaneRecord {
    uint32_t version;
    uint32_t planes[4];
    uint32_t reserved[3];
} TAVLDrvColorPlaneRecord;

/* ---- Structure versions and sizes ----------------------------------------------------------- */

/* Every record not named below is structure version 1; its size is the size of its type. The items
 * below have records of several versions: TAVLDRV_<item>_RECORD_VERSION is the item's version (the
 * newest), and the record of version n is _Vn_SIZE bytes long and taken from API level _Vn_LEVEL.
 * An older version is served as it is, in its own size (the later fields are not touched).
 * TAVLDrvSetStatus with a record of a newer version than the item's sets the item from the fields
 * of the item's version and returns that version; with mode TAVLDRV_SET_STRICT it sets nothing and
 * returns the item's version. A set of a version above the handle's level is refused.
 * TAVLDrvGetStatus of version 0 serves the item's version; of a newer version, or of a version
 * above the handle's level, it fails with TAVLDRV_ERROR_VERSION. */
#define TAVLDRV_PAPER_RECORD_VERSION 2u
#define TAVLDRV_PAPER_RECORD_V1_SIZE 32
#define TAVLDRV_PAPER_RECORD_V1_LEVEL 1
#define TAVLDRV_PAPER_RECORD_V2_SIZE 32
#define TAVLDRV_PAPER_RECORD_V2_LEVEL 12

#define TAVLDRV_OUTPUT_PAPER_RECORD_VERSION 3u
#define TAVLDRV_OUTPUT_PAPER_RECORD_V1_SIZE 32
#define TAVLDRV_OUTPUT_PAPER_RECORD_V1_LEVEL 1
#define TAVLDRV_OUTPUT_PAPER_RECORD_V2_SIZE 32
#define TAVLDRV_OUTPUT_PAPER_RECORD_V2_LEVEL 10
#define TAVLDRV_OUTPUT_PAPER_RECORD_V3_SIZE 32
#define TAVLDRV_OUTPUT_PAPER_RECORD_V3_LEVEL 12

#define TAVLDRV_PRINT_METHOD_RECORD_VERSION 2u
#define TAVLDRV_PRINT_METHOD_RECORD_V1_SIZE 392
#define TAVLDRV_PRINT_METHOD_RECORD_V1_LEVEL 1
#define TAVLDRV_PRINT_METHOD_RECORD_V2_SIZE 408
#define TAVLDRV_PRINT_METHOD_RECORD_V2_LEVEL 10

#define TAVLDRV_NUP_RECORD_VERSION 2u
#define TAVLDRV_NUP_RECORD_V1_SIZE 32
#define TAVLDRV_NUP_RECORD_V1_LEVEL 1
#define TAVLDRV_NUP_RECORD_V2_SIZE 32
#define TAVLDRV_NUP_RECORD_V2_LEVEL 10

#define TAVLDRV_WATERMARK_RECORD_VERSION 3u
#define TAVLDRV_WATERMARK_RECORD_V1_SIZE 372
#define TAVLDRV_WATERMARK_RECORD_V1_LEVEL 1
#define TAVLDRV_WATERMARK_RECORD_V2_SIZE 412
#define TAVLDRV_WATERMARK_RECORD_V2_LEVEL 3
#define TAVLDRV_WATERMARK_RECORD_V3_SIZE 420
#define TAVLDRV_WATERMARK_RECORD_V3_LEVEL 10

#define TAVLDRV_SORT_RECORD_VERSION 2u
#define TAVLDRV_SORT_RECORD_V1_SIZE 32
#define TAVLDRV_SORT_RECORD_V1_LEVEL 1
#define TAVLDRV_SORT_RECORD_V2_SIZE 32
#define TAVLDRV_SORT_RECORD_V2_LEVEL 10

#define TAVLDRV_HEADER_FOOTER_RECORD_VERSION 2u
#define TAVLDRV_HEADER_FOOTER_RECORD_V1_SIZE 104
#define TAVLDRV_HEADER_FOOTER_RECORD_V1_LEVEL 8
#define TAVLDRV_HEADER_FOOTER_RECORD_V2_SIZE 108
#define TAVLDRV_HEADER_FOOTER_RECORD_V2_LEVEL 10

/* The preset item has no version 1 record: only version 2 is served. */
#define TAVLDRV_PRESET_RECORD_VERSION 2u
#define TAVLDRV_PRESET_RECORD_V1_SIZE 0
#define TAVLDRV_PRESET_RECORD_V1_LEVEL 0
#define TAVLDRV_PRESET_RECORD_V2_SIZE 824
#define TAVLDRV_PRESET_RECORD_V2_LEVEL 11

/* The paper rotation's record is version 2 in the layout of TAVLDrvValueRecord at every level. */
#define TAVLDRV_PAPER_ROTATION_RECORD_VERSION 2u

#ifdef __cplusplus
}
#endif

#endif
