#pragma once
// Text as it lives in bestiary files: single-byte code page 1250, never
// converted inside the logic. A file's content is a list of such lines.

#include <string>
#include <vector>

namespace velmar {

using Bytes = std::string;
using Lines = std::vector<Bytes>;

} // namespace velmar
