/* The application interface of libtavlexc.so, the TAVL printer driver's library for other programs:
 * the versioned TAVLDrv calls declared here, the Exc calls of tavl/tavlexc.h, the capability ids
 * of tavl/tavldrv_caps.h and the status items of tavl/tavldrv_status.h. Include this header only;
 * it is C99 and C++.
 *
 * An application loads the library from the printer's driver folder (it is installed there as
 * tavlexc.DLL) and resolves the calls by name. Printer names and every text are ANSI.
 *
 * Order of the TAVLDrv calls:
 *   1. TAVLDrvCheckAPIVer (optional): the API level the printer's model supports.
 *   2. TAVLDrvEnable: a handle on the printer.
 *   3. TAVLDrvInit: the API version the application was written for; from now on the handle works
 *      at the lower of that version and the model's level (the effective level).
 *   4. In any order: TAVLDrvGetCaps (what the model allows), TAVLDrvGetStatus and TAVLDrvSetStatus
 *      (one print setting at a time), TAVLDrvGetDevmode and TAVLDrvGetDevmodeEx (whole device
 *      modes), TAVLDrvSaveQualityData and TAVLDrvRestoreQualityData, TAVLDrvGetLastError.
 *   5. TAVLDrvDisable.
 * Each level adds capability ids and status items; a model at level 0 offers none. The levels,
 * the support bitmaps and the last error belong to the handle: its printer's level and bitmaps are
 * taken when it is enabled, and only TAVLDrvInit of that handle changes its effective level; no
 * call about another printer or on another handle changes them. One thing is per process: the
 * effective level a handle starts at before its own TAVLDrvInit, which is the level TAVLDrvCheckAPIVer
 * or TAVLDrvEnable last found for a model at level 3 or below, else the version TAVLDrvInit last
 * declared on any handle (3 at first). Calls on one handle must not overlap. Nothing is saved to
 * the printer but what a status item says it keeps, and what TAVLDrvEnable writes into the
 * printer's settings INI: the application's quality slot ("QualityList128" and its name, made again
 * from the first quality entry at every enable) and, when the printer has none yet, the
 * application's own stamp section (a stamp with an empty text). A status set that answered success
 * is not undone by a set of another handle or process made at the same time.
 *
 * The printer's settings INI file (ExcGetIniFileName names it) is refused while it is larger than
 * 8 MiB: every user may write the shared one, and the driver neither reads nor writes a file grown
 * past that. Until it is cut back, the calls that answer from it fail rather than answer with the
 * model's defaults: TAVLDrvEnable (null), TAVLDrvGetDevmode and TAVLDrvGetDevmodeEx for
 * TAVLDRV_DM_STORED and TAVLDRV_DM_DEFAULT, TAVLDrvGetCaps for TAVLDRV_CAPS_ALL, the paper names
 * and sizes (they hold the custom sizes) and the preset, stored-watermark and user-quality lists,
 * TAVLDrvGetStatus for TAVLDRV_STATUS_PRINT_METHOD,
 * TAVLDRV_STATUS_WATERMARK and TAVLDRV_STATUS_PRESET, and every TAVLDrvSetStatus (each starts from
 * the stored settings): -1 with TAVLDRV_ERROR_SETTINGS_FILE, the system's last error
 * ERROR_FILE_TOO_LARGE (223). A handle enabled before keeps its own settings, and the other calls
 * answer from them. Up to 8 MiB the file is read whole: its custom sizes and stamps are answered
 * whatever its size. A status set whose write the file refuses (one that would take it past the
 * bound) fails the same way and changes nothing. */
#ifndef TAVL_TAVLDRV_H
#define TAVL_TAVLDRV_H

#include <stdint.h>

#include "tavl/tavldrv_caps.h"
#include "tavl/tavldrv_status.h"
#include "tavl/tavlexc.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The highest API version (level) of this interface. */
#define TAVLDRV_API_VERSION 12u

/* A printer enabled for the TAVLDrv calls (opaque). */
typedef struct TAVLDrvHandle TAVLDrvHandle;

/* The application's version record of TAVLDrvInit. */
typedef struct TAVLDrvVersion {
    uint32_t reserved;   /* not read */
    uint32_t apiVersion; /* the API version the application was written for, e.g. TAVLDRV_API_VERSION */
} TAVLDrvVersion;

/* ---- Id bitmaps ----------------------------------------------------------------------------- */

/* The status-support bitmap and the change report of TAVLDrvSetStatus hold one bit per status id:
 * TAVLDRV_BITMAP_SIZE bytes from effective level 6, TAVLDRV_BITMAP_SIZE_BELOW_6 bytes below it
 * (ids from 257 then do not exist). The bit of id n lies in byte (n - 1) / 8 under the mask
 * 0x80 >> ((n - 1) % 8). */
#define TAVLDRV_BITMAP_SIZE 64
#define TAVLDRV_BITMAP_SIZE_BELOW_6 32
/* Non-zero when the bit of id (1 to 8 x the bitmap's size) is set in the bitmap (an array of
 * uint8_t). */
#define TAVLDRV_ID_BIT(bitmap, id) ((bitmap)[((id) - 1u) >> 3] & (0x80u >> (((id) - 1u) & 7u)))

/* ---- Device modes --------------------------------------------------------------------------- */

/* Bytes of the device mode TAVLDrvGetDevmode hands out: the public DEVMODEW part (220 bytes, its
 * texts UTF-16) followed by the driver's private part. */
#define TAVLDRV_DEVMODE_SIZE 1236

/* Requests of TAVLDrvGetDevmode and TAVLDrvGetDevmodeEx. Of TAVLDRV_DM_STORED, TAVLDRV_DM_DEFAULT
 * and TAVLDRV_DM_CURRENT the first one set decides; the other flags add to it. */
#define TAVLDRV_DM_STORED 0x01u        /* the settings the driver keeps for the printer */
#define TAVLDRV_DM_DEFAULT 0x02u       /* the printer's default device mode, with the stored settings */
#define TAVLDRV_DM_CURRENT 0x04u       /* the handle's current settings, validated again */
#define TAVLDRV_DM_VALIDATE 0x08u      /* TAVLDrvGetDevmodeEx only, alone: the caller's device mode,
                                          validated against the model */
#define TAVLDRV_DM_QUERY_DEVICE 0x10u  /* with STORED or DEFAULT: the printer's configuration is asked */
#define TAVLDRV_DM_NOTIFICATION 0x20u  /* level 10: the print-notification library is asked */
#define TAVLDRV_DM_REFRESH_LISTS 0x40u /* level 11: the list of saved settings files is refreshed */

/* ---- Setting a status item ------------------------------------------------------------------ */

/* The mode of TAVLDrvSetStatus: what a record of a newer structure version than the item's does. */
#define TAVLDRV_SET_ADAPT 1u  /* the item is set from the fields of its own version */
#define TAVLDRV_SET_STRICT 2u /* nothing is set; the item's version is returned */

/* ---- Error codes of TAVLDrvGetLastError (stored from effective level 9 on) ------------------- */

#define TAVLDRV_ERROR_NO_KNOWN_FLAG 1       /* the device-mode request has no known flag */
#define TAVLDRV_ERROR_UNSUPPORTED_STATUS 2  /* the status id is not supported, or its setting is not
                                               available now */
#define TAVLDRV_ERROR_CAPS_REFUSED 3        /* the capability is refused for this model */
#define TAVLDRV_ERROR_MISSING_ARGUMENT 5    /* a record or device mode the call needs is null */
#define TAVLDRV_ERROR_VERSION 6             /* the record's structure version or the level does not
                                               admit the item */
#define TAVLDRV_ERROR_NOT_ALLOWED 7         /* the model's rules refuse the change, or it did not
                                               read back as asked */
#define TAVLDRV_ERROR_FONT_MISSING 8        /* a font named in the record is not installed */
#define TAVLDRV_ERROR_STAMP_MISSING 9       /* the application's own watermark is not stored */
#define TAVLDRV_ERROR_FILE 10               /* a file named in the record does not exist or cannot
                                               be made */
#define TAVLDRV_ERROR_BAD_TEXT 11           /* a text holds a character it may not */
#define TAVLDRV_ERROR_NEEDS_ADMINISTRATOR 14 /* the change needs administrator rights */
#define TAVLDRV_ERROR_GENERAL 100           /* the printer cannot be opened, the item has no such
                                               call, memory ran out, or a step failed */
#define TAVLDRV_ERROR_NEEDS_QUALITY_SLOT 1000 /* the change needs the application's own quality
                                                 (user quality code 160) selected */
#define TAVLDRV_ERROR_SETTINGS_FILE 1001    /* a settings file cannot be loaded, or the printer's
                                               settings INI is refused for its size (see above) */
#define TAVLDRV_ERROR_TERMINAL_SERVER 1002  /* the change is refused to a terminal-server client */
/* Codes 4, 12 and 13 are not used. */

/* ---- The calls ------------------------------------------------------------------------------ */

/* Applications leave TAVL_API undefined; the library defines it to export its calls. */
#ifndef TAVL_API
#define TAVL_API
#endif

/* The API level (0 to 12) the printer's model supports: its model INI's "TAVLAPIVer" (section
 * "TAVLAPI"), at most 12; without one 0 (3 when the printer's user codes are on). 0 for a null or
 * empty name. A level of 3 or below becomes the process's starting level of handles enabled later;
 * handles already open keep theirs. */
TAVL_API int TAVLDrvCheckAPIVer(const char* printerName);

/* Opens a handle on the printer; null when the name is null or empty or the printer cannot be
 * opened, and while its settings INI is refused for its size (last error ERROR_FILE_TOO_LARGE).
 * Until its TAVLDrvInit the handle works at the process's starting level (see above): the
 * model's level when that is 3 or below. */
TAVL_API TAVLDrvHandle* TAVLDrvEnable(const char* printerName);

/* Declares the application's API version: the handle's effective level becomes the lower of it and
 * the model's level, and stays so until the handle's next TAVLDrvInit; other open handles keep
 * theirs (handles enabled later start at it). 1; 0 for a null handle or record. */
TAVL_API int TAVLDrvInit(TAVLDrvHandle* handle, const TAVLDrvVersion* version);

/* One capability (tavl/tavldrv_caps.h): a scalar, a count, a packed pair, or for TAVLDRV_CAPS_ALL
 * the record's address. buffer: null to size, else the entries to fill. 0 for an id the printer
 * does not support; -1 for a null handle or when it cannot be built (TAVLDRV_ERROR_SETTINGS_FILE
 * for the lists read from a refused settings INI and TAVLDRV_CAPS_ALL, see above). */
TAVL_API intptr_t TAVLDrvGetCaps(TAVLDrvHandle* handle, uint32_t id, void* buffer);

/* Reads a status item (tavl/tavldrv_status.h) into record in the structure version asked (0: the
 * item's own); a null record asks for the size only. Returns the record's size in bytes, the
 * version served stamped in its first field; -1 on failure (TAVLDrvGetLastError tells why; see
 * above for the items read from a refused settings INI). */
TAVL_API int TAVLDrvGetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, uint32_t version);

/* Sets a status item from record as one change: when the model refuses it or it does not read back
 * as asked, the handle's settings are as before the call. changeReport (null, or a bitmap of
 * TAVLDRV_BITMAP_SIZE bytes; TAVLDRV_BITMAP_SIZE_BELOW_6 below level 6) receives the bits of the
 * other status items the change altered. mode: TAVLDRV_SET_ADAPT or TAVLDRV_SET_STRICT.
 * Returns 0 when set; n > 0, the item's structure version, for a record of a newer version (see
 * TAVLDRV_SET_*); -1 when refused (TAVLDrvGetLastError tells why; the change report is zeroed),
 * among others while the settings INI is refused for its size (see above). */
TAVL_API int TAVLDrvSetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, void* changeReport,
                              uint32_t mode);

/* A device mode of the printer (TAVLDRV_DM_*): returns its size (TAVLDRV_DEVMODE_SIZE) and, with
 * a buffer, copies that many bytes into it. The handle keeps the settings built, so later status
 * calls see them. -1 on failure (TAVLDRV_ERROR_NO_KNOWN_FLAG, TAVLDRV_ERROR_GENERAL, and for
 * TAVLDRV_DM_STORED and TAVLDRV_DM_DEFAULT TAVLDRV_ERROR_SETTINGS_FILE when the printer's settings
 * file is refused for its size: the system's last error is then ERROR_FILE_TOO_LARGE). No password
 * or key is handed out: those fields are zero. */
TAVL_API int TAVLDrvGetDevmode(TAVLDrvHandle* handle, uint32_t flags, void* buffer);

/* TAVLDrvGetDevmode for STORED, DEFAULT and CURRENT (devmode is then not read); with exactly
 * TAVLDRV_DM_VALIDATE the caller's device mode devmode is merged into the handle's settings,
 * validated, and handed out like TAVLDrvGetDevmode (a null devmode: TAVLDRV_ERROR_MISSING_ARGUMENT).
 * unused is not read. */
TAVL_API int TAVLDrvGetDevmodeEx(TAVLDrvHandle* handle, uint32_t flags, void* buffer, const void* devmode,
                                 void* unused);

/* Keeps a copy of the handle's quality settings (resolution, colour and image quality, the user
 * quality selected); TAVLDrvEnable keeps one too. 1; 0 for a null handle or without a copy. */
TAVL_API int TAVLDrvSaveQualityData(TAVLDrvHandle* handle);

/* Writes the kept quality settings back into the handle's settings. 1; 0 as above. */
TAVL_API int TAVLDrvRestoreQualityData(TAVLDrvHandle* handle);

/* The error code (TAVLDRV_ERROR_*) of the last failed call on the handle, 0 when none; -1 for a
 * null handle or below effective level 9, where no code is kept. Reading does not clear it. */
TAVL_API int TAVLDrvGetLastError(TAVLDrvHandle* handle);

/* Closes the handle. 1 (also for a null handle). */
TAVL_API int TAVLDrvDisable(TAVLDrvHandle* handle);

#ifdef __cplusplus
}
#endif

#endif
