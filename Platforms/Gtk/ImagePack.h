#pragma once
// Writing the image pack: a 32-bit count, then per image its name as an
// archive string (the byte 0xFF, the marker 0xFFFE for UTF-16 text, the
// length in characters, the UTF-16LE characters), a 32-bit byte count and the
// PNG bytes. All integers little-endian, nothing before or after.

#include <string>
#include <utility>
#include <vector>

namespace ImagePack {
// One image: its name (plain ASCII) and the bytes of its PNG file.
using Entry = std::pair<std::string, std::string>;

// The archive string of a name in its UTF-16 form.
std::string EncodeName(const std::string& name);

// The whole pack.
std::string Encode(const std::vector<Entry>& entries);
} // namespace ImagePack
