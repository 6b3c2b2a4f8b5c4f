/*
 * Packs and unpacks byte strings as zlib streams held wholly in memory. Both functions run the
 * same kind of loop: hand zlib a piece of the input, let it fill a stack buffer of kStep bytes,
 * and append what came out to the result. Each call has its own z_stream, so calls share nothing.
 * A z_stream has no destructor, so the matching End call must come before a throw or return once
 * the init has succeeded.
 */
#include "core/Compression.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr std::size_t kStep = 32768;

} // namespace

std::string CompressString(std::string_view bytes, int level)
{
    if (bytes.empty())
        return std::string();
    z_stream stream{};
    if (deflateInit(&stream, level) != Z_OK)
        throw std::runtime_error("Failed to initialize zlib");
    std::string out;
    std::size_t offset = 0;
    int code = Z_OK;
    char buffer[kStep];
    do {
        std::size_t chunk = std::min<std::size_t>(bytes.size() - offset, kStep);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + offset));
        stream.avail_in = static_cast<uInt>(chunk);
        offset += chunk;
        // Z_FINISH goes with the last piece only: 70000 bytes go in as 32768, 32768 and 4464, and
        // the third carries it.
        int flush = offset == bytes.size() ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled buffer means deflate may hold more output, so it is called again
        // with the same flush value. Room left over means the whole piece has been taken, and only
        // then may next_in move on.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            code = deflate(&stream, flush);
            if (code == Z_STREAM_ERROR) {
                deflateEnd(&stream);
                throw std::runtime_error("Exception during zlib compression: " + std::to_string(code));
            }
            out.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (offset < bytes.size());
    deflateEnd(&stream);
    if (code != Z_STREAM_END)
        throw std::runtime_error("Exception during zlib compression: " + std::to_string(code));
    return out;
}

std::string InflateString(std::string_view compressed, std::size_t maxSize)
{
    if (compressed.empty())
        return std::string();
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        throw std::runtime_error("Failed to inflate data: zlib could not start");
    std::string out;
    char buffer[kStep];
    std::size_t offset = 0;
    int code = Z_OK;
    while (true) {
        // A new piece is set only when zlib has used up the last one, or unread input would be
        // lost. Pieces stay at or below 1 GiB because avail_in is narrower than size_t.
        if (stream.avail_in == 0 && offset < compressed.size()) {
            std::size_t chunk = std::min<std::size_t>(compressed.size() - offset, 1u << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + offset));
            stream.avail_in = static_cast<uInt>(chunk);
            offset += chunk;
        }
        uInt inputBefore = stream.avail_in;
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        code = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR only says that this call could make no progress. The check at the end of the
        // loop decides whether that is final.
        if (code != Z_OK && code != Z_STREAM_END && code != Z_BUF_ERROR) {
            std::string reason = stream.msg ? stream.msg : "zlib error " + std::to_string(code);
            inflateEnd(&stream);
            throw std::runtime_error("Failed to inflate data: " + reason);
        }
        std::size_t produced = sizeof buffer - stream.avail_out;
        // Checked before the append, so the result never grows past maxSize; a stream of exactly
        // maxSize bytes still passes.
        if (out.size() + produced > maxSize) {
            inflateEnd(&stream);
            throw std::runtime_error("Failed to inflate data: more than " + std::to_string(maxSize) + " bytes");
        }
        out.append(buffer, produced);
        if (code == Z_STREAM_END)
            break;
        // No output and no input taken: the stream needs bytes that are not there.
        if (produced == 0 && stream.avail_in == inputBefore)
            break;
    }
    inflateEnd(&stream);
    if (code != Z_STREAM_END)
        throw std::runtime_error("Failed to inflate data: the stream ends early");
    return out;
}
