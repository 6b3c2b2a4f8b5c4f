#pragma once

// Undo: whole-plan snapshots of the open plan, newest last, each also written
// to the plan's auto-save files so that the plan survives a crash of the
// editor.

#include <cstddef>
#include <list>
#include <memory>
#include <string>

#include "editor/CAction.h"

class CQVRBaseApp_Edit;
class CQVRData;

// One snapshot: the plan's compact JSON text (never empty) and the label of
// the edit that made it. Kept as text, not as a document tree: a plan's tree
// takes about five times its text, and up to 50 snapshots are kept.
struct UndoEntry {
    std::shared_ptr<std::string> m_snapshot;
    std::string m_label;
};

class CUndoData {
public:
    static constexpr std::size_t s_maxEntries = 50;

    // Records the plan as it now stands. The entry is kept even when the
    // auto-save files cannot be written (the next undo must go back exactly
    // one edit); that failure is still returned. Returns "" on success, else
    // an error text for the error log. saved tells whether an entry was
    // added (false only when the plan could not be written as JSON).
    std::string m_SaveUndo(CQVRBaseApp_Edit& app, const std::string& label, bool* saved = nullptr);

    // Steps back one snapshot. The newest entry is dropped only once the one
    // before it has been loaded; when that fails the plan and the store stay
    // as they were. Returns "" on success, else an error text.
    std::string m_Restore(CQVRBaseApp_Edit& app);

    // Loads the newest snapshot again without dropping it (the plan as it
    // was before an edit whose snapshot failed). An empty store restores
    // nothing. Returns "" on success, else an error text.
    std::string m_RestoreNewest(CQVRBaseApp_Edit& app);
    // Drops every entry stored after the one holding the snapshot; all of
    // them when the store holds no such entry.
    void m_DropEntriesAfter(const std::shared_ptr<const std::string>& snapshot);

    // Writes the auto-save file (the snapshot's compact JSON, compressed), the
    // ".integration-info" file while a partner call is active and the
    // ".address" file, each replaced in one step and readable by the owner
    // alone, then queues the upload at most every 120 seconds. Throws
    // std::runtime_error on any failure.
    static void m_CopyJsonUndoToAutoSave(CQVRBaseApp_Edit& app, const std::string& path, const std::string& snapshot,
                                         const std::string& address);

    // What the ".address" file holds for a plan's address text: its
    // file-name form, or "No address".
    static std::string m_AddressFileText(const std::string& planAddress);

    // The side files' names for an auto-save path.
    static std::string m_AddressPathFor(const std::string& autoSavePath);
    static std::string m_IntegrationInfoPathFor(const std::string& autoSavePath);

    std::size_t m_Count() const { return m_entries.size(); }
    const std::list<UndoEntry>& m_GetEntries() const { return m_entries; }
    std::list<UndoEntry>& m_GetEntries() { return m_entries; }

private:
    // Loads the entry's snapshot; the newest entry is dropped once it loaded
    // when asked.
    std::string m_LoadEntry(CQVRBaseApp_Edit& app, std::list<UndoEntry>::iterator entry, bool dropNewest);

    std::list<UndoEntry> m_entries;
};

namespace Tarvex::editor::Undo {

// Records an undo snapshot unless undo is disabled or the archive reader is
// loading; the store is made on first use. A failure goes to the error log
// and is shown. Returns whether a snapshot was added.
bool m_SaveUndo(std::unique_ptr<CUndoData>& holder, CQVRBaseApp_Edit& app, const std::string& label,
                const std::string& alertSource = "Undo::m_SaveUndo-CQVRBaseApp_Edit::OpenAlertBox");

// Steps back one edit: the room creator's last corner while it runs,
// nothing during QuickDraw, otherwise the previous snapshot when there is
// one and editing is allowed.
void m_Undo(std::unique_ptr<CUndoData>& holder, CQVRBaseApp_Edit& app);

// Marks the plan changed and records a snapshot once the cycle reaches it.
// Its outcome says whether the snapshot was added, for an undo queued
// behind it.
class SaveUndo : public CAction {
public:
    explicit SaveUndo(std::string label) : m_label(std::move(label)), m_outcome(std::make_shared<bool>(false)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::string m_label;
    std::shared_ptr<bool> m_outcome;
};

// The undo command: one step back, then the whole view is drawn again. Made
// with a snapshot's outcome, it steps back only when that snapshot was
// added, so that a failed snapshot never takes back a valid edit.
class UndoStep : public CAction {
public:
    UndoStep() = default;
    explicit UndoStep(std::shared_ptr<const bool> requiredSnapshot)
        : m_requiredSnapshot(std::move(requiredSnapshot)) { }
    bool RunAction(CurrentCycle& cycle) override;

    std::shared_ptr<const bool> m_requiredSnapshot;
};

// After an edit whose snapshot failed: the plan goes back to the last good
// snapshot (the state before that edit), which stays in the store; anything
// stored after it is dropped first. Nothing with an empty store.
class TakeBackFailedEdit : public CAction {
public:
    explicit TakeBackFailedEdit(std::shared_ptr<const std::string> lastGoodSnapshot)
        : m_lastGoodSnapshot(std::move(lastGoodSnapshot))
    {
    }
    bool RunAction(CurrentCycle& cycle) override;

    std::shared_ptr<const std::string> m_lastGoodSnapshot;
};

} // namespace Tarvex::editor::Undo
