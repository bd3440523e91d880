// Capability codes of DeviceCapabilities that the platform's devmode.h does not name.
#pragma once

#define DC_BINADJUST 19
#define DC_EMF_COMPLIANT 20
#define DC_DATATYPE_PRODUCED 21
#define DC_PERSONALITY 25
#define DC_PRINTRATE 26
#define DC_PRINTRATEUNIT 27
#define DC_PRINTERMEM 28
#define DC_MEDIAREADY 29
#define DC_PRINTRATEPPM 31

#define DCTT_BITMAP 0x00000001
#define DCTT_SUBDEV 0x00000004
#define PRINTRATEUNIT_PPM 1
