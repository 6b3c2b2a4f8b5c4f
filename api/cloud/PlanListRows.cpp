/*
 * Builds the table of plans, the paging links and the paging decisions from values the caller
 * passes in; nothing is remembered here. A batch reply is read onto the caller's plan vector, a
 * page of that vector is drawn as rows, and the number of rows drawn then helps decide whether a
 * next page exists. Whether to ask for another batch follows from the vector's size and the
 * moreOnServer flag. That flag is only ever cleared here, so the caller has to set it before the
 * first batch.
 */
#include "api/cloud/PlanListRows.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "api/AccessToken.h"
#include "core/CMRect.h"
#include "drawing/CQVRDrawTextMeasurer.h"
#include "editor/AppState.h"
#include "editor/CQVRBaseApp_Edit.h"
#include "strings/Strings.h"

namespace Tarvex::editor::ui {

TextStyle PlanListTextStyle(double size, bool bold, uint32_t colour)
{
    TextStyle style;
    // Must stay the font that AddPlanListPage measures with, or fitted addresses and badge widths
    // would no longer match the drawn text.
    style.m_fontId = 1;
    style.m_size = size;
    style.m_weight = bold ? 1 : 0;
    style.m_colour = colour;
    return style;
}

std::shared_ptr<CppUIRowSet> AddPlanListTable(CppUIRowSet& rows, const Strings& strings, const PlanListWidths& widths)
{
    const std::shared_ptr<CppUIRowSet> table = rows.m_AddRowWithPadding(0, 10, 0, 10, 0)->m_AddRowSet();
    const std::shared_ptr<CppUIColumnSet> header = table->m_AddRow(20)->m_AddColumnSet();
    const TextStyle headerStyle = PlanListTextStyle(12.0, false, 0xC0C0C0);
    // The paddings and widths of these columns are repeated in AddPlanListPage; change both
    // together, or the titles no longer stand above their values.
    header->m_AddColumnWithPadding(0, 8, 0, 0, 0)->m_AddText(strings.m_Address2(), headerStyle, 1, 0);
    header->m_AddColumn(widths.postcode)->m_AddText(strings.m_Postcode(), headerStyle, 0, 0);
    header->m_AddColumnWithPadding(widths.created, 0, 0, 8, 0)->m_AddText(strings.m_Created(), headerStyle, 0, 0);
    header->m_AddColumnWithPadding(widths.modified, 0, 0, 8, 0)->m_AddText(strings.m_Modified(), headerStyle, 0, 0);
    return table->m_AddRow(0)->m_AddRowSet();
}

int32_t AddPlanListPage(CQVRBaseApp_Edit& app, CppUIRowSet& listRows, const std::vector<api::PlanListEntry>& plans,
                        uint32_t firstIndex, uint32_t pageSize, CQVRDrawTextMeasurer* measurer,
                        const PlanListWidths& widths,
                        const std::function<std::string(const api::PlanListEntry&)>& label,
                        const std::function<std::shared_ptr<CAction>(const api::PlanListEntry&)>& open)
{
    int32_t rowsShown = 0;
    const std::string font = app.m_GetFontName(1);
    const TextStyle white = PlanListTextStyle(14.0, false, 0xFFFFFF);
    for (uint32_t i = 0; i < pageSize; ++i) {
        const std::shared_ptr<CppUIRow> row = listRows.m_AddRow(0);
        // The stripe follows the place on the page, not the plan's index: the first row is
        // 0x141414, the second 0x0A0A0A. The badge is given the same value further down.
        const int32_t background = i % 2 == 1 ? 0x0A0A0A : 0x141414;
        row->m_AddFilledRectangle(background, 1.0, 0, 0, false, CMRect(), 0);
        const std::shared_ptr<CppUIColumnSet> columns = row->m_AddColumnSet();
        // Added in 64 bits so that a large firstIndex cannot wrap round and show plans from the
        // start of the list again.
        const uint64_t index = uint64_t(firstIndex) + i;
        if (index >= plans.size()) {
            // A row without a plan: striped, with nothing to click.
            columns->m_AddColumn(0);
            continue;
        }
        // Refers into the vector, so label and open must not add plans to it or remove any while
        // the row is built.
        const api::PlanListEntry& plan = plans[index];
        ++rowsShown;
        const std::string badge = label(plan);
        const std::string address = measurer
            ? measurer->m_FitTextToWidth(plan.address, font, 14.0, false, "...", widths.address)
            : plan.address;
        TextStyle addressStyle = white;
        // The lookup uses the plan id inside the entry's token, not its planID field.
        if (app.m_state->m_visitedPlanIds.count(GetIdsFromQIRT(plan.qirt).planId) != 0)
            addressStyle.m_colour = 0x96FF96;
        columns->m_AddColumnWithPadding(0, 8, 0, 0, 0)->m_AddHyperlink(address, addressStyle, 1, 0, open(plan), "");
        if (!badge.empty()) {
            // The measured width is cut to whole pixels and 12 are added: 40.7 gives 52. Without a
            // measurer the badge column is just 12 wide.
            const int32_t width
                = (measurer ? static_cast<int32_t>(measurer->m_MeasureText(badge, font, 9.0, true, false, false).width)
                            : 0)
                + 12;
            const std::shared_ptr<CppUIColumn> column = columns->m_AddColumn(width);
            column->m_AddFilledRectangle(0x006000, 1.0, background, 8, false, CMRect(), 0);
            column->m_AddText(badge, PlanListTextStyle(9.0, true, 0xFFFFFF), 0, 0);
        }
        columns->m_AddColumn(widths.postcode)->m_AddText(plan.postcode, white, 0, 0);
        columns->m_AddColumnWithPadding(widths.created, 0, 0, 8, 0)
            ->m_AddText(api::FormatPlanAge(plan.created), white, 2, 0);
        columns->m_AddColumnWithPadding(widths.modified, 0, 0, 8, 0)
            ->m_AddText(api::FormatPlanAge(plan.modified), white, 2, 0);
    }
    return rowsShown;
}

std::shared_ptr<CppUIText2> AddPlanListPaging(CppUIColumnSet& footer, const Strings& strings,
                                              std::shared_ptr<CAction> previous, std::shared_ptr<CAction> next)
{
    // Starts with the retrieving text and is not changed here again; updating it is up to whoever
    // holds the returned pointer.
    std::shared_ptr<CppUIText2> status
        = footer.m_AddColumn(0)->m_AddTextSized(strings.m_RetrievingPlans(), 12.0f, 0xC0C0C0, 0, 0);
    footer.m_AddColumn(50)->m_AddHyperlinkDefaultStyle("< " + strings.m_Prev(), 2, 0, std::move(previous));
    footer.m_AddColumn(50)->m_AddHyperlinkDefaultStyle(strings.m_Next() + " >", 0, 0, std::move(next));
    return status;
}

// Appends to plans and never empties it. True means only that the reply held a "plans" value other
// than null, even if that was no list or its first plan could not be read.
bool ReadPlanListBatch(CQVRBaseApp_Edit& app, const nlohmann::json& reply, uint32_t batch,
                       std::vector<api::PlanListEntry>& plans, bool& moreOnServer, const std::string& logName)
{
    const nlohmann::json* read = nullptr;
    if (reply.is_object()) {
        const auto found = reply.find("plans");
        if (found != reply.end() && !found->is_null())
            read = &*found;
    }
    if (!read) {
        moreOnServer = false;
        return false;
    }
    if (!read->is_array()) {
        app.m_AddToErrorLog(logName + "::ListPlansResult - \"plans\" is not a list; nothing read");
        moreOnServer = false;
        return true;
    }
    // A full batch leaves the flag alone, as more may follow. With a batch of 50, 49 plans end the
    // asking, while exactly 50 lead to one more request, whose empty list then ends it.
    if (read->size() < batch)
        moreOnServer = false;
    for (const nlohmann::json& element : *read) {
        // A fresh entry for each element keeps the values of one plan out of the next, and it
        // joins the list only once it has been read whole.
        api::PlanListEntry entry;
        if (!api::ReadPlanListEntry(entry, element)) {
            // The plans read so far stay; nothing more is asked.
            app.m_AddToErrorLog(logName
                                + "::ListPlansResult - a plan of the reply could not be read; the rest is dropped");
            moreOnServer = false;
            break;
        }
        plans.push_back(std::move(entry));
    }
    return true;
}

bool PlanListHasNextPage(uint32_t firstIndex, int32_t rowsShown, std::size_t planCount, bool moreOnServer)
{
    // Without this test planCount - 1 would wrap to the largest value and promise a page that does
    // not exist.
    if (planCount == 0)
        return false;
    // Index of the last plan on the page. With firstIndex 20 and 10 rows it is 29: 35 loaded plans
    // give a next page at once, while 30 leave the answer to moreOnServer.
    const uint32_t lastShown = firstIndex + static_cast<uint32_t>(rowsShown) - 1;
    if (lastShown < static_cast<uint32_t>(planCount) - 1)
        return true;
    return moreOnServer;
}

bool PlanListWantsBatch(uint32_t firstIndex, uint32_t pageSize, std::size_t planCount, bool moreOnServer)
{
    // End of the page after this one. From index 20 with pages of 10 it is 40, so 35 loaded plans
    // ask for a batch and 40 do not. An empty list never asks, so the first batch has to be
    // requested elsewhere.
    const uint64_t wanted = uint64_t(firstIndex) + 2 * uint64_t(pageSize);
    return moreOnServer && planCount < wanted && planCount != 0;
}

uint32_t PlanListPreviousFirst(uint32_t firstIndex, uint32_t pageSize)
{
    // Compared before subtracting because the values are unsigned: with pages of 10, index 30 goes
    // to 20 and index 5 to 0 instead of wrapping.
    return firstIndex < pageSize ? 0 : firstIndex - pageSize;
}

} // namespace Tarvex::editor::ui
