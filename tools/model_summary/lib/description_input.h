// Reading the file a user hands tavl-model-summary: bounded in size, and refused with the system's
// reason when it cannot be read or is not a text model description.
#pragma once

#include <cstddef>
#include <string>

namespace tavl::summary {

// The largest description read. Real descriptions are well under 1 MiB; a device file or a large
// binary file ends here with a clear message instead of being read whole.
inline constexpr size_t kMaxDescriptionBytes = 16u * 1024 * 1024;

// Reads the whole file at path into text. False, with the reason in why ("No such file or
// directory", "Is a directory", "larger than 16 MiB, not a model description", "binary data, not a
// model description"), when it cannot be read or is not a text file of at most the bound.
bool ReadDescriptionInput(const std::string& path, std::string& text, std::string& why);

}  // namespace tavl::summary
