// Feeds arbitrary bytes to the reader of a partner app's call file, read from
// a file as the program reads it at start: the payload it hands on is empty
// exactly when the file holds no payload text, asks for a new id at most once
// and only for a "{NewId}" mark, and is the payload with nothing but the app
// name and the first id and address marks filled in. Any failure aborts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "Platforms/Gtk/App/ProgramOptions.h"
#include "core/CCommonFile.h"
#include "persistence/CTagBuffer.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// A file of this process's own, removed at exit.
const std::string& CallPath()
{
    static const std::string path = "/tmp/tarvex-fuzz-app-call-" + std::to_string(getpid()) + ".appcall";
    return path;
}

const std::string kId = "0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0";
const std::string kStamp = "20261214081234";
const std::string kAddress = "1234 The Street, TarvexVille";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit([] { std::remove(CallPath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(CallPath(), std::ios::binary | std::ios::trunc) << bytes;
    const std::string text = CCommonFile::m_ReadTextFile(CallPath());
    // The text is the file, with "\n" read as "\r\n" when it has no "\r\n".
    if (text.size() < bytes.size() || text.size() > 2 * bytes.size())
        Fail("the call file read as text of another length", bytes);

    int ids = 0;
    const std::string payload = Tarvex::gtk::ExtractAppCallPayload(
        text,
        [&ids] {
            ++ids;
            return kId;
        },
        kStamp);

    // What the payload must be, step by step from its parts.
    std::string expected = GetTagValue(text, "payload");
    const std::string appName = GetTagValue(text, "androidappname");
    if (!appName.empty())
        if (const std::size_t at = expected.find("<qvropen>"); at != std::string::npos)
            expected.insert(at + 9, "<appname>" + appName + "</appname>");
    const bool idMark = expected.find("{NewId}") != std::string::npos;
    if (ids != (idMark ? 1 : 0))
        Fail("a new id was asked for other than once per id mark", text);
    if (idMark)
        expected.replace(expected.find("{NewId}"), 7, kId);
    if (const std::size_t at = expected.find("{NewAddress}"); at != std::string::npos)
        expected.replace(at, 12, kAddress);
    if (payload != expected)
        Fail("the payload is not the file's payload with its marks filled in", text);
    if (payload.empty() != GetTagValue(text, "payload").empty())
        Fail("an empty payload was handed on, or a payload lost", text);
    return 0;
}
