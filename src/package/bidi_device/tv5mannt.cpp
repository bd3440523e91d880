// tv5manNT.dll: the second-generation device-query library.
#include "bidi_device_api.h"

extern "C" __attribute__((visibility("default"))) BOOL ZorviInitializeBidiApi2W(tavl::BidiApiTable* table) {
    return tavl::bidi_device::FillBidiApiTable(table, 2) ? TRUE : FALSE;
}
