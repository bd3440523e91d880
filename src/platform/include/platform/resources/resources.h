// kernel32 resource, locale and system-message calls: resources of DLLs loaded as data files (real
// resource-only PE images), the machine's locale answers and the system's error-message texts.
#pragma once

#include <cstdarg>

#include "platform/base/win_types.h"

extern "C" {

// ---- Resource types ------------------------------------------------------------------------
#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEW(12)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#define RT_VERSION MAKEINTRESOURCEW(16)

#define LANG_NEUTRAL 0x00
#define LANG_ENGLISH 0x09
#define LANG_JAPANESE 0x11
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_ENGLISH_US 0x01

// Resources are found in modules loaded with LoadLibraryExW(..., LOAD_LIBRARY_AS_DATAFILE) (or as
// an image resource). Type and name are either MAKEINTRESOURCEW ids or strings ("#123" is id 123;
// other names compare without regard to case). FindResourceW picks the language in this order:
// neutral, the user's LANGID, the user's primary language, US English, then the first present.
// Failures: null with ERROR_RESOURCE_DATA_NOT_FOUND (module without resources),
// ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND or ERROR_RESOURCE_LANG_NOT_FOUND.
WINAPI_EXPORT HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// As FindResourceW for one language; a neutral language (0) takes FindResourceW's order.
WINAPI_EXPORT HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The resource's bytes stay valid while the module is loaded; nothing needs to be freed.
WINAPI_EXPORT HGLOBAL LoadResource(HMODULE module, HRSRC resource);
WINAPI_EXPORT LPVOID LockResource(HGLOBAL loaded);
WINAPI_EXPORT BOOL FreeResource(HGLOBAL loaded);
// Size in bytes; 0 with ERROR_INVALID_HANDLE for a resource not of this module.
WINAPI_EXPORT DWORD SizeofResource(HMODULE module, HRSRC resource);

// ---- Locale --------------------------------------------------------------------------------
typedef DWORD LCTYPE;
#define LOCALE_USER_DEFAULT 0x0400u
#define LOCALE_SYSTEM_DEFAULT 0x0800u
#define LOCALE_NOUSEROVERRIDE 0x80000000u
#define LOCALE_RETURN_NUMBER 0x20000000u
#define LOCALE_ILANGUAGE 0x00000001u
#define LOCALE_IDEFAULTCODEPAGE 0x0000000Bu
#define LOCALE_SISO639LANGNAME 0x00000059u
#define LOCALE_ICOUNTRY 0x00000005u
#define LOCALE_SISO3166CTRYNAME 0x0000005Au
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004u
#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

// The machine's user locale (machine_control.h: SetUserDefaultLcid).
WINAPI_EXPORT LCID GetUserDefaultLCID();
WINAPI_EXPORT LANGID GetUserDefaultLangID();
// Windows contract: returns the characters written including the terminator; a size of 0 asks for
// that count; a too-small buffer fails with ERROR_INSUFFICIENT_BUFFER; an unknown locale or type
// fails with ERROR_INVALID_PARAMETER. LOCALE_RETURN_NUMBER writes a DWORD (size 2 characters);
// ERROR_INVALID_FLAGS for a text-only type.
WINAPI_EXPORT int GetLocaleInfoW(LCID locale, LCTYPE type, LPWSTR data, int size);

// ---- System messages -----------------------------------------------------------------------
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu
#define ERROR_MR_MID_NOT_FOUND 317L

// The system's text for an error code (FORMAT_MESSAGE_FROM_SYSTEM; no text of the table holds
// inserts, so arguments are never read). Texts end with CR LF, as Windows' do. With FORMAT_MESSAGE_ALLOCATE_BUFFER, buffer is really an LPWSTR* that receives a
// block the caller frees with LocalFree. Returns the characters stored without the terminator;
// 0 with ERROR_MR_MID_NOT_FOUND for an unknown code, ERROR_INSUFFICIENT_BUFFER when it does not fit,
// ERROR_RESOURCE_LANG_NOT_FOUND for a language other than neutral or English.
WINAPI_EXPORT DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId,
                                   LPWSTR buffer, DWORD size, va_list* arguments);

}  // extern "C"
