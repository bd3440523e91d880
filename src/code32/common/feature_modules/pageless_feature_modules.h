// The feature modules of the libraries without pages (tavlgr, tavlexc).
#pragma once

#include "common/feature_modules/feature_module_table.h"

namespace tavl {

// The six rows: presets, edit, colour adjustment, custom paper, options, utility. Only the utility
// module answers: its notifications for the paper rules.
const FeatureModuleRows& PagelessFeatureModules();
// The application library's six rows: the same, with its utility module's device-query answers.
const FeatureModuleRows& ApplicationFeatureModules();

}  // namespace tavl
