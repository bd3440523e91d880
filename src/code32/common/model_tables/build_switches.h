// The model's build switches: which optional parts of the driver exist in this model.
#pragma once

namespace tavl {

// The cross-driver block ("TCOMMON" mark, request handling, report) and the job-information
// exchange with the job-control library: on.
bool IsCommonBlockEnabled();
// The user-code provider and its settings: off.
bool IsUserCodeEnabled();

}  // namespace tavl
