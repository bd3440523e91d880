// The whole Win32 surface of the platform layer that the system uses.
#pragma once

#include "platform/base/win_types.h"
#include "platform/base/kernel32.h"
#include "platform/security/advapi32.h"
#include "platform/resources/resources.h"
#include "platform/windows/user32.h"
#include "platform/spooler/devmode.h"
#include "platform/spooler/winspool.h"
#include "platform/machine/shell.h"
#include "platform/base/wide_string.h"
