/* tavl-api-sample: an application of the TAVL printer driver's library for other programs, in C99
 * with the public header tavl/tavldrv.h only. It loads libtavlexc (tavlexc.DLL) with dlopen from the
 * printer-driver folder of a machine root made by tavl-machine-setup, declares API version 12,
 * reads capabilities, sets and reads back status items, gets a device mode and applies a PJL job
 * header through the Exc calls, printing what happened at each step. */
#define _XOPEN_SOURCE 700

#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "tavl/tavldrv.h"

static const char kProgram[] = "tavl-api-sample";
static const char kUsage[] = "usage: tavl-api-sample [--printer NAME] MACHINE_ROOT\n"
                             "       tavl-api-sample --help | --version\n";
static const char kHelp[] =
    "\n"
    "Loads the printer driver's application library tavlexc.DLL from the printer-driver folder of a\n"
    "machine root made by tavl-machine-setup (drives/c/WINDOWS/system32/spool/drivers/w32x86/3) and,\n"
    "for a printer (by default the sample printer \"TAVL Office 5000\"):\n"
    "  [levels]         declares API version 12 and prints the model's level and the working level,\n"
    "  [capabilities]   reads the status items supported and a few capabilities,\n"
    "  [status items]   sets copies, orientation and paper and reads each back,\n"
    "  [device mode]    gets the handle's device mode and prints some of its fields,\n"
    "  [PJL header]     applies a PJL job header through the Exc calls and prints the change and\n"
    "                   the settled header.\n"
    "What the model's API level does not offer is reported as such. None of the settings it sets is\n"
    "saved to the printer; enabling writes the application's quality slot and, the first time, its\n"
    "stamp section into the printer's settings INI. Names are shown as UTF-8.\n"
    "\n"
    "Exits 0 when every step the level allows worked, 1 when a step or the library failed, 2 on a\n"
    "wrong command line.\n";

/* The printer-driver folder below a machine root, and the library's name in it. */
static const char kDriverFolder[] = "/drives/c/WINDOWS/system32/spool/drivers/w32x86/3/";
static const char kLibraryName[] = "tavlexc.DLL";

/* The calls this program uses, resolved by name. */
typedef struct Calls {
    int (*checkApiVer)(const char*);
    TAVLDrvHandle* (*enable)(const char*);
    int (*init)(TAVLDrvHandle*, const TAVLDrvVersion*);
    intptr_t (*getCaps)(TAVLDrvHandle*, uint32_t, void*);
    int (*getStatus)(TAVLDrvHandle*, uint32_t, void*, uint32_t);
    int (*setStatus)(TAVLDrvHandle*, uint32_t, void*, void*, uint32_t);
    int (*getDevmode)(TAVLDrvHandle*, uint32_t, void*);
    int (*getLastError)(TAVLDrvHandle*);
    int (*disable)(TAVLDrvHandle*);
    TAVLExcHandle* (*getExclusive)(const char*);
    void (*freeExclusive)(TAVLExcHandle*);
    int (*setCommandBase)(TAVLExcHandle*, const char*, int*);
    int (*getCommandChange)(TAVLExcHandle*, int, char*, int*);
    int (*getCommandBase)(TAVLExcHandle*, int, char*, int*);
    int (*getIniFileName)(const char*, int, char*, int*);
} Calls;

/* dlsym answers an object pointer; ISO C converts it to a function pointer only by its bytes. */
static int Resolve(void* library, const char* name, void* call, size_t callSize) {
    void* symbol = dlsym(library, name);
    if (!symbol || callSize != sizeof symbol) {
        fprintf(stderr, "%s: %s is not in the library\n", kProgram, name);
        return 0;
    }
    memcpy(call, &symbol, callSize);
    return 1;
}
#define RESOLVE(library, name, call) Resolve((library), (name), &(call), sizeof(call))

/* The system's calls this program needs besides the library's own, found through the library (which
 * imports them, as a Windows application finds them in kernel32): the last error, and the code
 * pages, with which the names the library answers in the machine's ANSI code page are shown as
 * UTF-8. The wide text is UTF-16. */
typedef struct SystemCalls {
    uint32_t (*getLastError)(void);
    unsigned (*getAcp)(void);
    int (*multiByteToWideChar)(unsigned, uint32_t, const char*, int, uint16_t*, int);
    int (*wideCharToMultiByte)(unsigned, uint32_t, const uint16_t*, int, char*, int, const char*, int32_t*);
} SystemCalls;
static SystemCalls system_;

enum { kCodePageUtf8 = 65001, kMbErrInvalidChars = 8, kErrorFileTooLarge = 223 };

static int ResolveSystemCalls(void* library) {
    return RESOLVE(library, "GetLastError", system_.getLastError) && RESOLVE(library, "GetACP", system_.getAcp) &&
           RESOLVE(library, "MultiByteToWideChar", system_.multiByteToWideChar) &&
           RESOLVE(library, "WideCharToMultiByte", system_.wideCharToMultiByte);
}

/* Writes text of the machine's ANSI code page (up to length bytes or its NUL) as UTF-8; a text
 * holding control characters or bytes that are no text of the code page is written byte by byte,
 * printable ASCII as it is and every other byte as \xNN, so that nothing is shown as something else. */
static void ShowText(FILE* out, const char* text, size_t length) {
    uint16_t wide[512];
    char utf8[1536];
    size_t end = 0;
    int count = 0;
    int clean = 1;
    while (end < length && text[end]) {
        const unsigned char byte = (unsigned char)text[end++];
        if (byte < 0x20 || byte == 0x7F) clean = 0;
    }
    if (clean && end > 0 && end < sizeof wide / sizeof *wide) {
        count = system_.multiByteToWideChar(system_.getAcp(), kMbErrInvalidChars, text, (int)end, wide, (int)end);
        if (count > 0) count = system_.wideCharToMultiByte(kCodePageUtf8, 0, wide, count, utf8, (int)sizeof utf8, NULL, NULL);
    }
    if (count > 0) {
        fwrite(utf8, 1, (size_t)count, out);
        return;
    }
    for (length = 0; length < end; ++length) {
        const unsigned char byte = (unsigned char)text[length];
        if (byte >= 0x20 && byte < 0x7F) fputc(byte, out);
        else fprintf(out, "\\x%02X", (unsigned)byte);
    }
}

static int ResolveCalls(void* library, Calls* calls) {
    return RESOLVE(library, "TAVLDrvCheckAPIVer", calls->checkApiVer) && RESOLVE(library, "TAVLDrvEnable", calls->enable) &&
           RESOLVE(library, "TAVLDrvInit", calls->init) && RESOLVE(library, "TAVLDrvGetCaps", calls->getCaps) &&
           RESOLVE(library, "TAVLDrvGetStatus", calls->getStatus) && RESOLVE(library, "TAVLDrvSetStatus", calls->setStatus) &&
           RESOLVE(library, "TAVLDrvGetDevmode", calls->getDevmode) &&
           RESOLVE(library, "TAVLDrvGetLastError", calls->getLastError) && RESOLVE(library, "TAVLDrvDisable", calls->disable) &&
           RESOLVE(library, "ExcGetExclusive", calls->getExclusive) && RESOLVE(library, "ExcFreeExclusive", calls->freeExclusive) &&
           RESOLVE(library, "ExcSetCommandBase", calls->setCommandBase) &&
           RESOLVE(library, "ExcGetCommandChange", calls->getCommandChange) &&
           RESOLVE(library, "ExcGetCommandBase", calls->getCommandBase) &&
           RESOLVE(library, "ExcGetIniFileName", calls->getIniFileName) && ResolveSystemCalls(library);
}

/* ---- Capabilities ----------------------------------------------------------------------------- */

/* A list capability and the names capability that names its entries, printed side by side. */
static void PrintNamedList(const Calls* calls, TAVLDrvHandle* handle, const char* what, uint32_t listId, uint32_t namesId,
                           size_t nameSize) {
    const intptr_t count = calls->getCaps(handle, listId, NULL);
    intptr_t i;
    uint32_t* values;
    char* names;
    printf("%3u %s:", (unsigned)listId, what);
    if (count <= 0) {
        printf(count == 0 ? " (none)\n" : " (cannot be told)\n");
        return;
    }
    values = calloc((size_t)count, sizeof *values);
    names = calloc((size_t)count, nameSize);
    if (values && names && calls->getCaps(handle, listId, values) == count) {
        const int named = calls->getCaps(handle, namesId, names) == count;
        for (i = 0; i < count; ++i) {
            printf("%s %u", i ? "," : "", (unsigned)values[i]);
            if (named) {
                printf(" \"");
                ShowText(stdout, names + (size_t)i * nameSize, nameSize);
                printf("\"");
            }
        }
    }
    printf("\n");
    free(values);
    free(names);
}

static void PrintCapabilities(const Calls* calls, TAVLDrvHandle* handle, const uint8_t* bitmap, size_t bitmapSize) {
    uint32_t id;
    unsigned supported = 0;
    TAVLDrvCapsPair extent = {0, 0};
    printf("[capabilities]\nstatus bitmap: %u bytes\nstatus items supported:", (unsigned)bitmapSize);
    for (id = 1; id <= 8 * bitmapSize; ++id) {
        if (!TAVLDRV_ID_BIT(bitmap, id)) continue;
        printf(" %u", (unsigned)id);
        ++supported;
    }
    printf(supported ? "\n" : " (none)\n");
    PrintNamedList(calls, handle, "paper sources", TAVLDRV_CAPS_PAPER_SOURCES, TAVLDRV_CAPS_PAPER_SOURCE_NAMES,
                   TAVLDRV_CAPS_SOURCE_NAME_SIZE);
    PrintNamedList(calls, handle, "papers", TAVLDRV_CAPS_PAPERS, TAVLDRV_CAPS_PAPER_NAMES, TAVLDRV_CAPS_NAME_SIZE);
    printf("%3u copies limit: %ld\n", (unsigned)TAVLDRV_CAPS_COPIES_MAX,
           (long)calls->getCaps(handle, TAVLDRV_CAPS_COPIES_MAX, NULL));
    calls->getCaps(handle, TAVLDRV_CAPS_CUSTOM_PAPER_MAX, &extent);
    printf("%3u largest custom paper: %u x %u\n", (unsigned)TAVLDRV_CAPS_CUSTOM_PAPER_MAX, extent.first, extent.second);
    printf("%3u duplex unit: %ld\n", (unsigned)TAVLDRV_CAPS_DUPLEX_UNIT,
           (long)calls->getCaps(handle, TAVLDRV_CAPS_DUPLEX_UNIT, NULL));
}

/* ---- Status items ----------------------------------------------------------------------------- */

/* Sets a status item and reads it back. record is the record to set (its first field the structure
 * version); readBack receives the item read back in the same version. 1 when the item was set, 0
 * when the printer does not support it at this level, -1 when a call failed. */
static int SetAndReadBack(const Calls* calls, TAVLDrvHandle* handle, const uint8_t* bitmap, size_t bitmapSize, uint32_t id,
                          void* record, void* readBack, uint32_t version) {
    uint8_t report[TAVLDRV_BITMAP_SIZE];
    uint32_t other;
    unsigned changed = 0;
    int result;
    if (id > 8 * bitmapSize || !TAVLDRV_ID_BIT(bitmap, id)) return 0;
    memset(report, 0, sizeof report);
    result = calls->setStatus(handle, id, record, report, TAVLDRV_SET_ADAPT);
    if (result != 0) {
        printf("  TAVLDrvSetStatus: %d (last error %d)\n", result, calls->getLastError(handle));
        return -1;
    }
    if (calls->getStatus(handle, id, readBack, version) <= 0) {
        printf("  TAVLDrvGetStatus: failed (last error %d)\n", calls->getLastError(handle));
        return -1;
    }
    printf("  also changed:");
    for (other = 1; other <= 8 * bitmapSize; ++other) {
        if (other == id || !TAVLDRV_ID_BIT(report, other)) continue;
        printf(" %u", (unsigned)other);
        ++changed;
    }
    printf(changed ? "\n" : " (no other item)\n");
    return 1;
}

/* Reports an item the level does not offer; 1 when the step counts as done. */
static int Unsupported(uint32_t id, int level) {
    printf("  status %u is not supported at level %d\n", (unsigned)id, level);
    return 1;
}

/* One plain item: its value before, the value asked and the value read back. */
static int SetValueItem(const Calls* calls, TAVLDrvHandle* handle, const uint8_t* bitmap, size_t bitmapSize, int level,
                        const char* what, uint32_t id, uint32_t value) {
    TAVLDrvValueRecord before, asked, after;
    int done;
    memset(&before, 0, sizeof before);
    memset(&asked, 0, sizeof asked);
    memset(&after, 0, sizeof after);
    printf("%s (status %u):\n", what, (unsigned)id);
    if (id <= 8 * bitmapSize && TAVLDRV_ID_BIT(bitmap, id)) calls->getStatus(handle, id, &before, 1);
    asked.version = 1;
    asked.value = value;
    done = SetAndReadBack(calls, handle, bitmap, bitmapSize, id, &asked, &after, 1);
    if (done == 0) return Unsupported(id, level);
    if (done < 0) return 0;
    printf("  %u -> %u (asked %u)\n", (unsigned)before.value, (unsigned)after.value, (unsigned)value);
    return after.value == value;
}

/* The paper item, in the newest version of its record. */
static int SetPaperItem(const Calls* calls, TAVLDrvHandle* handle, const uint8_t* bitmap, size_t bitmapSize, int level,
                        uint32_t paper) {
    TAVLDrvPaperRecord asked, after;
    const uint32_t version = level >= TAVLDRV_PAPER_RECORD_V2_LEVEL ? TAVLDRV_PAPER_RECORD_VERSION : 1u;
    int done;
    memset(&asked, 0, sizeof asked);
    memset(&after, 0, sizeof after);
    printf("paper (status %u, record version %u):\n", (unsigned)TAVLDRV_STATUS_PAPER, (unsigned)version);
    asked.version = version;
    asked.paper = paper;
    done = SetAndReadBack(calls, handle, bitmap, bitmapSize, TAVLDRV_STATUS_PAPER, &asked, &after, version);
    if (done == 0) return Unsupported(TAVLDRV_STATUS_PAPER, level);
    if (done < 0) return 0;
    printf("  read back: paper %u, version %u\n", (unsigned)after.paper, (unsigned)after.version);
    return after.paper == paper && after.version == version;
}

/* ---- Device mode ------------------------------------------------------------------------------ */

/* Fields of the public DEVMODEW part (little-endian). */
enum { kDmSize = 68, kDmDriverExtra = 70, kDmOrientation = 76, kDmPaperSize = 78, kDmCopies = 86, kDmDuplex = 94 };

static unsigned Word(const uint8_t* bytes, size_t at) { return (unsigned)(bytes[at] | bytes[at + 1] << 8); }

static int PrintDevmode(const Calls* calls, TAVLDrvHandle* handle) {
    const int size = calls->getDevmode(handle, TAVLDRV_DM_CURRENT, NULL);
    uint8_t* devmode;
    printf("[device mode]\n");
    if (size < TAVLDRV_DEVMODE_SIZE) {
        printf("TAVLDrvGetDevmode: %d (last error %d)\n", size, calls->getLastError(handle));
        return 0;
    }
    devmode = calloc(1, (size_t)size);
    if (!devmode || calls->getDevmode(handle, TAVLDRV_DM_CURRENT, devmode) != size) {
        free(devmode);
        return 0;
    }
    printf("size: %d\ndmSize: %u\ndmDriverExtra: %u\ndmOrientation: %u\ndmPaperSize: %u\ndmCopies: %u\ndmDuplex: %u\n",
           size, Word(devmode, kDmSize), Word(devmode, kDmDriverExtra), Word(devmode, kDmOrientation),
           Word(devmode, kDmPaperSize), Word(devmode, kDmCopies), Word(devmode, kDmDuplex));
    free(devmode);
    return 1;
}

/* ---- PJL header ------------------------------------------------------------------------------- */

/* A text the Exc calls hand out: sized with a first call, then copied. Null when there is none. */
static char* HandOut(int (*call)(TAVLExcHandle*, int, char*, int*), TAVLExcHandle* exc) {
    int needed = 0;
    char* text;
    if (call(exc, 0, NULL, &needed) != TAVLEXC_MORE_DATA || needed <= 0) return NULL;
    text = malloc((size_t)needed);
    if (text && call(exc, needed, text, &needed) != TAVLEXC_OK) {
        free(text);
        return NULL;
    }
    return text;
}

static void PrintLines(const char* title, const char* text) {
    printf("%s:\n", title);
    while (text && *text) {
        const size_t length = strcspn(text, "\r\n");
        ShowText(stdout, text, length);
        text += length;
        if (*text == '\r') ++text;
        if (*text == '\n') {
            putchar('\n');
            ++text;
        }
    }
}

static int ApplyPjlHeader(const Calls* calls, const char* printer) {
    static const char kHeader[] = "@PJL SET APLPAGESIZE = A4 \r\n"
                                  "@PJL SET APLPAGELAYOUT = PORTRAIT \r\n"
                                  "@PJL SET PAPER = A5 \r\n"
                                  "@PJL SET TRAY = TRAY1 \r\n"
                                  "@PJL SET DUPLEX = ON \r\n";
    TAVLExcHandle* exc = calls->getExclusive(printer);
    int changeSize = 0;
    int result;
    char* change;
    char* base;
    printf("[PJL header]\n");
    if (!exc) {
        printf("ExcGetExclusive: failed\n");
        return 0;
    }
    PrintLines("header", kHeader);
    result = calls->setCommandBase(exc, kHeader, &changeSize);
    printf("ExcSetCommandBase: %d (%s), change text %d bytes\n", result,
           result == TAVLEXC_MORE_DATA ? "the model settles some lines differently"
           : result == TAVLEXC_OK      ? "the model keeps the header"
                                       : "refused",
           changeSize);
    change = HandOut(calls->getCommandChange, exc);
    base = HandOut(calls->getCommandBase, exc);
    PrintLines("change", change);
    PrintLines("settled header", base);
    free(change);
    free(base);
    calls->freeExclusive(exc);
    return result == TAVLEXC_OK || result == TAVLEXC_MORE_DATA;
}

/* ---- The program ------------------------------------------------------------------------------ */

static int Run(const Calls* calls, const char* printer) {
    const TAVLDrvVersion version = {0, TAVLDRV_API_VERSION};
    const int modelLevel = calls->checkApiVer(printer);
    const int level = modelLevel < (int)TAVLDRV_API_VERSION ? modelLevel : (int)TAVLDRV_API_VERSION;
    uint8_t bitmap[TAVLDRV_BITMAP_SIZE];
    intptr_t bitmapSize;
    int ok = 1;
    TAVLDrvHandle* handle = calls->enable(printer);
    if (!handle) {
        const uint32_t lastError = system_.getLastError();
        fprintf(stderr, "%s: %s: TAVLDrvEnable failed (last error %u)", kProgram, printer, (unsigned)lastError);
        if (lastError == kErrorFileTooLarge) {
            char ini[512];
            int needed = 0;
            fprintf(stderr, ": the printer's settings INI");
            if (calls->getIniFileName(printer, (int)sizeof ini, ini, &needed) == TAVLEXC_OK) {
                fputc(' ', stderr);
                ShowText(stderr, ini, sizeof ini);
            }
            fprintf(stderr, " is larger than 8 MiB, which the driver neither reads nor writes; cut it back");
        }
        fputc('\n', stderr);
        return 1;
    }
    printf("[levels]\nmodel level: %d\ndeclared API version: %u\nTAVLDrvInit: %d\nworking level: %d\n", modelLevel,
           (unsigned)version.apiVersion, calls->init(handle, &version), level);
    if (level == 0) {
        printf("the model offers no status items and no capabilities at level 0 (\"TAVLAPIVer\" of the model INI's\n"
               "[TAVLAPI] section gives its level)\n");
    }
    memset(bitmap, 0, sizeof bitmap);
    bitmapSize = calls->getCaps(handle, TAVLDRV_CAPS_STATUS_BITMAP, NULL);
    if (bitmapSize <= 0 || bitmapSize > (intptr_t)sizeof bitmap ||
        calls->getCaps(handle, TAVLDRV_CAPS_STATUS_BITMAP, bitmap) != bitmapSize) {
        fprintf(stderr, "%s: the status bitmap cannot be read\n", kProgram);
        calls->disable(handle);
        return 1;
    }
    PrintCapabilities(calls, handle, bitmap, (size_t)bitmapSize);
    printf("[status items]\n");
    ok &= SetValueItem(calls, handle, bitmap, (size_t)bitmapSize, level, "copies", TAVLDRV_STATUS_COPIES, 3);
    ok &= SetValueItem(calls, handle, bitmap, (size_t)bitmapSize, level, "orientation", TAVLDRV_STATUS_ORIENTATION, 2);
    ok &= SetPaperItem(calls, handle, bitmap, (size_t)bitmapSize, level, 11);
    ok &= PrintDevmode(calls, handle);
    calls->disable(handle);
    ok &= ApplyPjlHeader(calls, printer);
    return ok ? 0 : 1;
}

/* A wrong command line: the reason (with the argument in quotes, when given) and the usage. */
static int Refuse(const char* reason, const char* argument) {
    fprintf(stderr, "%s: %s", kProgram, reason);
    if (argument) fprintf(stderr, " '%s'", argument);
    fprintf(stderr, "\n%s(see %s --help)\n", kUsage, kProgram);
    return 2;
}

/* Whether the folder holds an entry of that name of the kind wanted (a folder or a regular file). */
static int Holds(const char* folder, const char* name, int wantFolder) {
    char path[PATH_MAX + 32];
    struct stat info;
    sprintf(path, "%s/%s", folder, name);
    if (stat(path, &info) != 0) return 0;
    return wantFolder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

int main(int argc, char** argv) {
    const char* printer = "TAVL Office 5000";
    const char* root = NULL;
    char folder[PATH_MAX];
    char path[PATH_MAX + sizeof kDriverFolder + sizeof kLibraryName];
    Calls calls;
    void* library;
    int i, result, optionsEnded = 0;
    for (i = 1; i < argc; ++i) {
        if (optionsEnded) {
            /* After "--" every argument is an operand. */
        } else if (strcmp(argv[i], "--") == 0) {
            optionsEnded = 1;
            continue;
        } else if (strcmp(argv[i], "--help") == 0) {
            printf("%s%s", kUsage, kHelp);
            return 0;
        }
        if (!optionsEnded && strcmp(argv[i], "--version") == 0) {
            printf("%s %s\n", kProgram, TAVL_VERSION);
            return 0;
        }
        if (!optionsEnded && strcmp(argv[i], "--printer") == 0) {
            if (++i >= argc) return Refuse("--printer needs a value", NULL);
            printer = argv[i];
        } else if (!optionsEnded && argv[i][0] == '-') {
            return Refuse("unknown option", argv[i]);
        } else if (root) {
            return Refuse("more than one MACHINE_ROOT", NULL);
        } else {
            root = argv[i];
        }
    }
    if (!root) return Refuse("missing MACHINE_ROOT", NULL);
    /* The library works on the machine TAVL_MACHINE_ROOT names. */
    if (!realpath(root, folder)) {
        fprintf(stderr, "%s: %s: not a machine root (no such folder)\n", kProgram, root);
        return 1;
    }
    if (!Holds(folder, "machine.ini", 0) || !Holds(folder, "registry", 1) || !Holds(folder, "drives", 1)) {
        fprintf(stderr,
                "%s: %s: not a machine root (a machine root holds machine.ini, registry/ and drives/; "
                "tavl-machine-setup makes one)\n",
                kProgram, root);
        return 1;
    }
    if (Holds(folder, "setup.unfinished", 0)) {
        fprintf(stderr, "%s: %s: the machine's setup did not finish; run tavl-machine-setup on it again\n", kProgram,
                root);
        return 1;
    }
    if (setenv("TAVL_MACHINE_ROOT", folder, 1) != 0) {
        fprintf(stderr, "%s: %s: cannot name the machine root to the library\n", kProgram, root);
        return 1;
    }
    sprintf(path, "%s%s%s", folder, kDriverFolder, kLibraryName);
    library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s: %s\n", kProgram, dlerror());
        return 1;
    }
    printf("library: %s\nprinter: %s\n", path, printer);
    memset(&calls, 0, sizeof calls);
    result = ResolveCalls(library, &calls) ? Run(&calls, printer) : 1;
    dlclose(library);
    return result;
}
