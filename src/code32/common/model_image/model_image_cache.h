// The per-process list of compiled model images and the ".TIB" cache file beside each description.
#pragma once

#include "common/model_image/model_image.h"
#include "platform/base/win_types.h"

namespace tavl {

struct PrinterContext;

// The compiled model of the context's printer driver: from the process list, else from a fresh
// cache file whose version agrees, else compiled (and the cache file rewritten when the versions
// agree). Runs under the settings mutex. Null without a description file or when it cannot be
// compiled. The image belongs to the process list until FreeModelImageCache.
ModelImage* GetModelImage(const PrinterContext* context);
// Frees every image of the process list (unload of the library).
void FreeModelImageCache();

// The image the process list holds for a description path (whole path, compared without regard
// to case); null when there is none.
ModelImage* FindCachedModelImage(const WCHAR* path);
// Hands an image to the process list under the path and returns the listed image: an image
// already listed for the path wins and the new one is freed. Null for a null image or path.
ModelImage* AddCachedModelImage(ModelImageBlock image, const WCHAR* path);

// The cache file's path: the text after the last '.' of the file name replaced by "TIB", or
// ".TIB" appended when the file name has no '.'. False when the path does not fit MAX_PATH
// characters (with the terminator); out is then empty.
bool MakeImageCachePath(WCHAR (&out)[260], const WCHAR* descriptionPath);
// The cache file's block when it is fresh (not older than the description file), has the size
// its header states and passes ValidateModelImage; null otherwise (the file is left alone).
ModelImageBlock ReadModelImageCache(const WCHAR* descriptionPath);
// The same, and when it gives a block, the description file's FileVersion read through the open
// that took its time (descriptionVersion is left as given when the file has no FileVersion line),
// so that a cache hit opens the description file once.
ModelImageBlock ReadModelImageCache(const WCHAR* descriptionPath, WCHAR (&descriptionVersion)[16]);
// Writes the image to a temporary file beside the cache file and renames it over the cache file,
// so that readers see the old file or the whole new one; false when any step fails. The temporary
// files that writers killed before their rename left are removed first.
bool WriteModelImageCache(const WCHAR* descriptionPath, const ModelImage* image);
// Deletes the cache file; the result is not examined.
void DeleteModelImageCache(const WCHAR* descriptionPath);

// Compiles the description file into an image. When writing is allowed and either no context is
// given or the model record's FileVersion equals the image's (without regard to case), the cache
// file is written. Null when the file cannot be compiled.
ModelImageBlock CompileModelImage(const PrinterContext* context, const WCHAR* path, bool writeAllowed);

}  // namespace tavl
