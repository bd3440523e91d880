// Reading the render settings of a device record out of its printer context.
#pragma once

namespace tavl::gr {

struct DeviceRecord;

// The job and render fields of the record, in their fixed order, then the page geometry, the
// plug-in file name and the stream's owner. TRUE.
int ReadRenderSettings(DeviceRecord* record);
// The record's page geometry from the context.
void ReadPageGeometry(DeviceRecord* record);

}  // namespace tavl::gr
