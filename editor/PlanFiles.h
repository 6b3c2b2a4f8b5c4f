#pragma once

// Small helpers of the editor's plan-opening code.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarvex::editor {

// The whole file as bytes; "" when it is not a regular file that can be
// opened, is empty, is longer than a plan text may be or fails while being
// read (each said on standard output and, when why is given, there for the
// user). Pipes and devices are never read.
std::string ReadFileToString(const std::string& path, std::string* why = nullptr);

// Why a plan whose text would be size bytes long cannot be written: longer
// than the plan reader takes, it could not be opened again. The sizes in
// megabytes (the plan's rounded up, the largest down, so that they differ).
std::string PlanTooLargeText(std::size_t size);

// One diagnostic line on standard output: the text and a line end. Nothing
// reads these back; they are for whoever runs the program from a terminal.
void WriteConsoleLine(std::string_view text);

} // namespace Tarvex::editor
