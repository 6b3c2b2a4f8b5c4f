#pragma once
// The editor's list of built-in plan symbols.
//
// Each entry holds a symbol's name and a ready-made symbol object that
// answers the symbol's flags and default sizes without being made again. An
// item drawn from a symbol caches the position of its name in the list, so
// entries are never removed or reordered: the order of the built-in names is
// part of the data.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/symbols/CCustomMetaDraw.h"

class CQVRSymbolBase {
public:
    CQVRSymbolBase() = default;
    CQVRSymbolBase(const CQVRSymbolBase&) = delete;
    CQVRSymbolBase& operator=(const CQVRSymbolBase&) = delete;
    virtual ~CQVRSymbolBase() = default;

    std::string m_name;
};

class CQVRSymbol : public CQVRSymbolBase {
public:
    ~CQVRSymbol() override = default;

    // 1 once an item of this symbol has been placed and kept its width or
    // depth; while 0, a new item first gets a trial placement.
    int32_t m_sizeSettled = 0;
    // Null when the factory does not know the name (the entry "boiler").
    std::unique_ptr<CCustomMetaDraw> m_symbol;
};

using CQVRSymbolList = std::vector<std::unique_ptr<CQVRSymbol>>;

// The built-in names in list order (81 entries).
const std::vector<std::string_view>& BuiltInSymbolNames();

// Appends one entry per built-in name, in order.
void FillSymbolList(CQVRSymbolList& list);

// Appends an entry for the name with its symbol object (none when the name
// is unknown to the factory).
void AddBuiltInSymbol(CQVRSymbolList& list, std::string_view name);

// Position of the first entry whose name equals the name ignoring ASCII
// case; -1 when none does.
int32_t FindSymbolIndex(const CQVRSymbolList& list, std::string_view name);
