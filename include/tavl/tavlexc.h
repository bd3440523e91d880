/* The Exc calls of libtavlexc.so: a printer's settings as PJL job-header text. Included by
 * tavl/tavldrv.h; applications include that.
 *
 * An application that writes its own PJL job header hands the header to ExcSetCommandBase and
 * learns which of its "@PJL SET" lines the driver would settle differently under the model's rules
 * (the change text); ExcUpdateCommand tries one more line against it. The handle keeps its own copy
 * of the printer's settings: nothing is saved to the printer.
 *
 * Lines are "@PJL SET NAME = VALUE" ended by CR LF, with a blank before "="; a value in double
 * quotes keeps its blanks ("@PJL SET OWNERNAME = "A. N. Other""), so the header of a job the driver
 * printed is one these calls take. A job command's value holds at most 259 bytes (a longer one
 * makes the line malformed); a line naming no job command is skipped whatever its length (such as
 * the JOBNAME of a long document name the driver writes). The driver writes lines back as
 * "@PJL SET NAME = VALUE \r\n".
 * A header must name APLPAGESIZE, APLPAGELAYOUT, PAPER and TRAY.
 *
 * Results of the calls that return a number:
 *   TAVLEXC_OK          success; also nothing to report (the needed size is then 0);
 *   TAVLEXC_MORE_DATA   the buffer is too small (or null): the needed size was stored; for
 *                       ExcSetCommandBase and ExcUpdateCommand: a change text was produced;
 *   TAVLEXC_FAILED      a null handle, a printer that cannot be opened, a malformed PJL line,
 *                       an unsupported mode, or memory ran out;
 *   TAVLEXC_BASE_REFUSED  ExcSetCommandBase only: no text, or a required command is missing.
 * The printer's settings INI is refused while it is larger than 8 MiB (see tavl/tavldrv.h): the
 * calls that read it then fail with the system's last error ERROR_FILE_TOO_LARGE (223):
 * ExcGetExclusive (null), ExcGetDriverDevmode, ExcSetCommandBase and ExcGetWaterMarkList
 * (TAVLEXC_FAILED). ExcGetIniFileName reads nothing of it and names the file whatever its size, so
 * that the file to cut back can be found. A handle opened before keeps its copy of the settings.
 * Buffer contract: every call that fills a buffer takes its size in bytes, the buffer, and an
 * optional pointer (needed) through which it stores the size the whole answer takes, terminating
 * NULs included, whether or not the buffer is large enough. The buffer is written only when the
 * whole answer fits. Ask with size 0 and a null buffer first, then with a buffer of that size.
 * A list answer is a multi-string: each string followed by its NUL, and one more NUL after the
 * last; an empty list has size 0. */
#ifndef TAVL_TAVLEXC_H
#define TAVL_TAVLEXC_H

#ifdef __cplusplus
extern "C" {
#endif

/* A printer opened for the Exc calls (opaque). */
typedef struct TAVLExcHandle TAVLExcHandle;

#define TAVLEXC_OK 0
#define TAVLEXC_MORE_DATA 1
#define TAVLEXC_FAILED (-1)
#define TAVLEXC_BASE_REFUSED (-2)

/* The mode of ExcGetDriverDevmode: the printer's current settings. */
#define TAVLEXC_DEVMODE_CURRENT 1
/* Bytes of the device mode ExcGetDriverDevmode hands out: the public DEVMODEA part (156 bytes, its
 * texts ANSI) followed by the driver's private part. */
#define TAVLEXC_DEVMODE_SIZE 1172

/* allowedOnly of ExcGetCommandValue. */
#define TAVLEXC_ALL_VALUES 0
#define TAVLEXC_ALLOWED_VALUES 1

/* kind of ExcGetWaterMarkList. */
#define TAVLEXC_WATERMARK_TEXT 0
#define TAVLEXC_WATERMARK_IMAGE 1

/* Applications leave TAVL_API undefined; the library defines it to export its calls. */
#ifndef TAVL_API
#define TAVL_API
#endif

/* Opens a handle on the printer with a copy of its stored settings and the job-control user code;
 * null when the printer or its settings cannot be opened (last error ERROR_FILE_TOO_LARGE for a
 * settings INI refused for its size). */
TAVL_API TAVLExcHandle* ExcGetExclusive(const char* printerName);

/* Closes the handle; a null handle is ignored. */
TAVL_API void ExcFreeExclusive(TAVLExcHandle* handle);

/* The path of the printer's settings INI file, zero-terminated. TAVLEXC_OK, TAVLEXC_MORE_DATA, or
 * TAVLEXC_FAILED when the printer cannot be opened or the file is refused for its size. */
TAVL_API int ExcGetIniFileName(const char* printerName, int bufferSize, char* buffer, int* needed);

/* The printer's current device mode in the ANSI layout (TAVLEXC_DEVMODE_SIZE bytes, the printer's
 * name in dmDeviceName, cut to 31 bytes; no password or key). mode: TAVLEXC_DEVMODE_CURRENT.
 * needed receives the size first. TAVLEXC_MORE_DATA for a null or short buffer, TAVLEXC_FAILED for
 * another mode or a printer that cannot be read (its settings INI refused for its size among them),
 * else TAVLEXC_OK. */
TAVL_API int ExcGetDriverDevmode(const char* printerName, int mode, int bufferSize, void* buffer, int* needed);

/* Applies a whole PJL job header: starts again from the printer's stored settings, applies every
 * line whose name is a job command (other lines are skipped and later left out of the base), lets
 * the model settle the settings and compares them with the text. The lines are applied command by
 * command in the driver's own order, not in the header's, so a header of distinct commands settles
 * alike in every order of its lines, and a margin (MARGINODD, MARGINEVEN: dots at the destination
 * resolution) is read at the resolution the header settles to; the settled base set again is kept
 * as it is. Under a uniform scale (the printer's scale type is SCALETYPE = PAPERSCALE, also while
 * SCALETYPE = OFF turns scaling off) PAPERSCALEH settles to the width's value: that of the
 * PAPERSCALEW line, or the printer's width when the header has none or one whose value is not
 * taken. A value the printer does not take is not applied, a number outside the limits
 * ExcGetCommandValue lists is settled to the nearer limit, and a number that is not decimal digits
 * alone (an empty value too) is not applied; the change text then names the value the printer
 * keeps. A command named on several lines is reported when any of its lines differs from the value
 * it settles on (a later line whose value is not taken leaves the earlier line's value, which the
 * change names). A job command the settled base no longer holds (for example a FORCEFEED line no
 * staple or punch calls for) is named in the change text with an empty value
 * ("@PJL SET NAME =  \r\n"). changeSize (optional) receives the size of the change text.
 * TAVLEXC_MORE_DATA when a change text was produced (fetch it with ExcGetCommandChange), TAVLEXC_OK
 * when the model keeps the header as it is, TAVLEXC_FAILED for a malformed line or stored settings
 * that cannot be read (the handle then holds none until a later ExcSetCommandBase reads them),
 * TAVLEXC_BASE_REFUSED for a null or empty text or one without APLPAGESIZE, APLPAGELAYOUT, PAPER or
 * TRAY. The header, rewritten with the settled values, is the base text (ExcGetCommandBase). */
TAVL_API int ExcSetCommandBase(TAVLExcHandle* handle, const char* text, int* changeSize);

/* Applies one more "@PJL SET" line to the handle's own settled settings (the printer's stored
 * settings are not read again): a choice's setting, and each setting the choice implies, runs the
 * model's actions for it when its value changes, a number is written as a set writes it, the model
 * settles them, and the change text names each line of the base that settles otherwise, and the
 * line's own when the value kept is not the one sent. Under a uniform scale the length follows the
 * width as in a set: the width's own write moves PAPERSCALEH along (PAPERSCALEW = 75 names
 * PAPERSCALEH = 75), and a PAPERSCALEH line, or SCALETYPE = PAPERSCALE, leaves PAPERSCALEH at the
 * width's value, which the change names when it differs from the line's or the base's. A value the
 * printer does not take, a number that is not decimal digits alone (an empty value too) and a value
 * name the command lacks change nothing: the base keeps its line and the change names the value
 * kept. A margin keeps its length: when the destination resolution moves, its line names the dots
 * at the new resolution. Results as ExcSetCommandBase; TAVLEXC_OK with nothing changed when there
 * is no base, or the line's command is not in the base or cannot be updated. */
TAVL_API int ExcUpdateCommand(TAVLExcHandle* handle, const char* line, int* changeSize);

/* The base text (the header with the settled values), zero-terminated; size 0 without a base. */
TAVL_API int ExcGetCommandBase(TAVLExcHandle* handle, int bufferSize, char* buffer, int* needed);

/* The change text of the last set or update: the lines whose values the model settled differently,
 * zero-terminated. A change text is handed out once: once copied, the next call reports size 0. */
TAVL_API int ExcGetCommandChange(TAVLExcHandle* handle, int bufferSize, char* buffer, int* needed);

/* The value names of a job command as a multi-string: with TAVLEXC_ALL_VALUES every value the
 * command names (for a printer-option command such as PAPER or TRAY, those of the options the
 * printer offers), whether or not this printer takes it; with TAVLEXC_ALLOWED_VALUES only those
 * the printer takes and the model's rules accept together with the base (the command must be in
 * the base): exactly those a set keeps, each once, so ExcSetCommandBase of the base with any of
 * them changes and drops nothing (FORCEFEED is listed only while staple or punch calls for it; a
 * value that depends on another line, such as BINDING on DUPLEX, is listed whenever a set keeps
 * it). A number command gives three entries: its minimum, maximum and step; they are the limits
 * of the command's own value (under a uniform scale a set or an update settles PAPERSCALEH to the
 * width's value, whatever its limits allow). Size 0 for a name that is not a job command. */
TAVL_API int ExcGetCommandValue(TAVLExcHandle* handle, const char* name, int allowedOnly, int bufferSize, char* buffer,
                                int* needed);

/* The options the printer offers for a printer-option command (for example TRAY, OUTBIN, DUPLEX),
 * as a multi-string; size 0 for another name. */
TAVL_API int ExcGetPrinterOption(TAVLExcHandle* handle, const char* name, int bufferSize, char* buffer, int* needed);

/* The value a printer-value command (for example MEMORYSIZE, USERCODE, TRAYPAPER1) holds in the
 * printer's configuration, zero-terminated (texts in double quotes); size 0 when it has none. */
TAVL_API int ExcGetPrinterValue(TAVLExcHandle* handle, const char* name, int bufferSize, char* buffer, int* needed);

/* The stored watermarks of a kind (TAVLEXC_WATERMARK_TEXT or TAVLEXC_WATERMARK_IMAGE) as PJL
 * blocks: each watermark's "@PJL SET" lines followed by a NUL, and one more NUL after the last.
 * TAVLEXC_FAILED when a watermark's lines cannot be written or the settings INI is refused for its
 * size. */
TAVL_API int ExcGetWaterMarkList(TAVLExcHandle* handle, int kind, int bufferSize, char* buffer, int* needed);

#ifdef __cplusplus
}
#endif

#endif
