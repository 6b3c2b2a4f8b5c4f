/*
 * Supplies the British English wording for a floor-plan editor, covering labels, prompts, error
 * messages, image file names and floor names. An object is built once with its settings, and after
 * that its const methods can be called in whatever order suits the caller, since none of them
 * writes to that shared state. Each call builds a fresh value from literals; three of the contact
 * messages also draw on the stored support details through JoinNumber, and two messages weave in
 * an application name passed as an argument. Many results are sentence fragments rather than whole
 * messages, so their leading and trailing spaces, line breaks and open brackets are part of what
 * callers depend on.
 */
#include "strings/Strings_en_gb.h"

#include <utility>

namespace Tarvex::editor {

namespace {

// The support number with the words that lead to it, or nothing when no
// number is set, so that the message never ends in a dangling "on".
std::string JoinNumber(const char* link, const std::string& number)
{
    // The link carries its own spaces, so dropping it also drops the gap before it. With " on "
    // and "123" the result is " on 123"; with an empty number it is an empty string and the link
    // is not read. The test is for zero length, so a number made of spaces still counts as set.
    // The link must not be null when a number is present, because it is joined as a C string.
    return number.empty() ? std::string() : link + number;
}

} // namespace

// The settings arrive by value and are moved into the member, so a caller that passes a temporary
// pays for no extra copy of the strings inside. The object then keeps its own settings, and later
// changes to the caller's variable do not reach the messages. A new support number therefore needs
// a new object.
Strings_en_gb::Strings_en_gb(StringsSettings settings) : m_settings(std::move(settings)) { }

AreaFormatStrings Strings_en_gb::m_ApproxSqMetresSqFeet() const
{
    // The argument order matters: metres alone, feet alone, then both. The first two templates
    // hold one %s and the third holds two, with metres before feet, so whoever fills the third
    // must supply the values in that order. The placeholders take text, which means a number has
    // to be formatted first. With "20" the first reads "Approx. 20 sq. metres".
    return AreaFormatStrings("Approx. %s sq. metres", "Approx. %s sq. feet", "Approx. %s sq. metres (%s sq. feet)");
}

std::string Strings_en_gb::m_AbandonChanges() const { return "Abandon your changes?"; }
std::string Strings_en_gb::m_AlreadyEditingNon(const std::string& appName) const
{
    // The name goes in twice, once straight after "non-" and once before "survey", so it should be
    // a bare name with no spaces or punctuation around it. With "Demo" the text opens "You are
    // already editing a non-Demo plan." and ends "for your Demo survey?". An empty name would
    // leave both places blank. The wording is a yes or no question, so it needs a prompt that can
    // take an answer.
    return "You are already editing a non-" + appName + " plan.\r\n\r\n Would you like to use this plan for your "
        + appName + " survey?";
}

std::string Strings_en_gb::m_PleaseFinishAbandonPlanThen(const std::string& appName) const
{
    // The full stop is added after the name, so the name must not bring its own. With "Demo" the
    // second line reads "request another new plan via Demo." The line break is fixed in the
    // literal and does not move to suit a long name.
    return "Please finish or abandon this plan, then\r\nrequest another new plan via " + appName + ".";
}

std::string Strings_en_gb::m_TarvexWasCalledAppNot() const
{
    // The \r\n pairs set the line breaks by hand, and a doubled pair leaves a blank line between
    // the cause and the advice. Anyone rewording this has to place the breaks again, since nothing
    // here wraps the text.
    return "Tarvex was called by an app that is not\r\non our allowed list.\r\n\r\nPlease contact your app's developer\r\nand ask them to contact us.";
}
std::string Strings_en_gb::m_PleaseFinishCancelBeforeStarting() const
{
    // The word "it" has nothing to refer to inside this string, so some text naming the plan has
    // to come first. m_AlreadyEditingPlan fits that place: it ends in a line break, so the two
    // join as two lines with no separator added.
    return "Please finish or cancel it before starting another.";
}
std::string Strings_en_gb::m_AlreadyEditingPlan() const { return "You are already editing a plan.\r\n"; }
std::string Strings_en_gb::m_IncorrectPassword() const { return "Incorrect password."; }
std::string Strings_en_gb::m_PersonalAccountsNotAllowed() const { return "Personal accounts are not allowed."; }
std::string Strings_en_gb::m_PleaseCheckVerificationEmail() const { return "Please check for a verification email."; }
std::string Strings_en_gb::m_ThereNoAccountEmailAddress() const
{
    return "There is no account for that email address.";
}
std::string Strings_en_gb::m_V6AccountsNotAllowed() const { return "v6 accounts are not allowed."; }
std::string Strings_en_gb::m_ThereNoAutosaveFilesUpload() const { return "There are no autosave files to upload."; }
// The trailing space is there so that a progress value can be appended directly. Trimming it would
// run the value into the word "data". m_UploadingData2 is the complete sentence for places that
// have no value to add.
std::string Strings_en_gb::m_UploadingData() const { return "Uploading data "; }
std::string Strings_en_gb::m_CompletelyAbandonPlanPlanHas() const
{
    // This wording is for a plan that has never been saved, as it says that all work will be lost.
    // It would mislead the user if shown for a plan with a saved copy; m_AbandonChanges is the
    // milder question that speaks of changes alone.
    return "Completely abandon this plan?\r\n\r\nThis plan has not been saved at all,\r\nso all work on it will be lost.";
}
std::string Strings_en_gb::m_TryingConnect() const { return "Trying to connect..."; }
std::string Strings_en_gb::m_UnableConnect() const { return "Unable to connect"; }
std::string Strings_en_gb::m_Unknown() const { return "Unknown"; }
std::string Strings_en_gb::m_CurrentlyOffline() const { return "You are currently offline."; }
// Unlike the fragments that end in a space, this one and m_WorkingOffline stop right after "as". A
// user name joined directly would touch that word, so the caller must add a space or a line break,
// or draw the name as a separate piece of text.
std::string Strings_en_gb::m_Logged() const { return "You are logged in as"; }
std::string Strings_en_gb::m_WorkingOffline() const { return "You are working offline as"; }
std::string Strings_en_gb::m_WorkingOnline() const { return "You are working online."; }
std::string Strings_en_gb::m_Cavity() const { return "Cavity"; }
std::string Strings_en_gb::m_Granite() const { return "Granite"; }
std::string Strings_en_gb::m_Sandstone() const { return "Sandstone"; }
std::string Strings_en_gb::m_SolidBrick() const { return "Solid brick"; }
std::string Strings_en_gb::m_SystemBuild() const { return "System build"; }
std::string Strings_en_gb::m_TimberFrame() const { return "Timber frame"; }
std::string Strings_en_gb::m_MakeAngled() const { return "Make angled"; }
std::string Strings_en_gb::m_MakeCurved() const { return "Make curved"; }
std::string Strings_en_gb::m_CouldnTSaveAutoRecover() const
{
    // The full stop is appended after the optional number, which keeps the sentence closed in both
    // cases. With the number "123" the last line ends " on 123."; with no number the stop comes
    // straight after the name. Putting the stop inside the link or the number would lose it in the
    // second case.
    return std::string("Couldn't save auto-recover file.\r\nPlease contact Tarvex")
        + JoinNumber(" on ", m_settings.m_supportTelephone) + ".";
}

std::string Strings_en_gb::m_ShowDoorFrame() const { return "Show door frame"; }
// The colon and space make this a prefix for a value, for example "Custom: " followed by "75".
// m_Custom2 has the bare word for use as a label, so the two cannot be swapped without changing
// the layout.
std::string Strings_en_gb::m_Custom() const { return "Custom: "; }
std::string Strings_en_gb::m_Height() const { return "Height:"; }
std::string Strings_en_gb::m_Insulated() const { return "Insulated"; }
std::string Strings_en_gb::m_Openings() const { return "Openings:"; }
std::string Strings_en_gb::m_HingeLeftRight() const { return "Hinge left/right"; }
// This result is an image file name and not wording to display, although it comes through the same
// kind of method as the labels. It must match the name of a real image exactly, including case and
// the underscore. It has no folder, so the code that loads it has to know where to look.
std::string Strings_en_gb::m_RoomcreatorMessagePng() const { return "roomcreator_message.png"; }
std::string Strings_en_gb::m_AvgHeight() const { return "Avg.Height"; }
// The short forms here and in m_RIR are returned exactly as they appear, with no dots or spaces.
// They take far less room than full words, so a longer replacement could overflow wherever they
// are drawn.
std::string Strings_en_gb::m_HL() const { return "HL"; }
std::string Strings_en_gb::m_RIR() const { return "RIR"; }
std::string Strings_en_gb::m_Totals() const { return "Totals..."; }
std::string Strings_en_gb::m_Double() const { return "Double"; }
std::string Strings_en_gb::m_DraftProofing() const { return "Draft proofing"; }
std::string Strings_en_gb::m_Exclude() const { return "(Exclude)"; }
std::string Strings_en_gb::m_Half() const { return "Half"; }
std::string Strings_en_gb::m_Part() const { return "Part"; }
std::string Strings_en_gb::m_Secondary() const { return "Secondary"; }
std::string Strings_en_gb::m_Single() const { return "Single"; }
std::string Strings_en_gb::m_Triple() const { return "Triple"; }
// The number at the end of a method name does not promise a different text. This one equals
// m_Unknown and m_Unknown4, while m_Unknown3 puts the word in brackets. Each has its own literal,
// so editing one leaves the others as they were; change them together if they are meant to stay
// alike.
std::string Strings_en_gb::m_Unknown2() const { return "Unknown"; }
// This is the tail of a message and starts with a blank line, so that the rejected value stands
// alone between two gaps. m_SuppliedAddress and m_SuppliedPostcode are matching heads that end in
// a blank line. Head, then "AB1", then this tail gives three separate blocks of text with no
// separators added by the caller.
std::string Strings_en_gb::m_NotValid() const { return "\r\n\r\nis not valid."; }
// The bracket is left open on purpose of the sentence: the caller appends the country code and
// then has to close it. With "GB" and ")." added, the last line reads "is not valid for your
// country code (GB)." Leaving out the closing part would end the message in mid-bracket.
std::string Strings_en_gb::m_NotValidCountryCode() const { return "\r\n\r\nis not valid for your country code ("; }
std::string Strings_en_gb::m_SuppliedAddress() const { return "The supplied address:\r\n\r\n"; }
std::string Strings_en_gb::m_SuppliedPostcode() const { return "The supplied postcode:\r\n\r\n"; }
// A leading space and a closing line break show that this sits in the middle of a longer text. The
// name of the call goes directly before it and the next sentence starts directly after it.
// Trimming either end would join words or lines that should be apart.
std::string Strings_en_gb::m_Call() const { return " call.\r\n"; }
// The text ends in a space because the name of the place being returned to must follow.
// m_TarvexWillNowReturn, m_Returning and m_SavedOfflineReturning keep the same rule, so one piece
// of calling code can treat them alike: add the name, then whatever punctuation is wanted.
std::string Strings_en_gb::m_CanTStartTarvexWhen() const { return "Can't start Tarvex when offline.\r\nReturning to "; }
std::string Strings_en_gb::m_DownloadingPlan() const { return "Downloading your plan..."; }
std::string Strings_en_gb::m_HasBeenSavedStandAlone() const
{
    // This is a whole sentence followed by a blank line, so another paragraph can be added
    // directly after it. The "It" depends on earlier text that mentions a plan.
    // m_ThereWasAlreadyPlan can introduce one, but it ends in "that " and needs a noun and a full
    // stop before this sentence can follow.
    return "It has been saved as a stand-alone plan.\r\n\r\n";
}
std::string Strings_en_gb::m_LookingUpPlan() const { return "Looking up your plan..."; }
std::string Strings_en_gb::m_TarvexWasCalledWithoutSurvey() const
{
    return "Tarvex was called without a survey ID.\r\n\r\nPlease contact your app's developer\r\nand let them know.";
}
std::string Strings_en_gb::m_TarvexWillNowReturn() const { return "Tarvex will now return to "; }
std::string Strings_en_gb::m_Returning() const { return "Returning to "; }
std::string Strings_en_gb::m_SavedOfflineReturning() const { return "Saved offline. Returning to "; }
std::string Strings_en_gb::m_TapAnywhereBegin() const { return "Tap anywhere to begin."; }
std::string Strings_en_gb::m_ThereWasAlreadyPlan() const { return "There was already a plan for that "; }
// No space follows "for", so the thing the plan is for needs its own separator or its own line.
// The next method differs: it ends in "via " and accepts a name directly. Check the ending of each
// fragment before joining, as there is no single rule for them.
std::string Strings_en_gb::m_AboutCreateFloorPlan() const { return "You are about to create a floor plan for"; }
std::string Strings_en_gb::m_NeedOnlineWhenCreatingPlan() const
{
    return "You need to be online when creating a plan\r\nvia ";
}
std::string Strings_en_gb::m_ChangeTitle() const { return "Change Title..."; }
std::string Strings_en_gb::m_ResetPosition() const { return "Reset Position"; }
std::string Strings_en_gb::m_None() const { return "None"; }
// This prefix joins with m_SqFeet or m_SqMetres around a number, and the spaces in the pieces do
// the separating: "Approx. " with "20" and " sq. metres" gives "Approx. 20 sq. metres". That
// equals the filled first template of m_ApproxSqMetresSqFeet, so a change of wording in one place
// needs the same change in the other.
std::string Strings_en_gb::m_Approx() const { return "Approx. "; }
std::string Strings_en_gb::m_Cancel() const { return "Cancel"; }
std::string Strings_en_gb::m_ChooseRooms() const { return "Choose rooms"; }
std::string Strings_en_gb::m_CopyFloor() const { return "Copy floor:"; }
std::string Strings_en_gb::m_Custom2() const { return "Custom"; }
std::string Strings_en_gb::m_Done() const { return "Done"; }
std::string Strings_en_gb::m_Edit() const { return "Edit"; }
std::string Strings_en_gb::m_EnterOwn() const { return "Enter your own:"; }
std::string Strings_en_gb::m_LeaveUnnamed() const { return "Leave unnamed"; }
std::string Strings_en_gb::m_No() const { return "No"; }
std::string Strings_en_gb::m_OK() const { return "OK"; }
// The lower-case form suits a word standing between two choices, not a label that starts a line.
// Capitalising it to match its neighbours would change how the joined choices read.
std::string Strings_en_gb::m_Or() const { return "or"; }
std::string Strings_en_gb::m_Save() const { return "Save"; }
std::string Strings_en_gb::m_SqFeet() const { return " sq. feet"; }
std::string Strings_en_gb::m_SqMetres() const { return " sq. metres"; }
std::string Strings_en_gb::m_SwitchQuickDraw() const { return "Switch to QuickDraw"; }
std::string Strings_en_gb::m_SwitchWallWall() const { return "Switch to wall-by-wall"; }
std::string Strings_en_gb::m_WholeFloor() const { return "Whole floor"; }
std::string Strings_en_gb::m_Yes() const { return "Yes"; }
std::string Strings_en_gb::m_Alternative() const { return "Alternative"; }
// The brackets and the tense both carry meaning here. m_Exclude2 is the plain command, m_Exclude
// is that word in brackets, this is the state in brackets and m_Excluded2 is the state without
// them. Choose by whether the place offers an action or reports one already taken.
std::string Strings_en_gb::m_Excluded() const { return "(Excluded)"; }
std::string Strings_en_gb::m_Glazed() const { return "Glazed"; }
std::string Strings_en_gb::m_HeatedCorridor() const { return "Heated corridor"; }
std::string Strings_en_gb::m_HeatLoss() const { return "Heat Loss"; }
std::string Strings_en_gb::m_PartyWall() const { return "Party Wall"; }
std::string Strings_en_gb::m_UHCorrAltWall() const { return "U/H corr. + alt wall"; }
std::string Strings_en_gb::m_Unknown3() const { return "(Unknown)"; }
std::string Strings_en_gb::m_Measure() const { return "Measure..."; }
std::string Strings_en_gb::m_Split() const { return "Split"; }
std::string Strings_en_gb::m_UndoSplit() const { return "Undo split"; }
std::string Strings_en_gb::m_GeneratingPreview() const { return "Generating preview..."; }
// Method names leave out small words that the text contains, so the name is a weak guide to the
// result. This one gives "As built", m_Show gives "Show on:" and m_Room gives "This room is in:".
// Read the literal before reusing a method somewhere else.
std::string Strings_en_gb::m_Built() const { return "As built"; }
std::string Strings_en_gb::m_External() const { return "External"; }
std::string Strings_en_gb::m_FilledCavity() const { return "Filled cavity"; }
std::string Strings_en_gb::m_Internal() const { return "Internal"; }
std::string Strings_en_gb::m_Alternative2() const { return "Alternative"; }
// The ending decides the use. This version ends in a colon and a space, ready for a value such as
// "2.4", while m_CeilingHeight2 ends in three dots like the labels that lead to a further choice.
// Using one for the other would leave stray dots before a value or a colon with nothing after it.
std::string Strings_en_gb::m_CeilingHeight() const { return "Ceiling height: "; }
std::string Strings_en_gb::m_CeilingHeight2() const { return "Ceiling height..."; }
std::string Strings_en_gb::m_Change() const { return "Change..."; }
std::string Strings_en_gb::m_Exclude2() const { return "Exclude"; }
std::string Strings_en_gb::m_Extension() const { return "Extension"; }
std::string Strings_en_gb::m_ExtensionEtc() const { return "Extension etc..."; }
std::string Strings_en_gb::m_Habitable() const { return "Habitable"; }
std::string Strings_en_gb::m_Heated() const { return "Heated"; }
std::string Strings_en_gb::m_Lights() const { return "Lights..."; }
std::string Strings_en_gb::m_MainHouse() const { return "Main House"; }
std::string Strings_en_gb::m_NSConservatory() const { return "N/S Conservatory"; }
std::string Strings_en_gb::m_Openings2() const { return "Openings:"; }
std::string Strings_en_gb::m_RoomRoof() const { return "Room in roof"; }
// The arrow is part of the text and is a single plain "<" character. m_Back2 uses two of them, as
// its partner m_More2 uses ">>". If the text is ever placed in markup, these characters must be
// escaped there, because nothing is escaped here.
std::string Strings_en_gb::m_Back() const { return "< Back"; }
std::string Strings_en_gb::m_Colour() const { return "Colour..."; }
std::string Strings_en_gb::m_CopyRoomAbove() const { return "Copy room above..."; }
std::string Strings_en_gb::m_CopyRoomBelow() const { return "Copy room below..."; }
std::string Strings_en_gb::m_CreateRoom() const { return "Create room"; }
std::string Strings_en_gb::m_Delete() const { return "Delete"; }
std::string Strings_en_gb::m_Dimensions() const { return "Dimensions..."; }
std::string Strings_en_gb::m_EPCPlan() const { return "EPC plan"; }
std::string Strings_en_gb::m_GoDownstairs() const { return "Go downstairs..."; }
std::string Strings_en_gb::m_GoUpstairs() const { return "Go upstairs..."; }
std::string Strings_en_gb::m_Larger() const { return "Larger"; }
std::string Strings_en_gb::m_MarketingPlan() const { return "Marketing plan"; }
// The brackets mark this as a remark beside an item, whereas m_ShowEAPlan is the matching choice
// that turns display on. Both name the same plan, so its name should be kept the same in the two
// strings if it is ever reworded.
std::string Strings_en_gb::m_NotEAPlan() const { return "(not on EA plan)"; }
std::string Strings_en_gb::m_Other() const { return "Other..."; }
std::string Strings_en_gb::m_Reset() const { return "Reset"; }
std::string Strings_en_gb::m_Show() const { return "Show on:"; }
std::string Strings_en_gb::m_ShowEAPlan() const { return "Show on EA plan"; }
std::string Strings_en_gb::m_Smaller() const { return "Smaller"; }
std::string Strings_en_gb::m_SwapEnds() const { return "Swap ends"; }
// The open bracket waits for a value and a closing bracket from the caller, for example "All
// exterior (" with "300" and ")". m_AllInterior and m_Wall are built the same way. For text that
// stands complete by itself, m_AllExteriorWalls, m_AllInteriorWalls and m_JustWall have no
// bracket.
std::string Strings_en_gb::m_AllExterior() const { return "All exterior ("; }
std::string Strings_en_gb::m_AllInterior() const { return "All interior ("; }
std::string Strings_en_gb::m_Construction() const { return "Construction..."; }
std::string Strings_en_gb::m_EditCurve() const { return "Edit curve"; }
// Several near-identical phrases exist for curves: this one, m_MakeCurved with "curved", and
// m_MakeWallCurved, which names the wall. They are separate literals, so a search for one wording
// will not find the others when the terms are changed.
std::string Strings_en_gb::m_MakeCurve() const { return "Make curve"; }
std::string Strings_en_gb::m_MakeWallCurved() const { return "Make wall curved"; }
std::string Strings_en_gb::m_RemoveCurve() const { return "Remove curve"; }
std::string Strings_en_gb::m_SplitWall() const { return "Split wall"; }
std::string Strings_en_gb::m_StraightenWall() const { return "Straighten wall"; }
// There is no space after this colon, but m_Thickness2 has one. This form suits a label with its
// value drawn apart from it, and the other allows the value to be appended, as in "Thickness: "
// with "100". Removing the difference would alter the spacing wherever a value is joined.
std::string Strings_en_gb::m_Thickness() const { return "Thickness:"; }
std::string Strings_en_gb::m_Wall() const { return "This wall ("; }
std::string Strings_en_gb::m_ResetStandard() const { return "Reset to standard"; }
std::string Strings_en_gb::m_Thickness2() const { return "Thickness: "; }
std::string Strings_en_gb::m_AllExteriorWalls() const { return "All exterior walls"; }
std::string Strings_en_gb::m_AllInteriorWalls() const { return "All interior walls"; }
std::string Strings_en_gb::m_JustWall() const { return "Just this wall"; }
std::string Strings_en_gb::m_JustWall2() const { return "Just this wall"; }
std::string Strings_en_gb::m_SwitchDirection() const { return "Switch direction"; }
// The prompts around here differ by input method. Some speak of clicking and others of tapping,
// holding or letting go, and nothing in this class picks between them. The caller has to know
// whether a mouse or touch is in use and ask for the fitting method.
std::string Strings_en_gb::m_ClickAddRoom() const { return "Click to add room"; }
std::string Strings_en_gb::m_ClickFinish() const { return "Click to finish"; }
std::string Strings_en_gb::m_DragSize() const { return "Drag to size"; }
// The leading space lets this be added to the end of another hint without a separator. Joined to
// m_ClickFinish it gives "Click to finish (Enter when done)". m_PressEnterXHeight has the same
// shape. Shown alone, either would start with a visible gap.
std::string Strings_en_gb::m_EnterWhenDone() const { return " (Enter when done)"; }
std::string Strings_en_gb::m_LetGoWhenDone() const { return "Let go when done"; }
std::string Strings_en_gb::m_MoveAddRoom() const { return "Move to add room"; }
std::string Strings_en_gb::m_PressEnterXHeight() const { return " (press Enter or x for height)"; }
std::string Strings_en_gb::m_TapHoldStart() const { return "Tap and hold to start"; }
std::string Strings_en_gb::m_QuickdrawMessageTouchmodePng() const { return "quickdraw_message_touchmode.png"; }
std::string Strings_en_gb::m_QuickdrawMessageTouchmodeIphonePng() const
{
    // The phone variant has a file name of its own, separate from the general touch image. The
    // choice between the two is left to the caller, and both names must stay in step with the
    // image files they refer to.
    return "quickdraw_message_touchmode_iphone.png";
}
std::string Strings_en_gb::m_QuickdrawTooltipPng() const { return "quickdraw_tooltip.png"; }
std::string Strings_en_gb::m_ChooseCornerStart() const { return "Choose a corner\r\nto start from..."; }
// The comma and line break leave the sentence open for m_PreferablyOneThese, which starts in lower
// case for that reason. Together they read "Choose a start point," and, on the next line,
// "preferably one of these...". m_ChooseStartPoint2 is the form without the comma or break, for
// use alone.
std::string Strings_en_gb::m_ChooseStartPoint() const { return "Choose a start point,\r\n"; }
std::string Strings_en_gb::m_DragAddNextWall() const { return "Drag to add\r\nthe next wall..."; }
std::string Strings_en_gb::m_DragSetSizeWall() const { return "Drag to set the\r\nsize of this wall..."; }
std::string Strings_en_gb::m_PreferablyOneThese() const { return "preferably one of these..."; }
std::string Strings_en_gb::m_Outside() const { return "Outside"; }
std::string Strings_en_gb::m_Description() const { return "Description"; }
std::string Strings_en_gb::m_EPCSettings() const { return "EPC Settings"; }
std::string Strings_en_gb::m_OneMoreWallsNowToo() const
{
    // The text promises what each answer does: Yes deletes the items that no longer fit, and No
    // restores the room. The caller must offer those two answers and must still hold the earlier
    // state of the room when it asks. Showing this with a single button, or after the old state is
    // gone, would make the promise false.
    return "One or more walls are now too small for their items.\r\n\r\nDelete the problem items? If you say No, we will put the room back as it was.";
}
std::string Strings_en_gb::m_RoomHasChangedPreviouslyEdited() const
{
    // This question assumes two things at once, that the room has changed and that the user had
    // moved the size arrows earlier. Both should be checked before it is shown, since the string
    // states them as facts.
    return "The room has changed, and you previously edited\r\nthe size arrows.\r\n\r\nCheck sizes now?";
}
std::string Strings_en_gb::m_Unnamed() const { return "Unnamed"; }
std::string Strings_en_gb::m_AddRoomTitleMustFirst() const
{
    return "To add a room title, you must first\r\nchoose the main name for the room.";
}
std::string Strings_en_gb::m_Basin() const { return "Basin"; }
std::string Strings_en_gb::m_SwapSides() const { return "Swap sides"; }
std::string Strings_en_gb::m_Bath() const { return "Bath"; }
std::string Strings_en_gb::m_Mixer() const { return "Mixer:"; }
std::string Strings_en_gb::m_None2() const { return "None"; }
std::string Strings_en_gb::m_OverBath() const { return "Over Bath"; }
std::string Strings_en_gb::m_Compass() const { return "Compass"; }
std::string Strings_en_gb::m_EditDirection() const { return "Edit direction"; }
std::string Strings_en_gb::m_Airing() const { return "Airing"; }
std::string Strings_en_gb::m_Boiler() const { return "Boiler"; }
std::string Strings_en_gb::m_Storage() const { return "(Storage)"; }
std::string Strings_en_gb::m_Wardrobe() const { return "Wardrobe"; }
std::string Strings_en_gb::m_CommonHeights() const { return "Common heights..."; }
std::string Strings_en_gb::m_CommonWidths() const { return "Common widths..."; }
std::string Strings_en_gb::m_Depth() const { return "Depth:"; }
std::string Strings_en_gb::m_EnterDepth() const { return "Enter depth..."; }
std::string Strings_en_gb::m_EnterHeight() const { return "Enter height..."; }
std::string Strings_en_gb::m_EnterWidth() const { return "Enter width..."; }
std::string Strings_en_gb::m_Height2() const { return "Height:"; }
std::string Strings_en_gb::m_Unspecified() const { return "Unspecified"; }
std::string Strings_en_gb::m_Width() const { return "Width:"; }
std::string Strings_en_gb::m_LeftPanels() const { return "Left Panels:"; }
std::string Strings_en_gb::m_RightPanels() const { return "Right Panels:"; }
std::string Strings_en_gb::m_AttachedDoor() const { return "Attached Door"; }
std::string Strings_en_gb::m_CreateCupboard() const { return "Create cupboard"; }
std::string Strings_en_gb::m_CreateRoom2() const { return "Create room"; }
std::string Strings_en_gb::m_GlazingFrame() const { return "Glazing/Frame..."; }
// This variant opens a bracket, so it expects a value and a closing bracket after it. m_Openings
// and m_Openings2 end in a colon and suit a heading with its content beside or below. The shared
// word in the names hides that difference.
std::string Strings_en_gb::m_Openings3() const { return "Openings ("; }
std::string Strings_en_gb::m_Proofing() const { return "Proofing..."; }
std::string Strings_en_gb::m_ShowDoorFrame2() const { return "Show door frame"; }
std::string Strings_en_gb::m_Closed() const { return "Closed"; }
std::string Strings_en_gb::m_ClosedRoomHeater() const { return "Closed room heater"; }
std::string Strings_en_gb::m_Fireplace() const { return "Fireplace"; }
std::string Strings_en_gb::m_FixedElectricFire() const { return "Fixed electric fire"; }
std::string Strings_en_gb::m_GasFire() const { return "Gas fire"; }
std::string Strings_en_gb::m_Open() const { return "Open"; }
std::string Strings_en_gb::m_OpenFireGrate() const { return "Open fire in grate"; }
std::string Strings_en_gb::m_Stove() const { return "Stove"; }
// The leading dash ties this to an item named just before it or above it, such as the fire types
// nearby. It is a qualifier and not a heating item by itself; m_Boiler, m_Boiler3 and m_Boiler4
// are the ones that return the plain noun.
std::string Strings_en_gb::m_Boiler2() const { return "- with boiler"; }
std::string Strings_en_gb::m_FreehandWall() const { return "Freehand Wall"; }
std::string Strings_en_gb::m_GarageDoor() const { return "Garage Door"; }
std::string Strings_en_gb::m_HeatPump() const { return "Heat Pump"; }
std::string Strings_en_gb::m_Hob() const { return "Hob"; }
std::string Strings_en_gb::m_Arrows() const { return "Arrows..."; }
std::string Strings_en_gb::m_Line() const { return "Line"; }
std::string Strings_en_gb::m_ShowSize() const { return "Show size"; }
std::string Strings_en_gb::m_Specify() const { return "Specify..."; }
std::string Strings_en_gb::m_Thicker() const { return "Thicker"; }
std::string Strings_en_gb::m_Thinner() const { return "Thinner"; }
std::string Strings_en_gb::m_LineColour() const { return "Line colour"; }
std::string Strings_en_gb::m_Arrows2() const { return "Arrows"; }
std::string Strings_en_gb::m_Both() const { return "Both"; }
std::string Strings_en_gb::m_DoubleMiddle() const { return "Double middle"; }
std::string Strings_en_gb::m_Middle() const { return "Middle"; }
std::string Strings_en_gb::m_One() const { return "One"; }
std::string Strings_en_gb::m_Description2() const { return "Description"; }
std::string Strings_en_gb::m_Wall2() const { return "On wall"; }
// This is filler for a text item that has no words yet. If code compares an item's text with this
// string to see whether the user has typed something, it must call the method and not repeat the
// literal, or a change of wording here would break the test.
std::string Strings_en_gb::m_TextGoesHere() const { return "(Text goes here)"; }
std::string Strings_en_gb::m_Colour2() const { return "Colour..."; }
std::string Strings_en_gb::m_Condition() const { return "Condition"; }
std::string Strings_en_gb::m_EditText() const { return "Edit text..."; }
std::string Strings_en_gb::m_General() const { return "General"; }
std::string Strings_en_gb::m_Heating() const { return "Heating"; }
std::string Strings_en_gb::m_Inventory() const { return "Inventory"; }
std::string Strings_en_gb::m_Note() const { return "Note"; }
std::string Strings_en_gb::m_Type() const { return "Type"; }
std::string Strings_en_gb::m_BlackBlue() const { return "Black on Blue"; }
std::string Strings_en_gb::m_BlackGreen() const { return "Black on Green"; }
std::string Strings_en_gb::m_BlackOrange() const { return "Black on Orange"; }
// The name drops the joining word, which matters for this pair of colours. This returns "Black on
// White", while m_BlackWhite2 returns "Black and White". The first belongs with the other "on"
// colour pairs here, and the second with m_BlackGold among the styles.
std::string Strings_en_gb::m_BlackWhite() const { return "Black on White"; }
std::string Strings_en_gb::m_BlackYellow() const { return "Black on Yellow"; }
std::string Strings_en_gb::m_NoteColours() const { return "Note colours"; }
std::string Strings_en_gb::m_SemiTransparent() const { return "Semi-transparent"; }
std::string Strings_en_gb::m_WhiteBlue() const { return "White on Blue"; }
std::string Strings_en_gb::m_WhiteGreen() const { return "White on Green"; }
std::string Strings_en_gb::m_WhiteGrey() const { return "White on Grey"; }
std::string Strings_en_gb::m_WhiteRed() const { return "White on Red"; }
std::string Strings_en_gb::m_Columns() const { return "Columns:"; }
std::string Strings_en_gb::m_Convector() const { return "Convector"; }
std::string Strings_en_gb::m_Designer() const { return "Designer"; }
std::string Strings_en_gb::m_DoubleConvector() const { return "Double convector"; }
std::string Strings_en_gb::m_HasTRV() const { return "Has TRV"; }
std::string Strings_en_gb::m_NoConvector() const { return "No convector"; }
std::string Strings_en_gb::m_NotFinalPlan() const { return "(not on final plan)"; }
std::string Strings_en_gb::m_OldCastIron() const { return "Old cast-iron"; }
std::string Strings_en_gb::m_Other2() const { return "Other"; }
std::string Strings_en_gb::m_SchoolStyle() const { return "School-style"; }
std::string Strings_en_gb::m_ShowFinalPlan() const { return "Show on final plan"; }
std::string Strings_en_gb::m_SingleConvector() const { return "Single convector"; }
std::string Strings_en_gb::m_TripleConvector() const { return "Triple convector"; }
std::string Strings_en_gb::m_White() const { return "White"; }
std::string Strings_en_gb::m_Cubicle() const { return "In Cubicle"; }
std::string Strings_en_gb::m_Mixer2() const { return "Mixer:"; }
std::string Strings_en_gb::m_None3() const { return "None"; }
std::string Strings_en_gb::m_OverBath2() const { return "Over Bath"; }
std::string Strings_en_gb::m_Shower() const { return "Shower"; }
std::string Strings_en_gb::m_Sink() const { return "Sink"; }
std::string Strings_en_gb::m_Space() const { return "Space"; }
std::string Strings_en_gb::m_AngledTurn() const { return "Angled turn"; }
std::string Strings_en_gb::m_BothSides() const { return "Both sides"; }
std::string Strings_en_gb::m_InnerRail() const { return "Inner rail"; }
std::string Strings_en_gb::m_MainMenu() const { return "Main menu..."; }
std::string Strings_en_gb::m_More() const { return "More..."; }
std::string Strings_en_gb::m_NoFirstStep() const { return "No first step"; }
std::string Strings_en_gb::m_Standard1stStep() const { return "Standard 1st step"; }
std::string Strings_en_gb::m_Bidet() const { return "Bidet"; }
std::string Strings_en_gb::m_Toilet() const { return "Toilet"; }
std::string Strings_en_gb::m_Proofing2() const { return "Proofing..."; }
std::string Strings_en_gb::m_ShowLine() const { return "Show line"; }
std::string Strings_en_gb::m_Panels() const { return "Panels..."; }
std::string Strings_en_gb::m_Panels2() const { return "Panels"; }
std::string Strings_en_gb::m_Worktop() const { return "Worktop"; }
std::string Strings_en_gb::m_FeetOnly() const { return "Feet only"; }
std::string Strings_en_gb::m_LargestFirst() const { return "Largest first"; }
std::string Strings_en_gb::m_LengthFirst() const { return "Length first"; }
std::string Strings_en_gb::m_MetresFeet() const { return "Metres and feet"; }
std::string Strings_en_gb::m_MetresOnly() const { return "Metres only"; }
std::string Strings_en_gb::m_NeverShow() const { return "(Never show)"; }
std::string Strings_en_gb::m_SizeFormat() const { return "Size format:"; }
std::string Strings_en_gb::m_SizeOrder() const { return "Size order:"; }
std::string Strings_en_gb::m_TextSize() const { return "Text size:"; }
std::string Strings_en_gb::m_Change2() const { return "Change..."; }
std::string Strings_en_gb::m_CheckEdit() const { return "Check/Edit..."; }
std::string Strings_en_gb::m_Choose() const { return "Choose..."; }
std::string Strings_en_gb::m_DeleteRoom() const { return "Delete room"; }
std::string Strings_en_gb::m_DeleteTitle() const { return "Delete title"; }
std::string Strings_en_gb::m_GlobalOptions() const { return "Global options..."; }
std::string Strings_en_gb::m_Group() const { return "Group: "; }
std::string Strings_en_gb::m_IncludeSquareArea() const { return "Include in square area"; }
std::string Strings_en_gb::m_MarketingPlanOnly() const { return "(Marketing plan only)"; }
std::string Strings_en_gb::m_ThereProblemRoomPleaseContact() const
{
    // JoinNumber adds the number with its link or adds nothing, so the second line ends "technical
    // support on 123." or "technical support." The who of the sentence is fixed here and does not
    // come from the settings, in contrast to m_ThereWasProblemSavingPlan.
    return std::string("There is a problem with this room.\r\nPlease contact technical support")
        + JoinNumber(" on ", m_settings.m_supportTelephone) + ".";
}

std::string Strings_en_gb::m_ShowDescription() const { return "Show in description"; }
std::string Strings_en_gb::m_ShowFloorplan() const { return "Show on floorplan"; }
std::string Strings_en_gb::m_Sizes() const { return "Sizes:"; }
std::string Strings_en_gb::m_SolidWalls() const { return "Solid walls"; }
std::string Strings_en_gb::m_Title() const { return "Title:"; }
std::string Strings_en_gb::m_SquareAreaGroup() const { return "Square Area Group:"; }
std::string Strings_en_gb::m_FinishedUploading() const { return "Finished uploading."; }
std::string Strings_en_gb::m_TarvexCouldnTConnectInternet() const
{
    return "Tarvex couldn't connect to the internet.\r\nYour plan has been saved offline.";
}
std::string Strings_en_gb::m_ThereWasProblemSavingPlan() const
{
    // Two settings go into this message. With the maker name "Demo" and the number "123" it reads
    // "Please contact Demo on 123." and then warns on a new line. Without a number it reads
    // "Please contact Demo." The maker name is joined with no test for empty, so the sentence
    // relies on it being set. The stop and the line break sit in the last literal, which keeps the
    // warning on its own line in both cases.
    return "There was a problem saving your plan.\r\nPlease contact " + m_settings.m_makerName
        + JoinNumber(" on ", m_settings.m_supportTelephone) + ".\r\nDo NOT hit Back, as your plan will be lost.";
}

std::string Strings_en_gb::m_DeleteSplit() const { return "Delete split"; }
std::string Strings_en_gb::m_Edit3DStairwell() const { return "Edit 3D Stairwell"; }
std::string Strings_en_gb::m_Reset3DStairwell() const { return "Reset 3D Stairwell"; }
std::string Strings_en_gb::m_ShowArrow() const { return "Show arrow"; }
std::string Strings_en_gb::m_StairsLeadDown() const { return "Stairs lead down"; }
std::string Strings_en_gb::m_StairsLeadUp() const { return "Stairs lead up"; }
std::string Strings_en_gb::m_Loading() const { return "loading"; }
std::string Strings_en_gb::m_Unnamed2() const { return "Unnamed"; }
std::string Strings_en_gb::m_Annex() const { return "Annex"; }
std::string Strings_en_gb::m_Balconies() const { return "Balconies"; }
std::string Strings_en_gb::m_Garages() const { return "Garages"; }
std::string Strings_en_gb::m_Main() const { return "Main"; }
std::string Strings_en_gb::m_Outbuildings() const { return "Outbuildings"; }
std::string Strings_en_gb::m_RoofTerrace() const { return "Roof Terrace"; }
std::string Strings_en_gb::m_ButtonCancelPng() const { return "button_cancel.png"; }
std::string Strings_en_gb::m_ButtonFinishPng() const { return "button_finish.png"; }
std::string Strings_en_gb::m_CreateNewFloorAboveOne() const { return "Create a new floor above this one?"; }
std::string Strings_en_gb::m_CreateNewFloorBelowOne() const { return "Create a new floor below this one?"; }
std::string Strings_en_gb::m_Floor() const { return "Floor"; }
// This file name and the next one are a pair, one for each direction of the view switch. The name
// says which view the button leads to, so the caller should ask for the one that is not on screen
// now.
std::string Strings_en_gb::m_SwitchStdViewPng() const { return "switch_to_std_view.png"; }
std::string Strings_en_gb::m_SwitchEpcViewPng() const { return "switch_to_epc_view.png"; }
std::string Strings_en_gb::m_UploadingData2() const { return "Uploading your data..."; }
// This and the three methods after it begin in lower case, unlike the menu labels. They read as
// links or status words inside a line. m_LOGIN has the same word in capitals, so the letter case
// is a choice made per string and is not applied later by this class.
std::string Strings_en_gb::m_ContactingServer() const { return "contacting server..."; }
std::string Strings_en_gb::m_GoOffline() const { return "go offline"; }
std::string Strings_en_gb::m_GoOnline() const { return "go online"; }
std::string Strings_en_gb::m_Login() const { return "login"; }
std::string Strings_en_gb::m_ChangeStyle() const { return "Change Style..."; }
std::string Strings_en_gb::m_ChangeStyle2() const { return "Change Style"; }
std::string Strings_en_gb::m_BlackGold() const { return "Black and Gold"; }
std::string Strings_en_gb::m_BlackWhite2() const { return "Black and White"; }
std::string Strings_en_gb::m_RoomType() const { return "By Room Type"; }
std::string Strings_en_gb::m_ColourCodedTypeRoom() const { return "Colour-coded by type of room"; }
std::string Strings_en_gb::m_ColourScheme() const { return "Colour Scheme"; }
std::string Strings_en_gb::m_Patchwork() const { return "Patchwork"; }
std::string Strings_en_gb::m_RandomlyColouredRooms() const { return "Randomly coloured rooms"; }
std::string Strings_en_gb::m_CustomColours() const { return "Custom Colours"; }
std::string Strings_en_gb::m_FloorColour() const { return "Floor colour"; }
std::string Strings_en_gb::m_TapChooseColour() const { return "Tap to choose a colour"; }
std::string Strings_en_gb::m_WallColour() const { return "Wall colour:"; }
std::string Strings_en_gb::m_AllFloorsOneImage() const { return "All floors on one image"; }
std::string Strings_en_gb::m_CopiedClipboard() const { return "Copied to clipboard"; }
std::string Strings_en_gb::m_Copy() const { return "copy"; }
std::string Strings_en_gb::m_Description3() const { return "Description"; }
std::string Strings_en_gb::m_Download() const { return "Download"; }
std::string Strings_en_gb::m_DownloadFailedPleaseContactSupport() const
{
    return "Download failed. Please contact support.";
}
std::string Strings_en_gb::m_DownloadImages() const { return "Download images"; }
std::string Strings_en_gb::m_DownloadSucceeded() const { return "Download succeeded"; }
std::string Strings_en_gb::m_EPC() const { return "EPC"; }
std::string Strings_en_gb::m_EPCReport() const { return "EPC report"; }
// This is the second half of a sentence that m_SomeEstateAgencySoftwareWill begins: "Some estate
// agency software will ask" and then "for a ... ID:". Neither half has a space or line break at
// the join, so the caller must supply one or draw them as two lines.
std::string Strings_en_gb::m_TarvexID() const { return "for a Tarvex ID:"; }
std::string Strings_en_gb::m_Downloading() const { return "Downloading..."; }
std::string Strings_en_gb::m_ImageExtraEPCData() const { return "Image with extra EPC data"; }
std::string Strings_en_gb::m_IntegrationID() const { return "Integration ID"; }
// The leading space and dash make this a suffix for a title or file description. Added to "PNG" it
// gives "PNG - all floors." The full stop is included, so nothing more should be put after it in
// the same sentence.
std::string Strings_en_gb::m_AllFloors() const { return " - all floors."; }
std::string Strings_en_gb::m_SomeEstateAgencySoftwareWill() const { return "Some estate agency software will ask"; }
std::string Strings_en_gb::m_ViewBrowser() const { return "View in a browser"; }
std::string Strings_en_gb::m_ChooseLogo() const { return "Choose a logo"; }
std::string Strings_en_gb::m_Down() const { return "Down"; }
std::string Strings_en_gb::m_EachFloor() const { return "Each floor"; }
std::string Strings_en_gb::m_LogoOff() const { return "Logo off"; }
// The percent sign here is ordinary text. This string must be shown as it is and never handed to a
// printf-style function as the format, where "% o" would be read as a conversion and would look
// for an argument that is not there. The templates from m_ApproxSqMetresSqFeet are the ones meant
// to be filled.
std::string Strings_en_gb::m_LogoSizeSmallestFloor() const { return "Logo size (% of smallest floor):"; }
std::string Strings_en_gb::m_LogoFailedUploadPleaseContact() const
{
    return "Your logo failed to upload.\r\nPlease contact technical support.";
}
std::string Strings_en_gb::m_MoreOptions() const { return "More Options"; }
std::string Strings_en_gb::m_On() const { return "On"; }
std::string Strings_en_gb::m_OnlyAvailablePNGImages() const { return "(only available for PNG images)"; }
std::string Strings_en_gb::m_OverWalls() const { return "Over walls"; }
std::string Strings_en_gb::m_Right() const { return "Right"; }
std::string Strings_en_gb::m_ShadowsOff() const { return "Shadows off"; }
std::string Strings_en_gb::m_Solid() const { return "Solid"; }
std::string Strings_en_gb::m_Translucent() const { return "Translucent"; }
std::string Strings_en_gb::m_TransparencyOff() const { return "Transparency off"; }
std::string Strings_en_gb::m_UnderWalls() const { return "Under walls"; }
std::string Strings_en_gb::m_UploadLogo() const { return "Upload your logo..."; }
std::string Strings_en_gb::m_WallBevelsOff() const { return "Wall bevels off"; }
std::string Strings_en_gb::m_WholeImage() const { return "Whole image"; }
// A C++ name cannot start with a digit, so the methods whose text does start with one, or mentions
// 3D near its front, carry an N before it. The N is not part of the text: this returns "2D
// Options" and m_N300dpi returns "300dpi".
std::string Strings_en_gb::m_N2DOptions() const { return "2D Options"; }
std::string Strings_en_gb::m_Customer() const { return "A customer..."; }
// This continues another line and makes no sense alone. m_DownloadImagesReports ends without a
// full stop and fits before it, giving "Download images, reports" and "and more to this device".
// With no space at either end, the two need a separator or separate lines.
std::string Strings_en_gb::m_MoreDevice() const { return "and more to this device"; }
std::string Strings_en_gb::m_ChangeCustomerSStyle() const { return "Change customer's style"; }
std::string Strings_en_gb::m_ColourScheme2() const { return "Colour scheme..."; }
std::string Strings_en_gb::m_FloorWallColours() const { return "Floor and wall colours"; }
std::string Strings_en_gb::m_ColoursFontsLogosMore() const { return "Colours, fonts, logos and more."; }
std::string Strings_en_gb::m_DownloadImagesReports() const { return "Download images, reports"; }
std::string Strings_en_gb::m_EmailTimedOutPleaseTry() const { return "Email timed out. Please try again."; }
std::string Strings_en_gb::m_FailedCreateOneMoreImages() const
{
    return "Failed to create one or more images.\r\nPlease try again.";
}
std::string Strings_en_gb::m_LogoShadowsBevelling() const { return "Logo, shadows and bevelling"; }
std::string Strings_en_gb::m_MoreOptions2() const { return "More options..."; }
std::string Strings_en_gb::m_MovePlanTheirAccount() const { return "Move this plan to their account"; }
// The spaces on both sides let two counts be joined around it. After m_PreparingImage, with "2"
// and "5", the text reads "Preparing image 2 of 5". Trimming either string would run the numbers
// into the words. m_PreparingImage2 is the complete form for a single image.
std::string Strings_en_gb::m_Of() const { return " of "; }
std::string Strings_en_gb::m_PreparingEmail() const { return "Preparing email..."; }
std::string Strings_en_gb::m_PreparingImage() const { return "Preparing image "; }
std::string Strings_en_gb::m_PreparingImage2() const { return "Preparing your image..."; }
std::string Strings_en_gb::m_SendImagesLinks() const { return "Send images and links to"; }
std::string Strings_en_gb::m_SendingEmail() const { return "Sending your email..."; }
std::string Strings_en_gb::m_SqAreaDisclaimerSizesMore() const { return "Sq. area, disclaimer, sizes and more"; }
std::string Strings_en_gb::m_LetThemChooseStyle() const { return "Let them choose the style"; }
std::string Strings_en_gb::m_TextOptions() const { return "Text options..."; }
// The recipient is appended directly after the trailing space. m_ImagesHaveBeenSent ends in a
// colon with no space, and m_SendImagesLinks ends in a bare "to", so an address joined to those
// two needs a separator first.
std::string Strings_en_gb::m_LinkHasBeenSent() const { return "The link has been sent to "; }
std::string Strings_en_gb::m_Plan() const { return "This plan is for:"; }
std::string Strings_en_gb::m_TransferPlanThem() const { return "Transfer this plan to them"; }
std::string Strings_en_gb::m_TypeSize() const { return "Type and size..."; }
std::string Strings_en_gb::m_FileFormatImageSizeFloors() const { return "File format, image size, floors and more"; }
std::string Strings_en_gb::m_You() const { return "You"; }
std::string Strings_en_gb::m_EmailWay() const { return "Your email is on its way."; }
std::string Strings_en_gb::m_ImagesHaveBeenSent() const { return "Your images have been sent to:"; }
std::string Strings_en_gb::m_SureWantDeleteStyle() const { return "Are you sure you want to delete this style?"; }
std::string Strings_en_gb::m_NewStyle() const { return "New style..."; }
std::string Strings_en_gb::m_DefaultStyle() const { return "Your default style"; }
std::string Strings_en_gb::m_ALLCAPS() const { return "ALL CAPS"; }
std::string Strings_en_gb::m_Both2() const { return "Both"; }
std::string Strings_en_gb::m_Disclaimer() const { return "Disclaimer..."; }
std::string Strings_en_gb::m_Floors() const { return "Floors"; }
std::string Strings_en_gb::m_Footer() const { return "Footer"; }
std::string Strings_en_gb::m_Hide() const { return "Hide"; }
std::string Strings_en_gb::m_None4() const { return "None"; }
std::string Strings_en_gb::m_NormalText() const { return "Normal text"; }
std::string Strings_en_gb::m_ShowAddress() const { return "Show address"; }
std::string Strings_en_gb::m_ShowRoomNames() const { return "Show room names"; }
std::string Strings_en_gb::m_ShowRoomSizes() const { return "Show room sizes"; }
std::string Strings_en_gb::m_ShowSquareArea() const { return "Show square area on:"; }
std::string Strings_en_gb::m_TextOptions2() const { return "Text Options"; }
std::string Strings_en_gb::m_N300dpi() const { return "300dpi"; }
std::string Strings_en_gb::m_N96dpi() const { return "96dpi"; }
std::string Strings_en_gb::m_A4() const { return "A4"; }
std::string Strings_en_gb::m_AllFloors2() const { return "All Floors"; }
// The line break inside the label splits it over two lines, as it does in m_FullyCropped and
// m_NoCropping. The control that shows them must be able to draw more than one line, and the three
// should keep the same line count if they are to look alike side by side.
std::string Strings_en_gb::m_CropLargest() const { return "Crop to\r\nlargest"; }
std::string Strings_en_gb::m_FullyCropped() const { return "Fully\r\ncropped"; }
std::string Strings_en_gb::m_JPG() const { return "JPG"; }
std::string Strings_en_gb::m_Landscape() const { return "Landscape"; }
std::string Strings_en_gb::m_NoCropping() const { return "No\r\ncropping"; }
// The lower-case start marks this as a second line below a heading. It fits under m_AllFloors2,
// just as m_OneImagePerFloor fits under m_SeparateFloors. Mixing the pairs would describe the
// opposite result to the one chosen.
std::string Strings_en_gb::m_SingleImage() const { return "on a single image"; }
std::string Strings_en_gb::m_OneImagePerFloor() const { return "one image per floor"; }
std::string Strings_en_gb::m_PDF() const { return "PDF"; }
std::string Strings_en_gb::m_PNG() const { return "PNG"; }
std::string Strings_en_gb::m_Portrait() const { return "Portrait"; }
std::string Strings_en_gb::m_PrintQuality() const { return "Print quality"; }
std::string Strings_en_gb::m_SeparateFloors() const { return "Separate Floors"; }
std::string Strings_en_gb::m_Square() const { return "Square"; }
std::string Strings_en_gb::m_TypeSize2() const { return "Type and Size"; }
std::string Strings_en_gb::m_USLegal() const { return "US Legal"; }
std::string Strings_en_gb::m_USLetter() const { return "US Letter"; }
std::string Strings_en_gb::m_WebQuality() const { return "Web quality"; }
std::string Strings_en_gb::m_N3dPreviewUnavailable() const { return "(3d preview unavailable)"; }
std::string Strings_en_gb::m_N3DImages() const { return "3D Images"; }
std::string Strings_en_gb::m_ApplyAllFloors() const { return "Apply to all floors"; }
std::string Strings_en_gb::m_Carpeted() const { return "Carpeted"; }
std::string Strings_en_gb::m_FontFormatLogoMore() const { return "Font, format, logo and more."; }
std::string Strings_en_gb::m_OnceReady() const { return "(once ready)"; }
// m_UnlessOtherwiseSpecifiedRooms supplies the start of this sentence, and a choice such as
// m_Carpeted or m_Wooden can finish it after the colon. The three parts hold no spaces where they
// meet, so each has to be placed on its own or joined with a separator.
std::string Strings_en_gb::m_Floor2() const { return "on this floor are:"; }
std::string Strings_en_gb::m_Render() const { return "Render"; }
std::string Strings_en_gb::m_TapRoomChangeFlooringComing() const
{
    return "Tap a room to change the flooring (coming soon)";
}
std::string Strings_en_gb::m_UnlessOtherwiseSpecifiedRooms() const { return "Unless otherwise specified, rooms"; }
std::string Strings_en_gb::m_View3D() const { return "View 3D"; }
std::string Strings_en_gb::m_Wooden() const { return "Wooden"; }
std::string Strings_en_gb::m_N3DPlansWillEmailedUsually() const
{
    return "Your 3D plans will be emailed to you,\r\nusually within a few minutes.";
}
std::string Strings_en_gb::m_N3DPlanNeedsRendering() const { return "(3D plan needs rendering)"; }
std::string Strings_en_gb::m_LogoOptions() const { return "Logo Options"; }
std::string Strings_en_gb::m_LogoOptions2() const { return "Logo options..."; }
std::string Strings_en_gb::m_UploadLogoPlusLogoSettings() const { return "Upload a logo, plus logo settings"; }
std::string Strings_en_gb::m_Address() const { return "Address"; }
std::string Strings_en_gb::m_FirstLineAddressRequired() const { return "First line of address is required."; }
std::string Strings_en_gb::m_PostalCodeFirstLineAddress() const
{
    // This message and the two that follow state the same rule with a different name for the code:
    // postal code, full postcode or zip code. Nothing here looks at a country, so the caller must
    // pick the one that matches the form. m_FirstLineAddressRequired is for addresses where no
    // code is demanded.
    return "Postal code and first line of address are required.";
}
std::string Strings_en_gb::m_FullPostcodeFirstLineAddress() const
{
    return "Full postcode and first line of address are required.";
}
std::string Strings_en_gb::m_ZipCodeFirstLineAddress() const
{
    return "Zip code and first line of address are required.";
}
std::string Strings_en_gb::m_Town() const { return "Town"; }
std::string Strings_en_gb::m_Ref() const { return "Your ref"; }
std::string Strings_en_gb::m_ZipPostcode() const { return "Zip/Postcode"; }
std::string Strings_en_gb::m_SureWantTransferPlan() const
{
    // The question breaks off after a line break so that the recipient starts the next line. The
    // caller adds the address and also the question mark, since the string has none. With "a@b"
    // and "?" added, the second line reads "a@b?".
    return "Are you sure you want to transfer this plan to\r\n";
}
std::string Strings_en_gb::m_ChooseCustomer() const { return "Choose a customer:"; }
std::string Strings_en_gb::m_SureWantDeleteCustomer() const { return "Are you sure you want to delete this customer?"; }
std::string Strings_en_gb::m_IfTheyWillAcceptTransfer() const { return "if they will accept the transfer."; }
std::string Strings_en_gb::m_NewCustomer() const { return "New customer..."; }
std::string Strings_en_gb::m_SorryButTransferAlreadyProgress() const
{
    return "Sorry, but a transfer is already\r\nin progress for this plan.";
}
std::string Strings_en_gb::m_SorryButCustomerDoesNot() const
{
    return "Sorry, but that customer does not have\r\na Tarvex account.";
}
std::string Strings_en_gb::m_TransferPlan() const { return "Transfer Plan"; }
std::string Strings_en_gb::m_UseCustomer() const { return "Use this customer"; }
// This sentence ends in a line break after "ask" and is completed by m_IfTheyWillAcceptTransfer,
// which starts in lower case and brings the full stop. Showing this half alone would leave the
// user with an unfinished sentence.
std::string Strings_en_gb::m_WeHaveEmailedCustomerAsk() const { return "We have emailed the customer to ask\r\n"; }
std::string Strings_en_gb::m_Customers() const { return "Your Customers"; }
std::string Strings_en_gb::m_Connecting() const { return "Connecting..."; }
std::string Strings_en_gb::m_CustomSize() const { return "Custom Size"; }
std::string Strings_en_gb::m_Height3() const { return "Height"; }
// The limits in these messages are plain text: 100 to 2048 for pixels and 1 to 15 for inches.
// Nothing in this class enforces them, so the checks in the calling code must use the same
// figures. If a limit changes there, the message has to change with it.
std::string Strings_en_gb::m_Maximum2048Pixels() const { return "Maximum 2048 pixels"; }
// The backslash lets a double quote stand inside the literal, where it serves as the inch mark, so
// the user sees 15 followed by one quote character. Without the backslash the literal would end
// early and the line would not compile.
std::string Strings_en_gb::m_Maximum15() const { return "Maximum of 15\""; }
std::string Strings_en_gb::m_Minimum100Pixels() const { return "Minimum 100 pixels"; }
std::string Strings_en_gb::m_Minimum1() const { return "Minimum of 1\""; }
// A noun must follow the trailing space, for example "Please enter a valid " with "width". The
// labels such as m_Width2 start with a capital, so they would need lowering to read well in the
// middle of this sentence.
std::string Strings_en_gb::m_PleaseEnterValid() const { return "Please enter a valid "; }
std::string Strings_en_gb::m_PleaseEnterWidthHeight() const { return "Please enter a width and height"; }
std::string Strings_en_gb::m_PleaseUseWholeNumbersOnly() const { return "Please use whole numbers only."; }
std::string Strings_en_gb::m_Width2() const { return "Width"; }
std::string Strings_en_gb::m_Front() const { return "Front"; }
std::string Strings_en_gb::m_Left() const { return "Left"; }
std::string Strings_en_gb::m_Rear() const { return "Rear"; }
std::string Strings_en_gb::m_Right2() const { return "Right"; }
std::string Strings_en_gb::m_Disclaimer2() const { return "Disclaimer"; }
std::string Strings_en_gb::m_EditDescription() const { return "Edit description"; }
std::string Strings_en_gb::m_Reset2() const { return "Reset"; }
std::string Strings_en_gb::m_EditNote() const { return "Edit note"; }
std::string Strings_en_gb::m_Construction2() const { return "Construction"; }
std::string Strings_en_gb::m_Excluded2() const { return "Excluded"; }
std::string Strings_en_gb::m_Insulation() const { return "Insulation"; }
std::string Strings_en_gb::m_Insulation2() const { return "Insulation..."; }
std::string Strings_en_gb::m_RoomEPCSettings() const { return "Room EPC Settings"; }
std::string Strings_en_gb::m_Settings() const { return "Settings for "; }
std::string Strings_en_gb::m_Room() const { return "This room is in:"; }
std::string Strings_en_gb::m_Unknown4() const { return "Unknown"; }
std::string Strings_en_gb::m_AppDeletePlanWouldLike() const
{
    // This is the middle of a message made of several parts. m_PleaseUse comes first, then the
    // application name, this text, the name again, and m_Now. With "Demo" it reads "Please use
    // your Demo app to", "delete this plan." and, after a blank line, "Would you like to switch to
    // Demo now?" The space at each edge keeps the name apart from the words around it.
    return " app to\r\ndelete this plan.\r\n\r\nWould you like to switch to ";
}
std::string Strings_en_gb::m_SureWantDeletePlan() const { return "Are you sure you want to delete this plan?"; }
std::string Strings_en_gb::m_Cancel2() const { return "Cancel"; }
std::string Strings_en_gb::m_Copying() const { return "Copying..."; }
std::string Strings_en_gb::m_CopyPlan() const { return "Copy this plan"; }
std::string Strings_en_gb::m_DeletePlan() const { return "Delete this plan"; }
std::string Strings_en_gb::m_EditPlan() const { return "Edit this plan"; }
std::string Strings_en_gb::m_Get2D() const { return "Get 2D"; }
std::string Strings_en_gb::m_Get3D() const { return "Get 3D"; }
std::string Strings_en_gb::m_ImagesReportsMore() const { return "Images, reports and more"; }
// The opening full stop closes a sentence that ends in a name. It fits after
// m_WillCreateNormalTarvexPlan and the application name, so with "Demo" the text reads "NOT a plan
// from Demo." and then asks the question after a blank line. The name should therefore bring no
// full stop of its own.
std::string Strings_en_gb::m_WhatWantDo() const { return ".\r\n\r\nIs this what you want to do?"; }
std::string Strings_en_gb::m_MoveAnotherAccount() const { return "Move to another account"; }
std::string Strings_en_gb::m_NewOpen() const { return "New/Open..."; }
std::string Strings_en_gb::m_NewPlan() const { return "New plan"; }
std::string Strings_en_gb::m_NextSteps() const { return "Next Steps"; }
std::string Strings_en_gb::m_Now() const { return " now?"; }
std::string Strings_en_gb::m_OpenExisting() const { return "Open existing..."; }
std::string Strings_en_gb::m_PleaseUse() const { return "Please use your "; }
std::string Strings_en_gb::m_WillCreateNormalTarvexPlan() const
{
    return "This will create a normal Tarvex plan,\r\nNOT a plan from ";
}
std::string Strings_en_gb::m_TransferPlan2() const { return "Transfer this plan"; }
std::string Strings_en_gb::m_LightCountCurrentRoom() const { return "Light count for current room"; }
std::string Strings_en_gb::m_LowEnergy() const { return "Low energy"; }
std::string Strings_en_gb::m_NormalBulbs() const { return "Normal bulbs"; }
// The trailing space leaves room for a link on the same line. m_SignUpFree answers this question,
// and m_RecoverHere answers m_ForgotPassword in the same way. Keeping question and link as
// separate strings lets the link part be styled or clicked without the rest.
std::string Strings_en_gb::m_DonTHaveAccount() const { return "Don't have an account? "; }
std::string Strings_en_gb::m_PleaseEnterEmailAddress() const { return "Please enter an email address"; }
std::string Strings_en_gb::m_PleaseEnterPassword() const { return "Please enter a password"; }
std::string Strings_en_gb::m_PleaseEnterValidEmailAddress() const { return "Please enter a valid email address."; }
std::string Strings_en_gb::m_PasswordMustLeastEightCharacters() const
{
    // The text states three conditions: eight or more characters, a letter and a number. It
    // describes the rule but does not apply it, so it must agree with the check made elsewhere.
    // The ban on spaces has a separate message, m_PasswordsCannotContainSpaces, because it is not
    // mentioned here.
    return "Password must be at least eight characters including a letter and a number";
}
std::string Strings_en_gb::m_ForgotPassword() const { return "Forgot your password? "; }
std::string Strings_en_gb::m_InvalidEmailAddress() const { return "Invalid email address"; }
std::string Strings_en_gb::m_LOGIN() const { return "LOGIN"; }
std::string Strings_en_gb::m_PasswordsCannotContainSpaces() const { return "Passwords cannot contain spaces"; }
std::string Strings_en_gb::m_RecoverHere() const { return "Recover it here"; }
std::string Strings_en_gb::m_SignUpFree() const { return "Sign up for free"; }
std::string Strings_en_gb::m_CustomerAlreadyExists() const { return "That customer already exists"; }
std::string Strings_en_gb::m_NewCustomer2() const { return "New Customer"; }
std::string Strings_en_gb::m_TheirEmail() const { return "Their email"; }
std::string Strings_en_gb::m_NewStyle2() const { return "New Style"; }
std::string Strings_en_gb::m_StyleAlreadyExists() const { return "Style already exists"; }
std::string Strings_en_gb::m_StyleName() const { return "Style Name"; }
std::string Strings_en_gb::m_AnyMissingPlansWillAvailable() const
{
    // The same sentence is returned by m_AnyMissingPlansWillAvailable2. The two literals are
    // independent, so an edit to the wording has to be made in both if the places that show them
    // are to agree.
    return "Any missing plans will be available when you go back online.";
}
std::string Strings_en_gb::m_OfflineFiles() const { return "Your Offline Files"; }
std::string Strings_en_gb::m_TheseAutoSaveBackupsPlease() const
{
    return "These are auto-save backups. Please contact Tarvex technical support for help.";
}
std::string Strings_en_gb::m_FilesWaitingUploadedClickHere() const
{
    // The count goes directly before this text, and m_There can come before the count: "There are
    // " with "3" gives "There are 3 files waiting to be uploaded. Click here to view." Both verb
    // and noun are plural. The count must be turned into text first, as adding an integer to a
    // std::string does not do that.
    return " files waiting to be uploaded. Click here to view.";
}
std::string Strings_en_gb::m_AnyMissingPlansWillAvailable2() const
{
    return "Any missing plans will be available when you go back online.";
}
std::string Strings_en_gb::m_NoAddress() const { return "(No address)"; }
std::string Strings_en_gb::m_TechnicalSupport() const { return " technical support."; }
std::string Strings_en_gb::m_There() const { return "There are "; }
std::string Strings_en_gb::m_TheseFilesWaitingUploadedPlease() const
{
    // A name is needed after the final space, and m_TechnicalSupport can then close the sentence
    // with its own leading space and full stop. With "Demo" the result ends "Please contact Demo
    // technical support." The name is not read from the settings here, so the caller has to supply
    // it.
    return "These files are waiting to be uploaded. Please contact ";
}
std::string Strings_en_gb::m_Address2() const { return "Address"; }
std::string Strings_en_gb::m_Created() const { return "Created"; }
std::string Strings_en_gb::m_Modified() const { return "Modified"; }
std::string Strings_en_gb::m_Next() const { return "next"; }
std::string Strings_en_gb::m_Postcode() const { return "Postcode"; }
std::string Strings_en_gb::m_Prev() const { return "prev"; }
std::string Strings_en_gb::m_RetrievingPlans() const { return "Retrieving plans..."; }
std::string Strings_en_gb::m_RetrievingPlan() const { return "Retrieving your plan..."; }
std::string Strings_en_gb::m_SearchPostcodeAddress() const { return "Search for postcode or address"; }
std::string Strings_en_gb::m_Plans() const { return "Your Plans"; }
// The double arrows point outward from the words, with "<<" in front here and ">>" behind in
// m_More2. They are typed characters within the strings, so a layout that adds its own arrow
// images would show them twice.
std::string Strings_en_gb::m_Back2() const { return "<< Back"; }
std::string Strings_en_gb::m_More2() const { return "More >>"; }
std::string Strings_en_gb::m_AccountType() const { return "Account Type"; }
std::string Strings_en_gb::m_AlreadyHaveAccountSignInstead() const
{
    return "Already have an account? Sign in instead";
}
std::string Strings_en_gb::m_Country() const { return "Country"; }
std::string Strings_en_gb::m_CreateNewAccount() const { return "Create a new account"; }
std::string Strings_en_gb::m_Email() const { return "Email"; }
std::string Strings_en_gb::m_Password() const { return "Password"; }
std::string Strings_en_gb::m_SIGNUP() const { return "SIGN UP"; }
std::string Strings_en_gb::m_ThereAlreadyAccountEmailAddress() const
{
    return "There is already an account for this email address.";
}
std::string Strings_en_gb::m_WeHaveSentEmailValidate() const
{
    // The last line tells the user to click OK, so the prompt must have a button with that label,
    // as m_OK gives it. The wording also says that the email has been sent already, which means it
    // should be shown after the send has succeeded and not before.
    return "We have sent you an email to validate your account.\r\n\r\nPlease click the verification link in the email,\r\nthen click OK.";
}
std::string Strings_en_gb::m_AddSquareAreaGroup() const { return "Add a square area group"; }
std::string Strings_en_gb::m_SquareAreaGroup2() const { return "SquareAreaGroup"; }
std::string Strings_en_gb::m_OpenPlan() const { return "Open a plan"; }
std::string Strings_en_gb::m_StartNewPlan() const { return "Start a new plan"; }
std::string Strings_en_gb::m_QuickdrawPng() const { return "quickdraw.png"; }
// This and m_QuickdrawPng are image names for the two ways of drawing a room. They are all lower
// case, which matters on file systems that tell upper case from lower case, so a renamed image
// must be matched here letter for letter.
std::string Strings_en_gb::m_WallbywallPng() const { return "wallbywall.png"; }
std::string Strings_en_gb::m_Circle() const { return "Circle"; }
std::string Strings_en_gb::m_DoubleTapFill() const { return "Double tap to fill it"; }
std::string Strings_en_gb::m_DragAlongWallCustomSize() const { return "Drag along wall for a custom size"; }
std::string Strings_en_gb::m_Ellipse() const { return "Ellipse"; }
std::string Strings_en_gb::m_Rectangle() const { return "Rectangle"; }
std::string Strings_en_gb::m_TapDragRoomAdd() const { return "Tap and drag in a room to add"; }
// The hints in this group describe different gestures for adding an item: a tap on a wall for the
// standard size, a drag along it for a custom size, and a tap or drag inside a room. The one shown
// must match what the current tool does, since the text itself carries no check of that.
std::string Strings_en_gb::m_TapWallAddStandardSize() const { return "Tap a wall to add at standard size"; }
std::string Strings_en_gb::m_TapRoomAdd() const { return "Tap in a room to add"; }
std::string Strings_en_gb::m_TapFillWall() const { return "Tap to fill wall"; }
std::string Strings_en_gb::m_Triangle() const { return "Triangle"; }
std::string Strings_en_gb::m_DragArrowHeadsRightPlaces() const
{
    return "Drag arrow heads to the right places to set the measurements shown in the room";
}
std::string Strings_en_gb::m_DragNSetDirection() const { return "Drag the N to set the direction"; }
std::string Strings_en_gb::m_CompassWillShowBesidePlan() const { return "The compass will show beside the plan"; }
std::string Strings_en_gb::m_Finish() const { return "Finish"; }
std::string Strings_en_gb::m_TapRoomsWantCopy() const { return "Tap on the rooms you want to copy"; }
std::string Strings_en_gb::m_AddRoom() const { return "Add a room"; }
std::string Strings_en_gb::m_DeleteFloor() const { return "Delete this floor"; }
std::string Strings_en_gb::m_EnergyViewTapSizeOptions() const
{
    // This hint covers two separate actions, tapping a size and tapping a room, and it is true in
    // the energy view alone. Code that leaves that view should replace the hint, or the user will
    // be told of actions that no longer apply.
    return "Energy view - tap a size for options, or a room to set extensions";
}
std::string Strings_en_gb::m_ClickStartTypeSizes() const { return "Click to start or type sizes"; }
std::string Strings_en_gb::m_ChooseStartPoint2() const { return "Choose a start point"; }
// This is the press-and-hold form of m_ClickStartTypeSizes. One tells the user to click and the
// other to keep the button down, so a change in how drawing starts must be matched by a change in
// which of the two is asked for.
std::string Strings_en_gb::m_ClickHoldStartTypeSizes() const { return "Click and hold to start, or type sizes"; }
std::string Strings_en_gb::m_UndoLastCorner() const { return "Undo last corner"; }
std::string Strings_en_gb::m_ChooseWallWhichStartRoom() const { return "Choose a wall from which to start your room"; }
std::string Strings_en_gb::m_Cupboard() const { return "Cupboard"; }
std::string Strings_en_gb::m_Wardrobe2() const { return "Wardrobe"; }
std::string Strings_en_gb::m_Door() const { return "Door"; }
std::string Strings_en_gb::m_AirSourceHeatPump() const { return "Air source heat pump"; }
std::string Strings_en_gb::m_Boiler3() const { return "Boiler"; }
std::string Strings_en_gb::m_Consumer() const { return "Consumer"; }
std::string Strings_en_gb::m_Cylinder() const { return "Cylinder"; }
std::string Strings_en_gb::m_Electric() const { return "Electric"; }
std::string Strings_en_gb::m_Flue() const { return "Flue"; }
std::string Strings_en_gb::m_Gas() const { return "Gas"; }
std::string Strings_en_gb::m_GroundSourceHeatPump() const { return "Ground source heat pump"; }
std::string Strings_en_gb::m_Line2() const { return "Line"; }
std::string Strings_en_gb::m_LoftHatch() const { return "Loft Hatch"; }
std::string Strings_en_gb::m_Programmer() const { return "Programmer"; }
std::string Strings_en_gb::m_Stat() const { return "Stat"; }
std::string Strings_en_gb::m_Stopcock() const { return "Stopcock"; }
std::string Strings_en_gb::m_UFHM() const { return "UFHM"; }
std::string Strings_en_gb::m_Blanket() const { return "Blanket"; }
std::string Strings_en_gb::m_CODetector() const { return "CO detector"; }
std::string Strings_en_gb::m_Exit() const { return "Exit"; }
std::string Strings_en_gb::m_Extinguisher() const { return "Extinguisher"; }
std::string Strings_en_gb::m_Heat() const { return "Heat"; }
std::string Strings_en_gb::m_Smoke() const { return "Smoke"; }
std::string Strings_en_gb::m_Fireplace2() const { return "Fireplace"; }
std::string Strings_en_gb::m_Arrow() const { return "Arrow"; }
std::string Strings_en_gb::m_Boiler4() const { return "Boiler"; }
std::string Strings_en_gb::m_Cylinder2() const { return "Cylinder"; }
std::string Strings_en_gb::m_WC() const { return "WC"; }
std::string Strings_en_gb::m_TapRoomDragSize() const { return "Tap in a room and drag to size"; }
std::string Strings_en_gb::m_SizeWallHasBeenWorked() const
{
    // The message first explains why the size is what it is and then asks whether to unlock the
    // walls it came from. It needs a yes or no answer, and it should be shown for a wall whose
    // size was derived from others, because the text states that as a fact.
    return "The size of this wall has been worked out\r\nfrom other unlocked walls that you measured.\r\n\r\nUnlock the walls?";
}
// The name is singular and matches just the first entry, but the result is a list of thirteen
// floor names. It is returned by value, so a caller may sort or extend its copy without affecting
// later calls.
std::vector<std::string> Strings_en_gb::m_LowerFloor() const
{
    // After the general "Lower Floor" the names rise from "Sub-basement" to "Eighth Floor", and
    // "Top Floor" closes the list. Counting from zero, "Ground Floor" is at 3 and a numbered floor
    // n is at n + 3, so "Second Floor" is at 5 and "Eighth Floor" at 11. Inserting a name in the
    // middle shifts those after it, which would change the result for code that picks by position.
    return {"Lower Floor",   "Sub-basement", "Basement",     "Ground Floor", "First Floor",
            "Second Floor",  "Third Floor",  "Fourth Floor", "Fifth Floor",  "Sixth Floor",
            "Seventh Floor", "Eighth Floor", "Top Floor"};
}

} // namespace Tarvex::editor
