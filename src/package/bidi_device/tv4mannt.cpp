// tv4manNT.dll: the first-generation device-query library.
#include "bidi_device_api.h"

extern "C" __attribute__((visibility("default"))) BOOL ZorviInitializeBidiApiW(tavl::BidiApiTable* table) {
    return tavl::bidi_device::FillBidiApiTable(table, 1) ? TRUE : FALSE;
}
