// The context's language and common-bitmap resource DLLs and the strings loaded from them.
#include "common/resources/resource_dlls.h"

#include "common/resources/item_value_text.h"
#include "common/resources/languages.h"
#include "common/context/printer_context.h"
#include "common/system/printer_paths.h"
#include "platform/base/win32.h"

namespace tavl {
namespace {

// Resource DLLs hold no code: they are mapped as data files, so only their resources are used.
HMODULE LoadResourceDll(HMODULE* slot, const WCHAR* path) {
    if (!*slot && path && *path) *slot = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    return *slot;
}

void FreeResourceDll(HMODULE* slot) {
    if (*slot) FreeLibrary(*slot);
    *slot = nullptr;
}

}  // namespace

HMODULE LoadLanguageResourceDll(PrinterContext* context) {
    if (!context) return nullptr;
    // The settings name the language (setting 169): a DLL loaded for another language is set aside
    // and the one of the settings' language loaded, so every text comes from the same language.
    const WCHAR* code = GetItemLanguageCode(context);
    if (context->languageResourceDll && context->languageResourceCode == code) return context->languageResourceDll;
    if (context->languageResourceDll) {
        FreeResourceDll(&context->retiredLanguageDll);
        context->retiredLanguageDll = context->languageResourceDll;
        context->languageResourceDll = nullptr;
    }
    if (LoadResourceDll(&context->languageResourceDll, GetLanguageResourceDllPath(context))) {
        context->languageResourceCode = code;
    }
    return context->languageResourceDll;
}

HMODULE LoadBitmapResourceDll(PrinterContext* context) {
    if (!context) return nullptr;
    if (context->bitmapResourceDll) return context->bitmapResourceDll;
    return LoadResourceDll(&context->bitmapResourceDll, GetCommonResourceDllPath(context));
}

void FreeResourceDlls(PrinterContext* context) {
    if (!context) return;
    FreeResourceDll(&context->languageResourceDll);
    FreeResourceDll(&context->retiredLanguageDll);
    FreeResourceDll(&context->bitmapResourceDll);
    context->languageResourceCode = nullptr;
}

void LoadDriverString(PrinterContext* context, uint16_t id, WCHAR* buffer, size_t capacity,
                      ExpandValue expand) {
    if (!buffer || capacity == 0) return;
    buffer[0] = 0;
    const HMODULE dll = LoadLanguageResourceDll(context);
    if (!dll) return;
    const int limit = capacity > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(capacity);
    if (LoadStringW(dll, id, buffer, limit) <= 0) buffer[0] = 0;
    if (expand == ExpandValue::Yes) AppendItemValueToString(context, id, buffer, capacity);
}

}  // namespace tavl
