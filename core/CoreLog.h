#pragma once

// Diagnostics of the core that no user sees.
//
// The core has no error log of its own: a line goes to the standard error
// stream unless the application installs a sink (the editor routes the lines
// into its error log, tests capture them).

#include <functional>
#include <string_view>

namespace Tarvex {

using CoreLogSink = std::function<void(std::string_view line)>;

// Installs the sink that receives every core diagnostic line; an empty sink
// restores the standard error stream. Returns the sink that was installed.
CoreLogSink SetCoreLogSink(CoreLogSink sink);

// Sends one line (without line end) to the installed sink.
void CoreLog(std::string_view line);

} // namespace Tarvex
