/* Capabilities of the TAVLDrv calls of libtavlexc.so: the ids TAVLDrvGetCaps takes, what each
 * reports, and the all-capabilities record. Included by tavl/tavldrv.h; applications include that.
 *
 * TAVLDrvGetCaps(handle, id, buffer) answers in one of four forms:
 *   scalar  the value itself (a flag 0/1, a count, a limit); the buffer is not used.
 *   list    the number of entries; with a buffer, that many 32-bit values are written.
 *   names   the number of entries; with a buffer, that many fixed-size ANSI entries are written
 *           (TAVLDRV_CAPS_NAME_SIZE or TAVLDRV_CAPS_SOURCE_NAME_SIZE bytes, each zero-terminated
 *           within its entry).
 *   pair    two 16-bit values, written as a TAVLDrvCapsPair when a buffer is given, and returned
 *           packed as (second << 16) | first.
 * A list or names capability is sized with a first call with a null buffer, then called again with
 * a buffer of count entries. -1 means the information cannot be built; 0 means nothing to report.
 * An id the printer does not support at the handle's level (its bit is clear) answers 0.
 *
 * Sizes and margins are in tenths of a millimetre unless said otherwise. Each id names the API
 * level from which it exists when that is above 1. */
#ifndef TAVL_TAVLDRV_CAPS_H
#define TAVL_TAVLDRV_CAPS_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Special ids ---------------------------------------------------------------------------- */

/* The status-support bitmap: returns its length (32 bytes below level 6, 64 from level 6); with a
 * buffer of that length it is filled. The bit of status id n is TAVLDRV_ID_BIT (see tavldrv.h). */
#define TAVLDRV_CAPS_STATUS_BITMAP 0u
/* Builds the all-capabilities record and returns its address (0 when it cannot be allocated; -1
 * while the printer's settings INI is refused for its size, see tavldrv.h). The buffer is not used.
 * Free the record with TAVLDRV_CAPS_FREE_ALL. */
#define TAVLDRV_CAPS_ALL 0x80000001u
/* Frees a record of TAVLDRV_CAPS_ALL given as the buffer; returns 1 (also for a null record). */
#define TAVLDRV_CAPS_FREE_ALL 0x80000002u

/* ---- Entry forms ---------------------------------------------------------------------------- */

/* Bytes of one entry of a names capability: paper-source names, and every other name. */
#define TAVLDRV_CAPS_SOURCE_NAME_SIZE 24
#define TAVLDRV_CAPS_NAME_SIZE 64

/* Two 16-bit values of a pair capability. */
typedef struct TAVLDrvCapsPair {
    uint16_t first;
    uint16_t second;
} TAVLDrvCapsPair;

/* One entry of TAVLDRV_CAPS_PAPER_SIZES. */
typedef struct TAVLDrvCapsPaperSize {
    int32_t width;
    int32_t length;
} TAVLDrvCapsPaperSize;

/* ---- Capability ids ------------------------------------------------------------------------- */

/* scalar: 1 (settings files may be loaded). */
#define TAVLDRV_CAPS_SETTINGS_FILE 1u
/* list: the paper sources (dmDefaultSource values) the model allows now. */
#define TAVLDRV_CAPS_PAPER_SOURCES 2u
/* names (24 bytes): the names of TAVLDRV_CAPS_PAPER_SOURCES, in its order. */
#define TAVLDRV_CAPS_PAPER_SOURCE_NAMES 3u
/* list: the media types allowed now. */
#define TAVLDRV_CAPS_MEDIA_TYPES 4u
/* names (64 bytes): the names of TAVLDRV_CAPS_MEDIA_TYPES. */
#define TAVLDRV_CAPS_MEDIA_TYPE_NAMES 5u
/* list: the output trays, led by 0 (automatic); just {0} when fewer than two trays remain. */
#define TAVLDRV_CAPS_OUTPUT_TRAYS 6u
/* names (64 bytes): the names of TAVLDRV_CAPS_OUTPUT_TRAYS. */
#define TAVLDRV_CAPS_OUTPUT_TRAY_NAMES 7u
/* scalar: 1 for a colour machine, else 0. */
#define TAVLDRV_CAPS_COLOR_MACHINE 8u
/* scalar: 1 when the model prints landscape pages, else 0. */
#define TAVLDRV_CAPS_LANDSCAPE 9u
/* list: the papers (dmPaperSize values). */
#define TAVLDRV_CAPS_PAPERS 10u
/* names (64 bytes): the names of TAVLDRV_CAPS_PAPERS. */
#define TAVLDRV_CAPS_PAPER_NAMES 11u
/* list of TAVLDrvCapsPaperSize (8 bytes each): the sizes of TAVLDRV_CAPS_PAPERS. */
#define TAVLDRV_CAPS_PAPER_SIZES 12u
/* pair {width, length}: the largest and the smallest custom paper. */
#define TAVLDRV_CAPS_CUSTOM_PAPER_MAX 13u
#define TAVLDRV_CAPS_CUSTOM_PAPER_MIN 14u
/* list: the output papers (scaled printing onto another paper); 1024 is "same as the paper". */
#define TAVLDRV_CAPS_OUTPUT_PAPERS 15u
/* names (64 bytes): the names of TAVLDRV_CAPS_OUTPUT_PAPERS. */
#define TAVLDRV_CAPS_OUTPUT_PAPER_NAMES 16u
/* scalar: the largest number of copies. */
#define TAVLDRV_CAPS_COPIES_MAX 17u
/* list: the print methods of TAVLDRV_STATUS_PRINT_METHOD the model offers. */
#define TAVLDRV_CAPS_PRINT_METHODS 18u
/* scalar: 1 when scaled printing is offered, 0 when not, -1 when it cannot be told. */
#define TAVLDRV_CAPS_SCALE 19u
/* pair {horizontal, vertical}: the largest and the smallest scale. */
#define TAVLDRV_CAPS_SCALE_MAX 20u
#define TAVLDRV_CAPS_SCALE_MIN 21u
/* scalar: 1 when cover sheets can be chosen. */
#define TAVLDRV_CAPS_COVER 22u
/* scalar: 1 when mark (separator) sheets can be chosen. */
#define TAVLDRV_CAPS_MARK_SHEET 23u
/* scalar: 1 (pages per sheet may be set). */
#define TAVLDRV_CAPS_NUP 24u
/* scalar: 1 when a duplex unit is installed. */
#define TAVLDRV_CAPS_DUPLEX_UNIT 25u
/* scalar: the largest and smallest binding margin of odd and of even pages. */
#define TAVLDRV_CAPS_ODD_MARGIN_MAX 26u
#define TAVLDRV_CAPS_ODD_MARGIN_MIN 27u
#define TAVLDRV_CAPS_EVEN_MARGIN_MAX 28u
#define TAVLDRV_CAPS_EVEN_MARGIN_MIN 29u
/* list: the watermark kinds of TAVLDRV_STATUS_WATERMARK (1 text, 2 image, 3 overlay, 128 pattern). */
#define TAVLDRV_CAPS_WATERMARK_KINDS 30u
/* scalar: 1 (stored watermarks may be chosen). */
#define TAVLDRV_CAPS_WATERMARKS 31u
/* list: the watermark numbers of TAVLDRV_STATUS_WATERMARK_SELECT: 256 (the application's own
 * watermark) first, then one number per stored watermark. */
#define TAVLDRV_CAPS_WATERMARK_NUMBERS 32u
/* names (64 bytes): an empty first entry, then each stored watermark's text or picture name. */
#define TAVLDRV_CAPS_WATERMARK_NAMES 33u
/* scalar: 1 when the page may be shifted (TAVLDRV_STATUS_SHIFT). */
#define TAVLDRV_CAPS_SHIFT 34u
/* scalar: the largest and smallest horizontal and vertical shift (0 without TAVLDRV_CAPS_SHIFT). */
#define TAVLDRV_CAPS_SHIFT_X_MAX 35u
#define TAVLDRV_CAPS_SHIFT_X_MIN 36u
#define TAVLDRV_CAPS_SHIFT_Y_MAX 37u
#define TAVLDRV_CAPS_SHIFT_Y_MIN 38u
/* list: the sort, staple and punch types allowed now. */
#define TAVLDRV_CAPS_SORT_TYPES 39u
#define TAVLDRV_CAPS_STAPLE_TYPES 40u
#define TAVLDRV_CAPS_PUNCH_TYPES 41u
/* scalar: 1 when the output direction can be set. */
#define TAVLDRV_CAPS_OUTPUT_DIRECTION 42u
/* scalar: 1 when orderly (offset) output can be chosen. */
#define TAVLDRV_CAPS_ORDERLY_OUTPUT 43u
/* scalar: 1 when blank pages can be left out. */
#define TAVLDRV_CAPS_WHITE_PAPER 44u
/* list: the printer languages; -1 (error TAVLDRV_ERROR_CAPS_REFUSED) for a model of driver type 1. */
#define TAVLDRV_CAPS_EMULATIONS 45u
/* scalar: 1 when a user id can be set. */
#define TAVLDRV_CAPS_USER_ID 46u
/* list: the print areas. */
#define TAVLDRV_CAPS_PRINT_AREAS 47u
/* scalar: 1 when the paper may be turned. */
#define TAVLDRV_CAPS_PAPER_ROTATION 48u
/* scalar: 1 when the job actions can be set: merge (the job stacker is installed), proof and
 * security (the printer has a hard disk), stored and overlay. 0 for a terminal-server client. */
#define TAVLDRV_CAPS_ACTION_MERGE 49u
#define TAVLDRV_CAPS_ACTION_PROOF 50u
#define TAVLDRV_CAPS_ACTION_SECURITY 51u
#define TAVLDRV_CAPS_ACTION_STORED 52u
#define TAVLDRV_CAPS_ACTION_OVERLAY 53u
/* list: the resolution ids the model offers now (for TAVLDRV_STATUS_RESOLUTION). */
#define TAVLDRV_CAPS_RESOLUTIONS 54u
/* scalar: 1 when the colour planes can be chosen. */
#define TAVLDRV_CAPS_COLOR_PLANES 55u
/* list (level 2): the mark-sheet papers, ended by 0 when the paper may be left to the printer. */
#define TAVLDRV_CAPS_MARK_SHEET_PAPERS 56u
/* scalar (level 4): bit 2 of the model's "TAVLAPIFunc1". */
#define TAVLDRV_CAPS_MODEL_FUNCTION 57u
/* Ids 58, 59, 68 and 87 report 0. */
/* scalar (level 6): 1 when colours can be adjusted per object (text, lines, images). */
#define TAVLDRV_CAPS_ADJUST_MODE 60u
/* list (level 6): the colour modes; 255 (all objects) is added when the model offers it. */
#define TAVLDRV_CAPS_COLOR_MODES 61u
/* scalar (level 6): 1 when brightness, contrast, saturation and colour balance can be set. */
#define TAVLDRV_CAPS_BRIGHTNESS 62u
#define TAVLDRV_CAPS_CONTRAST 63u
#define TAVLDRV_CAPS_SATURATION 64u
#define TAVLDRV_CAPS_COLOR_BALANCE 65u
/* list (level 6): the staple and punch options of the model, when any type is allowed. */
#define TAVLDRV_CAPS_STAPLE_OPTIONS 66u
#define TAVLDRV_CAPS_PUNCH_OPTIONS 67u
/* scalar (level 6): 1 when pages can be fitted to A4. */
#define TAVLDRV_CAPS_A4_FIT 69u
/* scalar (level 7): 1 when the colour revision can be set. */
#define TAVLDRV_CAPS_COLOR_REVISION 70u
/* scalar (level 8): 1 when a header and footer can be printed. */
#define TAVLDRV_CAPS_HEADER_FOOTER 71u
/* scalar (level 10): 1 when the printer has the EMF-spooling choice (its spool type and port decide
 * it: TAVLDRV_STATUS_EMF_SPOOL reads it and takes only that value); 1 when image printing can be
 * set. */
#define TAVLDRV_CAPS_EMF_SPOOL 72u
#define TAVLDRV_CAPS_IMAGE_PRINT 73u
/* scalar (level 10): 1 when the handle works above level 9, so the track id can be read and set. */
#define TAVLDRV_CAPS_TRACK_ID 74u
/* list (level 10): the fold types: {0}, or {0, 1, 2, 3} with a folding unit. */
#define TAVLDRV_CAPS_FOLD_TYPES 75u
/* scalar (level 10): the longest separation-sheet cycle when separation sheets can be chosen. */
#define TAVLDRV_CAPS_SEPARATION_CYCLE_MAX 76u
/* list (level 10): the watermark kinds that print in two planes (1 text, 2 image). */
#define TAVLDRV_CAPS_TWO_PLANE_WATERMARKS 77u
/* scalar (level 10): 1 when the watermark's and the header's printing order can be set. */
#define TAVLDRV_CAPS_WATERMARK_ORDER 78u
#define TAVLDRV_CAPS_HEADER_FOOTER_ORDER 79u
/* scalar (level 10): 1 when a notice can be sent when the job completes or fails. */
#define TAVLDRV_CAPS_JOB_COMPLETE_NOTICE 80u
#define TAVLDRV_CAPS_JOB_ERROR_NOTICE 81u
/* scalar (level 10): 0 without printer authentication, 1 with it, 2 also with the secure mode. */
#define TAVLDRV_CAPS_AUTHENTICATION 82u
/* scalar (level 10): the most digits of a job password (4 or 8; 0 without the item). */
#define TAVLDRV_CAPS_JOB_PASSWORD_LENGTH 83u
/* scalar (level 11): 1 when the printed anti-copy pattern can be set. */
#define TAVLDRV_CAPS_COPY_PROTECT 84u
/* list (level 11): the preset numbers 1 to the number of presets. */
#define TAVLDRV_CAPS_PRESETS 85u
/* names (64 bytes, level 11): the preset names. */
#define TAVLDRV_CAPS_PRESET_NAMES 86u
/* scalar (level 12): 1 when the manual tray's paper orientation can be set. */
#define TAVLDRV_CAPS_MANUAL_TRAY_ORIENTATION 88u
/* scalar (level 12): the authentication switch (1 on) when authentication can be set, else 0. */
#define TAVLDRV_CAPS_AUTHENTICATION_STATE 89u
/* scalar (level 12): the longest authentication user name and password. */
#define TAVLDRV_CAPS_AUTH_USER_NAME_LENGTH 90u
#define TAVLDRV_CAPS_AUTH_PASSWORD_LENGTH 91u
/* list (level 12): the authentication modes of TAVLDRV_STATUS_AUTHENTICATION_MODE. */
#define TAVLDRV_CAPS_AUTHENTICATION_MODES 92u
/* scalar (level 6): 1 when the adjusted object can be chosen. */
#define TAVLDRV_CAPS_ADJUST_OBJECT 257u
/* scalar (level 6): the largest and smallest brightness, contrast, saturation and colour balance,
 * as unsigned 16-bit values (two's complement for a negative limit; 65535 without the item). */
#define TAVLDRV_CAPS_BRIGHTNESS_MAX 258u
#define TAVLDRV_CAPS_BRIGHTNESS_MIN 259u
#define TAVLDRV_CAPS_CONTRAST_MAX 260u
#define TAVLDRV_CAPS_CONTRAST_MIN 261u
#define TAVLDRV_CAPS_SATURATION_MAX 262u
#define TAVLDRV_CAPS_SATURATION_MIN 263u
#define TAVLDRV_CAPS_COLOR_BALANCE_MAX 264u
#define TAVLDRV_CAPS_COLOR_BALANCE_MIN 265u
/* list and names (64 bytes) (level 6): the print and balance macros. */
#define TAVLDRV_CAPS_PRINT_MACROS 266u
#define TAVLDRV_CAPS_PRINT_MACRO_NAMES 267u
#define TAVLDRV_CAPS_BALANCE_MACROS 268u
#define TAVLDRV_CAPS_BALANCE_MACRO_NAMES 269u
/* scalar (level 6): 1 when user qualities can be selected. */
#define TAVLDRV_CAPS_USER_QUALITY 270u
/* list and names (64 bytes) (level 6): the user-quality codes (160, the application's own quality,
 * first; then 32 + the number of each stored quality) and their names. */
#define TAVLDRV_CAPS_USER_QUALITIES 271u
#define TAVLDRV_CAPS_USER_QUALITY_NAMES 272u
/* scalar (level 6): 1 when eco colour can be set. */
#define TAVLDRV_CAPS_ECO_COLOR 273u
/* scalar (level 6): 0 without toner save, 1 or 2 with it (2: it needs the application's own quality). */
#define TAVLDRV_CAPS_TONER_SAVE 274u
/* list (level 6): the toner-save levels. */
#define TAVLDRV_CAPS_TONER_SAVE_LEVELS 275u
/* scalar (level 10): 1 when colour matching can be set. */
#define TAVLDRV_CAPS_COLOR_MATCHING 276u
/* list (level 10): the colour-matching types and intents; names (64 bytes) of the intents. */
#define TAVLDRV_CAPS_ICM_TYPES 277u
#define TAVLDRV_CAPS_ICM_INTENTS 278u
#define TAVLDRV_CAPS_ICM_INTENT_NAMES 279u
/* scalar (level 10): 1 when the printed side can be chosen. */
#define TAVLDRV_CAPS_PRINTER_SIDE 280u
/* list and names (64 bytes) (level 10): the colour-matching modes. */
#define TAVLDRV_CAPS_COLOR_MATCHING_MODES 281u
#define TAVLDRV_CAPS_COLOR_MATCHING_MODE_NAMES 282u

/* The highest capability id. */
#define TAVLDRV_CAPS_LAST 282u

/* ---- The all-capabilities record (TAVLDRV_CAPS_ALL) ------------------------------------------ */

/* A list of the record: count entries of the size the capability gives (4-byte values, 8-byte
 * paper sizes, 24- or 64-byte ANSI names). */
typedef struct TAVLDrvCapsList {
    uint32_t count;
    void* entries;
} TAVLDrvCapsList;

/* Field capsN holds capability N. Fields lie in the fixed order of the 32-bit record (632 bytes);
 * in a 64-bit process every pointer takes 8 bytes and every list 16 (count, 4 bytes of padding,
 * pointer), so the record is 1,032 bytes. A scalar holds the capability's result (-1 included); a
 * pair the two values; a list is 0/null when its capability gave nothing. A capability is fetched
 * only when the status item it belongs to is supported (TAVLDRV_CAPS_STATUS_BITMAP); the lists of
 * ids 32 and 33 only when id 31 answered, ids 35-38 only when id 34 did. */
typedef struct TAVLDrvAllCaps {
    uint8_t* statusBitmap; /* the status-support bitmap, 32 or 64 bytes */
    int32_t caps1;
    TAVLDrvCapsList caps2, caps3, caps4, caps5, caps6, caps7;
    int32_t caps8, caps9;
    TAVLDrvCapsList caps10, caps11, caps12;
    TAVLDrvCapsPair caps13, caps14;
    TAVLDrvCapsList caps15, caps16;
    int32_t caps17;
    TAVLDrvCapsList caps18;
    int32_t caps19;
    TAVLDrvCapsPair caps20, caps21;
    int32_t caps22, caps23, caps24, caps25, caps26, caps27, caps28, caps29;
    TAVLDrvCapsList caps30;
    int32_t caps31;
    TAVLDrvCapsList caps32, caps33;
    int32_t caps34, caps35, caps36, caps37, caps38;
    TAVLDrvCapsList caps39, caps40, caps41;
    int32_t caps42, caps43, caps44;
    TAVLDrvCapsList caps45;
    int32_t caps46;
    TAVLDrvCapsList caps47;
    int32_t caps48, caps49, caps50, caps51, caps52, caps53;
    TAVLDrvCapsList caps54;
    int32_t caps55;
    TAVLDrvCapsList caps56;
    int32_t caps57;
    /* From here on only at effective level 6 or higher. */
    TAVLDrvCapsList caps66, caps67;
    int32_t caps60, caps257;
    TAVLDrvCapsList caps61;
    int32_t caps62, caps258, caps259, caps63, caps260, caps261, caps64, caps262, caps263, caps65, caps264, caps265;
    TAVLDrvCapsList caps266, caps267, caps268, caps269;
    int32_t caps270;
    TAVLDrvCapsList caps271, caps272;
    int32_t caps69, caps273, caps274;
    TAVLDrvCapsList caps275;
    int32_t caps70, caps71, caps72, caps73, caps74;
    TAVLDrvCapsList caps75;
    int32_t caps76;
    TAVLDrvCapsList caps77;
    int32_t caps78, caps79, caps80, caps81, caps82, caps83, caps276;
    TAVLDrvCapsList caps277, caps278, caps279;
    int32_t caps280;
    TAVLDrvCapsList caps281, caps282, caps85, caps86;
    int32_t caps84, reserved, caps88, caps89, caps90, caps91;
    TAVLDrvCapsList caps92;
} TAVLDrvAllCaps;

#ifdef __cplusplus
}
#endif

#endif
