// The whole Win32 surface of the platform layer that the system uses.
#pragma once

#include "platform/win_types.h"
#include "platform/kernel32.h"
#include "platform/advapi32.h"
#include "platform/resources.h"
#include "platform/user32.h"
#include "platform/devmode.h"
#include "platform/winspool.h"
#include "platform/shell.h"
#include "platform/wide_string.h"
