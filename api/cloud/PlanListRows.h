#pragma once

// The table both plan lists show (the online plan list and the Fennlock
// browser): the header, a page of striped plan rows, the paging links of the
// footer, the reading of a batch reply and the paging arithmetic. Each list
// keeps its own state and passes what a row needs.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "api/cloud/PlanList.h"
#include "core/TextStyle.h"
#include "editor/CAction.h"
#include "ui/CppUIElement2.h"

namespace Tarvex::editor {
class Strings;
} // namespace Tarvex::editor

namespace Tarvex::editor::ui {

// The widths of the table's columns; the address column takes what is left.
struct PlanListWidths {
    int32_t address = 320;
    int32_t postcode = 90;
    int32_t created = 90;
    int32_t modified = 94;
};

// A text style in the lists' font.
TextStyle PlanListTextStyle(double size, bool bold, uint32_t colour);

// Adds the table below `rows`: the header (address, postcode, created,
// modified) and the row set the plan rows go into, which it returns.
std::shared_ptr<CppUIRowSet> AddPlanListTable(CppUIRowSet& rows, const Strings& strings, const PlanListWidths& widths);

// Fills `listRows` with one page of `pageSize` striped rows from
// plans[firstIndex]: each plan's address (a link that runs open(plan), fitted
// to the address width, green when the plan was opened this session), its
// source label (label(plan), left out when empty) on a green badge, its
// postcode and its ages; rows past the last plan stay empty. Returns the
// number of rows that show a plan.
int32_t AddPlanListPage(CQVRBaseApp_Edit& app, CppUIRowSet& listRows, const std::vector<api::PlanListEntry>& plans,
                        uint32_t firstIndex, uint32_t pageSize, CQVRDrawTextMeasurer* measurer,
                        const PlanListWidths& widths,
                        const std::function<std::string(const api::PlanListEntry&)>& label,
                        const std::function<std::shared_ptr<CAction>(const api::PlanListEntry&)>& open);

// Adds the footer's status text (returned) and the previous / next links
// after the columns the caller has added.
std::shared_ptr<CppUIText2> AddPlanListPaging(CppUIColumnSet& footer, const Strings& strings,
                                              std::shared_ptr<CAction> previous, std::shared_ptr<CAction> next);

// Reads the "plans" of a batch reply onto `plans`. A batch shorter than
// `batch`, a "plans" that is not a list and a plan that does not read (the
// rest of the batch is dropped) end the asking: `moreOnServer` is cleared.
// The faults go to the error log under `logName`. False when the reply holds
// no "plans" at all (moreOnServer cleared too).
bool ReadPlanListBatch(CQVRBaseApp_Edit& app, const nlohmann::json& reply, uint32_t batch,
                       std::vector<api::PlanListEntry>& plans, bool& moreOnServer, const std::string& logName);

// Whether a next page can be shown: a plan past the rows shown, or more on
// the server.
bool PlanListHasNextPage(uint32_t firstIndex, int32_t rowsShown, std::size_t planCount, bool moreOnServer);
// Whether a page from firstIndex needs another batch (two pages are kept
// ahead) that the server has.
bool PlanListWantsBatch(uint32_t firstIndex, uint32_t pageSize, std::size_t planCount, bool moreOnServer);
// The first index of the page before, never below 0.
uint32_t PlanListPreviousFirst(uint32_t firstIndex, uint32_t pageSize);

} // namespace Tarvex::editor::ui
