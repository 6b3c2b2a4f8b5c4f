#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/ModelForward.h"
#include "model/ZoomFitOptions.h"

namespace Tarvex {

// What the plan document asks of the application that edits it: refreshes,
// view fitting, logging, the clock and the wall-item creators. The editor
// implements it; every hook has a harmless default so that a plan can be used
// without an editor (tests, converters).
class PlanHost {
public:
    virtual ~PlanHost() = default;

    // Refresh the editor for the plan's current room (may be empty).
    virtual void m_SetCurrentRoom(const std::shared_ptr<CRoom>& /*room*/) { }
    // Fit the view to the current floor as the plan's refit request says.
    virtual void m_ZoomToFit(const ZoomFitOptions& /*options*/) { }
    // Whether the view must be refitted after the current room was reset.
    virtual bool m_ShouldRefitAfterRoomReset() { return false; }

    // Brackets a refresh of the current floor.
    virtual void m_BeginFloorRefresh() { }
    virtual void m_EndFloorRefresh() { }
    // Called once when a floor has been made current.
    virtual void m_OnFloorMadeCurrent(const std::shared_ptr<CFloor>& /*floor*/) { }

    // Milliseconds of a monotonic clock.
    virtual int64_t m_GetTickCount()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    // The plan changed: cached image previews no longer match it.
    virtual void m_ClearImagePreviews() { }
    // One line for the error log ("Class::m_Method - detail\r\n").
    virtual void m_AddToLog(const std::string& /*line*/) { }

    // Document life cycle.
    virtual void m_OnNewPlan() { }
    virtual void m_ClearDocumentState() { }
    virtual void m_AfterInitialLoad(const std::string& /*path*/) { }
    // A plan was read into the document: the editor checks its GUID.
    virtual void m_CheckPlanGUID() { }

    // Opening a plan from an older archive: the editor closes its number
    // pad, deselects (the plan's current room is passed), redraws the plan,
    // shows the load problem the plan records, reports a failure without a
    // message, starts a new plan from what was read (0: keep the plan),
    // resets its toolbars (true when the plan opened) and takes the file's
    // plan-display flag.
    virtual void m_CloseNumberPad() { }
    virtual void m_Deselect(const std::shared_ptr<CRoom>& /*room*/) { }
    virtual void m_RefreshPlan() { }
    virtual void m_ShowLoadProblem(const std::string& /*issues*/) { }
    virtual void m_ReportLoadFailure(const std::string& /*text*/) { }
    virtual void m_StartNewPlanUsing(int /*mode*/) { }
    virtual void m_ResetToolbars(bool /*opened*/) { }
    virtual void m_SetPlanDisplayFlag(bool /*flag*/) { }

    // A room of a plan just read, before the model repairs it.
    virtual void m_OnRoomLoaded(const std::shared_ptr<CRoom>& /*room*/) { }

    // The localised floor names, lowest level first (13 names: level -3 first).
    virtual std::vector<std::string> m_GetFloorNames() { return {}; }

    // Creators for items placed on a wall; empty when the editor has none.
    virtual std::shared_ptr<WallItemCreator> m_CreateNormalWallItemCreator(const std::shared_ptr<CNormalWall>& /*wall*/)
    {
        return {};
    }
    virtual std::shared_ptr<WallItemCreator> m_CreateExtraWallItemCreator(const std::shared_ptr<CExtraWall>& /*wall*/)
    {
        return {};
    }
};

} // namespace Tarvex
