#pragma once

// zlib streams (RFC 1950: header, deflate data, Adler-32 trailer) of byte
// texts, as packed plans and tag payloads hold them.

#include <cstddef>
#include <string>
#include <string_view>

// Inflated data larger than this is refused: a packed plan is a few
// megabytes, and a small corrupt or hostile stream must not fill the memory.
constexpr std::size_t kMaxInflatedSize = std::size_t(256) * 1024 * 1024;

// One zlib stream of bytes at the given deflate level (9 unless given); an
// empty text gives an empty result. Throws std::runtime_error "Failed to
// initialize zlib" when the compressor cannot start and "Exception during
// zlib compression: " followed by the zlib error number when it fails.
std::string CompressString(std::string_view bytes, int level = 9);

// The bytes of one zlib stream; an empty text gives an empty result. Throws
// std::runtime_error when the stream is corrupt or ends early ("Failed to
// inflate data: ..."), or when it would give more than maxSize bytes. Bytes
// after the end of the stream are ignored.
std::string InflateString(std::string_view compressed, std::size_t maxSize = kMaxInflatedSize);
