/*
 * Hands diagnostic lines to one process-wide sink, or to std::cerr while none is set; a mutex
 * guards the sink.
 */
#include "core/CoreLog.h"

#include <iostream>
#include <mutex>
#include <utility>

namespace Tarvex {

namespace {
std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

CoreLogSink& Sink()
{
    static CoreLogSink sink;
    return sink;
}
} // namespace

CoreLogSink SetCoreLogSink(CoreLogSink sink)
{
    std::lock_guard lock(SinkMutex());
    return std::exchange(Sink(), std::move(sink));
}

void CoreLog(std::string_view line)
{
    // The sink is copied under the lock and called after its release, so a sink may itself call
    // CoreLog or SetCoreLogSink without a deadlock.
    CoreLogSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink)
        sink(line);
    else
        std::cerr << line << '\n';
}

} // namespace Tarvex
