#pragma once

// Small helpers of the editor's plan-opening code.

#include <string>
#include <string_view>

namespace Tarvex::editor {

// The whole file as bytes; "" when it cannot be opened, is empty or fails
// while being read (each said on standard output).
std::string ReadFileToString(const std::string& path);

// One diagnostic line on standard output: the text and a line end. Nothing
// reads these back; they are for whoever runs the program from a terminal.
void WriteConsoleLine(std::string_view text);

} // namespace Tarvex::editor
