#pragma once

// Opening plans saved by older releases: binary archives (".qvr" files, or
// the "qvrfile" element of an older container). The program reads this
// format only.
//
// The bytes are untrusted. The plan is read into a new document and taken
// over only when the whole load succeeded, so a file that fails leaves the
// open plan, and the editor, as they were; counts are checked against the
// bytes left and the plan JSON's limits before anything is made, and every
// index from the file is checked before use.

#include <string>

class CQVRData;
class CXArchive;

namespace Tarvex {

// Reads the archive into the plan. Returns an empty text when the plan was
// loaded, else the message for the user (never empty on failure). With
// repairCheck set a loaded plan's walls are checked too; unless keepPath is
// set a loaded plan takes the path as its path name. The plan's host is told
// of the outcome (see PlanHost); the hooks that reset the editor run only
// once the plan has been taken over.
std::string LoadPlanFromArchive(CQVRData& plan, CXArchive& archive, const std::string& path, bool repairCheck,
                                bool keepPath);

} // namespace Tarvex
