/* The versioned application API of libtavlexc.so (the TAVLDrv calls), for C and C++ applications.
 *
 * Order of calls: TAVLDrvCheckAPIVer (optional), TAVLDrvEnable, TAVLDrvInit, then any of
 * TAVLDrvGetCaps, TAVLDrvGetStatus, TAVLDrvSetStatus, TAVLDrvGetDevmode(Ex),
 * TAVLDrvSaveQualityData, TAVLDrvRestoreQualityData, TAVLDrvGetLastError; TAVLDrvDisable last.
 * Printer names are ANSI texts. The levels and support bitmaps belong to the handle. */
#ifndef TAVL_TAVLDRV_H
#define TAVL_TAVLDRV_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TAVLDrvHandle TAVLDrvHandle;

/* The caller's version record of TAVLDrvInit: the first field is not read. */
typedef struct TAVLDrvVersion {
    uint32_t reserved;
    uint32_t apiVersion;
} TAVLDrvVersion;

/* Capability ids of the aggregate record. */
#define TAVLDRV_CAPS_STATUS_BITMAP 0u
#define TAVLDRV_CAPS_ALL 0x80000001u
#define TAVLDRV_CAPS_FREE_ALL 0x80000002u

/* Device-mode request flags. */
#define TAVLDRV_DM_STORED 0x01u
#define TAVLDRV_DM_DEFAULT 0x02u
#define TAVLDRV_DM_CURRENT 0x04u
#define TAVLDRV_DM_VALIDATE 0x08u
#define TAVLDRV_DM_QUERY_DEVICE 0x10u
#define TAVLDRV_DM_NOTIFICATION 0x20u
#define TAVLDRV_DM_REFRESH_LISTS 0x40u

/* A list of the aggregate: count entries of the size the capability gives (4-byte values, 8-byte
 * size pairs, 24- or 64-byte ANSI names). */
typedef struct TAVLDrvCapsList {
    uint32_t count;
    void* entries;
} TAVLDrvCapsList;

/* Two 16-bit values of a pair capability. */
typedef struct TAVLDrvCapsPair {
    uint16_t first;
    uint16_t second;
} TAVLDrvCapsPair;

/* The all-capabilities record (TAVLDRV_CAPS_ALL). Fields are named by capability id and lie in the
 * fixed order of the 32-bit record (632 bytes); in a 64-bit process every pointer takes 8 bytes and
 * every list 16 (count, 4 bytes of padding, pointer), so the record is 1,032 bytes. Scalars hold the
 * capability's result (-1 included); a list is 0/null when its capability gave nothing. */
typedef struct TAVLDrvAllCaps {
    uint8_t* statusBitmap; /* 32 or 64 bytes */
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

/* Error codes of TAVLDrvGetLastError (readable from level 9 on). */
#define TAVLDRV_ERROR_NO_KNOWN_FLAG 1
#define TAVLDRV_ERROR_UNSUPPORTED_STATUS 2
#define TAVLDRV_ERROR_CAPS_REFUSED 3
#define TAVLDRV_ERROR_MISSING_ARGUMENT 5
#define TAVLDRV_ERROR_GENERAL 100

int TAVLDrvCheckAPIVer(const char* printerName);
TAVLDrvHandle* TAVLDrvEnable(const char* printerName);
int TAVLDrvInit(TAVLDrvHandle* handle, const TAVLDrvVersion* version);
/* A count, value or packed pair; for TAVLDRV_CAPS_ALL the record's address. */
intptr_t TAVLDrvGetCaps(TAVLDrvHandle* handle, uint32_t id, void* buffer);
int TAVLDrvGetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, uint32_t version);
int TAVLDrvSetStatus(TAVLDrvHandle* handle, uint32_t id, void* record, void* changeReport, uint32_t mode);
/* The device mode's size (1,236 bytes); with a buffer that many bytes are copied. -1 on failure. */
int TAVLDrvGetDevmode(TAVLDrvHandle* handle, uint32_t flags, void* buffer);
int TAVLDrvGetDevmodeEx(TAVLDrvHandle* handle, uint32_t flags, void* buffer, const void* devmode, void* unused);
int TAVLDrvSaveQualityData(TAVLDrvHandle* handle);
int TAVLDrvRestoreQualityData(TAVLDrvHandle* handle);
int TAVLDrvGetLastError(TAVLDrvHandle* handle);
int TAVLDrvDisable(TAVLDrvHandle* handle);

#ifdef __cplusplus
}
#endif

#endif
