/*
 * Counts the living tables in one shared atomic counter, raised by construction, lowered by
 * destruction.
 */
#include "strings/Strings.h"

#include <atomic>

namespace Tarvex::editor {

namespace {

std::atomic<int> g_liveTables{0};

} // namespace

Strings::Strings() { ++g_liveTables; }

Strings::~Strings() { --g_liveTables; }

int Strings::m_CountLiveTables() { return g_liveTables.load(); }

} // namespace Tarvex::editor
