// Arbitrary bytes as the cloud service's replies about 3D renders, through
// the render dialog's readers:
// - a render request's id is read exactly when "threeDRequestId" is a whole
//   number from 1 to 2^64-1, and is that number;
// - a status check's "finished" is read exactly when it is a boolean;
// - a plan's status is read exactly when "hasRendered" or "activeRequestId"
//   stands in an object, the first a boolean and the second a whole number
//   of 0 or above, each missing one reading as false or 0.
// Bytes that are no JSON are read as a JSON text. Any other outcome aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "ui/styles/Render3dReplies.h"

namespace {

using nlohmann::json;
using namespace Tarvex::editor::ui;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsCount(const json& value)
{
    return value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0);
}

void CheckReply(const json& reply)
{
    const bool object = reply.is_object();

    const auto id = ReadRenderRequestId(reply);
    const auto idKey = object ? reply.find("threeDRequestId") : reply.end();
    const bool idExpected = object && idKey != reply.end() && IsCount(*idKey) && idKey->get<uint64_t>() != 0;
    Check(id.has_value() == idExpected);
    if (id)
        Check(*id == idKey->get<uint64_t>());

    const auto finished = ReadRenderFinished(reply);
    const auto finishedKey = object ? reply.find("finished") : reply.end();
    Check(finished.has_value() == (object && finishedKey != reply.end() && finishedKey->is_boolean()));
    if (finished)
        Check(*finished == finishedKey->get<bool>());

    const auto status = ReadPlanRenderStatus(reply);
    const auto rendered = object ? reply.find("hasRendered") : reply.end();
    const auto active = object ? reply.find("activeRequestId") : reply.end();
    const bool anyKey = object && (rendered != reply.end() || active != reply.end());
    const bool renderedOk = !object || rendered == reply.end() || rendered->is_boolean();
    const bool activeOk = !object || active == reply.end() || IsCount(*active);
    Check(status.has_value() == (anyKey && renderedOk && activeOk));
    if (status) {
        Check(status->hasRendered == (rendered != reply.end() && rendered->get<bool>()));
        Check(status->activeRequestId == (active != reply.end() ? active->get<uint64_t>() : 0));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    json reply = json::parse(text, nullptr, false);
    if (reply.is_discarded())
        reply = json(std::string());
    CheckReply(reply);
    return 0;
}
