/*
 * Supplies the German wording behind the text interface, built from literals on demand.
 * CreateStringsForLanguage makes the table with the settings already read, and the constructor
 * keeps them for the three error messages that name the support number, one of which also names
 * the maker. Two further texts take the calling app's name; the rest are fixed. Many are pieces of
 * sentences: the blanks, line breaks, brackets and letter case at their ends are fitted to what a
 * caller joins on, so they bind as much as the words do. Names of picture files come from here as
 * well.
 */
#include "strings/Strings_de_de.h"

#include <utility>

namespace Tarvex::editor {

namespace {

// The support number with the words that lead to it, or nothing when no
// number is set, so that the message never ends in a dangling "on".
std::string JoinNumber(const char* link, const std::string& number)
{
    // The link has to bring its own blanks, since nothing is put between the two parts: " unter "
    // with "100" gives " unter 100". For an empty number the link is dropped too, so callers add
    // the closing full stop after this call and not as part of the link. Only an empty string
    // counts as unset; ReadStringsSettings has trimmed the value, so a setting of mere blanks
    // arrives here as empty.
    return number.empty() ? std::string() : link + number;
}

} // namespace

// The table keeps its own settings, so a later change to the support number or the maker's name
// shows only after CreateStringsForLanguage has built a new table. The base constructor runs
// before this member is filled and has by then counted the table as live.
Strings_de_de::Strings_de_de(StringsSettings settings) : m_settings(std::move(settings)) { }

// All three arguments have the same type, so the compiler would not notice a swap: square metres,
// square feet, then both. With the figures "10" and "108" the third format gives "Ungefähr. 10
// Quadratmeter (108 Quadratfuß)". A new wording has to keep the number of "%s" and, in the third,
// metres before feet, because a printf-style call matches them to its arguments by position alone.
AreaFormatStrings Strings_de_de::m_ApproxSqMetresSqFeet() const
{
    return AreaFormatStrings("Ungefähr. %s Quadratmeter", "Ungefähr. %s Quadratfuß",
                             "Ungefähr. %s Quadratmeter (%s Quadratfuß)");
}

std::string Strings_de_de::m_AbandonChanges() const { return "Ihre Änderungen aufgeben?"; }
// appName is joined in as it stands, straight after a hyphen the first time and between two blanks
// the second, so it should come without blanks at its ends. The result is built by joining and not
// by formatting, so a "%" in the name passes through unchanged.
std::string Strings_de_de::m_AlreadyEditingNon(const std::string& appName) const
{
    return "Sie bearbeiten bereits eine nicht-" + appName + " Plan.\r\n\r\nWürden Sie diesen Plan gerne für Ihre "
        + appName + " umfrage?";
}

// The name lands between the blank after "anfordern" and the closing full stop, both of which
// belong to the literals here. A name that brought its own full stop would therefore show two.
std::string Strings_de_de::m_PleaseFinishAbandonPlanThen(const std::string& appName) const
{
    return "Bitte beenden Sie den Plan oder geben Sie ihn auf, dann\r\neinen weiteren neuen Plan via anfordern "
        + appName + ".";
}

// Four CR LF pairs shape this text, two of them together to leave an empty line between the reason
// and the request. The breaks are placed by hand, so a longer wording needs them placed anew.
std::string Strings_de_de::m_TarvexWasCalledAppNot() const
{
    return "Tarvex wurde von einer Anwendung aufgerufen, die nicht\r\nauf unserer erlaubten Liste.\r\n\r\nBitte kontaktieren Sie den Entwickler Ihrer App\r\nund bitten Sie sie, uns zu kontaktieren.";
}
std::string Strings_de_de::m_PleaseFinishCancelBeforeStarting() const
{
    return "Bitte beenden oder brechen Sie es ab, bevor Sie ein neues beginnen.";
}
// The line break at the end puts whatever is joined on into a new line. Followed by
// m_PleaseFinishCancelBeforeStarting, for example, it gives the state on one line and the advice
// on the next.
std::string Strings_de_de::m_AlreadyEditingPlan() const { return "Sie bearbeiten bereits einen Plan.\r\n"; }
std::string Strings_de_de::m_IncorrectPassword() const { return "Incorrect password."; }
std::string Strings_de_de::m_PersonalAccountsNotAllowed() const { return "Personal accounts are not allowed."; }
std::string Strings_de_de::m_PleaseCheckVerificationEmail() const { return "Please check for a verification email."; }
std::string Strings_de_de::m_ThereNoAccountEmailAddress() const
{
    return "There is no account for that email address.";
}
std::string Strings_de_de::m_V6AccountsNotAllowed() const { return "v6 accounts are not allowed."; }
std::string Strings_de_de::m_ThereNoAutosaveFilesUpload() const
{
    return "Es gibt keine automatischen Speicherdateien zum Hochladen.";
}
// The blank at the end leaves room for a value to follow directly. m_UploadingData2 is the closed
// form, which ends in dots and needs nothing after it.
std::string Strings_de_de::m_UploadingData() const { return "Daten hochladen "; }
// The wording says that the plan was never saved and that all work on it will be lost, so it fits
// only a plan with no stored copy. m_AbandonChanges speaks of the changes alone.
std::string Strings_de_de::m_CompletelyAbandonPlanPlanHas() const
{
    return "Diesen Plan komplett aufgeben?\r\n\r\nDieser Plan wurde überhaupt nicht gespeichert,\r\nDamit geht die gesamte Arbeit daran verloren.";
}
std::string Strings_de_de::m_TryingConnect() const { return "Versuchen zu verbinden..."; }
std::string Strings_de_de::m_UnableConnect() const { return "Keine Verbindung möglich"; }
std::string Strings_de_de::m_Unknown() const { return "Unbekannt"; }
std::string Strings_de_de::m_CurrentlyOffline() const { return "Sie sind derzeit offline."; }
// No blank follows "als", here and in m_WorkingOffline, so a caller that puts the user's name on
// the same line has to add one. m_WorkingOnline is a whole sentence with its full stop and takes
// no name.
std::string Strings_de_de::m_Logged() const { return "Sie sind eingeloggt als"; }
std::string Strings_de_de::m_WorkingOffline() const { return "Sie arbeiten offline als"; }
std::string Strings_de_de::m_WorkingOnline() const { return "Sie arbeiten online."; }
std::string Strings_de_de::m_Cavity() const { return "Hohlraum"; }
std::string Strings_de_de::m_Granite() const { return "Granit"; }
std::string Strings_de_de::m_Sandstone() const { return "Sandstein"; }
std::string Strings_de_de::m_SolidBrick() const { return "Vollziegel"; }
std::string Strings_de_de::m_SystemBuild() const { return "Systembau"; }
std::string Strings_de_de::m_TimberFrame() const { return "Holzrahmen"; }
std::string Strings_de_de::m_MakeAngled() const { return "Abgewinkelt machen"; }
std::string Strings_de_de::m_MakeCurved() const { return "Gekrümmt machen"; }
// With the number "100" the second line reads "Bitte kontaktieren Sie Tarvex unter 100."; with
// none it reads "Bitte kontaktieren Sie Tarvex." The full stop is joined on last so that both
// cases end properly. The name is part of the literal, so the maker's name from the settings does
// not change this message.
std::string Strings_de_de::m_CouldnTSaveAutoRecover() const
{
    return std::string("Konnte nicht automatisch speichern.\r\nBitte kontaktieren Sie Tarvex")
        + JoinNumber(" unter ", m_settings.m_supportTelephone) + ".";
}

std::string Strings_de_de::m_ShowDoorFrame() const { return "Türrahmen anzeigen"; }
// Colon and blank are there for a value to follow directly. m_Custom2 has the bare word and
// m_EnterOwn the word with a colon but no blank, so the three cannot stand in for one another.
std::string Strings_de_de::m_Custom() const { return "Benutzerdefiniert: "; }
// An umlaut takes two bytes in UTF-8: this text has five characters but a size() of six. Code that
// cuts, pads or measures texts from this table must not take bytes for characters.
std::string Strings_de_de::m_Height() const { return "Höhe:"; }
std::string Strings_de_de::m_Insulated() const { return "Isoliert"; }
std::string Strings_de_de::m_Openings() const { return "Öffnungen:"; }
std::string Strings_de_de::m_HingeLeftRight() const { return "Scharnier links/rechts"; }
// The result is a file name and not a text to show. Picture names in this table carry "_german"
// before ".png", so the German and other pictures can lie side by side; renaming one here needs a
// picture file of the same new name.
std::string Strings_de_de::m_RoomcreatorMessagePng() const { return "roomcreator_message_german.png"; }
std::string Strings_de_de::m_AvgHeight() const { return "Durchschnittliche Höhe"; }
// German uses the full word here, the same as m_HeatLoss gives, so the place that shows it needs
// room for twelve characters.
std::string Strings_de_de::m_HL() const { return "Wärmeverlust"; }
std::string Strings_de_de::m_RIR() const { return "RIR"; }
std::string Strings_de_de::m_Totals() const { return "Summen..."; }
std::string Strings_de_de::m_Double() const { return "Doppelter"; }
std::string Strings_de_de::m_DraftProofing() const { return "Zugluftabdichtung"; }
std::string Strings_de_de::m_Exclude() const { return "(Ausgeschlossen sind)"; }
std::string Strings_de_de::m_Half() const { return "Halb"; }
std::string Strings_de_de::m_Part() const { return "Teil"; }
std::string Strings_de_de::m_Secondary() const { return "Sekundäres"; }
std::string Strings_de_de::m_Single() const { return "Einzeln"; }
std::string Strings_de_de::m_Triple() const { return "Dreifach"; }
std::string Strings_de_de::m_Unknown2() const { return "Unbekannt"; }
// Starts with two line breaks to set the verdict off from the value before it. m_SuppliedAddress,
// an address and this piece give a heading, an empty line, the address, another empty line and
// "ist nicht gültig."
std::string Strings_de_de::m_NotValid() const { return "\r\n\r\nist nicht gültig."; }
// Ends in an open bracket, so the caller has to join on the country code and then the closing
// bracket. Like m_NotValid it begins with an empty line, because the rejected value stands before
// it.
std::string Strings_de_de::m_NotValidCountryCode() const { return "\r\n\r\nist für Ihren Ländercode nicht gültig ("; }
// The empty line after the colon is part of the text, here and in m_SuppliedPostcode, so the value
// goes straight on without a further break. The verdict pieces m_NotValid and
// m_NotValidCountryCode bring the empty line that follows the value.
std::string Strings_de_de::m_SuppliedAddress() const { return "Die angegebene Adresse:\r\n\r\n"; }
std::string Strings_de_de::m_SuppliedPostcode() const { return "Die angegebene Postleitzahl:\r\n\r\n"; }
// A tail for a name: the blank in front separates it from the name, and the line break at the end
// starts a new line for what comes next.
std::string Strings_de_de::m_Call() const { return " aufrufen.\r\n"; }
// The first line is a whole sentence; the second stays open after "nach " for the name of the
// place to return to. It repeats the wording of m_Returning, so a change to one should be made in
// both.
std::string Strings_de_de::m_CanTStartTarvexWhen() const
{
    return "Tarvex kann nicht gestartet werden, wenn es offline ist.\r\nRückkehr nach ";
}
std::string Strings_de_de::m_DownloadingPlan() const { return "Herunterladen des Plans..."; }
// Two line breaks at the end leave an empty line, so text joined on, such as m_TarvexWillNowReturn
// with a name, forms a paragraph of its own.
std::string Strings_de_de::m_HasBeenSavedStandAlone() const
{
    return "Er wurde als eigenständiger Plan gespeichert..\r\n\r\n";
}
std::string Strings_de_de::m_LookingUpPlan() const { return "Ihren Plan nachschlagen..."; }
std::string Strings_de_de::m_TarvexWasCalledWithoutSurvey() const
{
    return "Tarvex wurde ohne eine Eigenschafts-ID aufgerufen.\r\n\r\nBitte kontaktieren Sie den Entwickler Ihrer App\r\nund lassen Sie sie wissen.";
}
// Open at the end, with the blank already there: the name of the app follows directly, and a full
// stop, if wanted, has to come from the caller.
std::string Strings_de_de::m_TarvexWillNowReturn() const { return "Tarvex kehrt nun zurück zu "; }
std::string Strings_de_de::m_Returning() const { return "Rückkehr nach "; }
// Holds the whole of m_Returning as its second sentence. Callers use either this text or that one
// before the name, since joining both would say "Rückkehr nach" twice.
std::string Strings_de_de::m_SavedOfflineReturning() const { return "Offline gespeichert. Rückkehr nach "; }
std::string Strings_de_de::m_TapAnywhereBegin() const
{
    return "Tippen Sie auf eine beliebige Stelle, um zu beginnen.";
}
// The blank at the end lets a name or address follow directly. m_AboutCreateFloorPlan ends in
// "für" without one, so there the caller has to add a blank or begin a new line.
std::string Strings_de_de::m_ThereWasAlreadyPlan() const { return "Dafür gab es bereits einen Plan "; }
std::string Strings_de_de::m_AboutCreateFloorPlan() const { return "Sie sind dabei, einen Grundriss zu erstellen für"; }
// The break falls before "via", so the app's name joined after the final blank stands on the
// second line together with it.
std::string Strings_de_de::m_NeedOnlineWhenCreatingPlan() const
{
    return "Wenn Sie einen Plan erstellen, müssen Sie online sein\r\nvia ";
}
std::string Strings_de_de::m_ChangeTitle() const { return "Titel ändern..."; }
std::string Strings_de_de::m_ResetPosition() const { return "Position zurücksetzen"; }
std::string Strings_de_de::m_None() const { return "Keine"; }
// This piece, a figure and m_SqMetres give "Ungefähr. 10 Quadratmeter", the same as the first
// format of m_ApproxSqMetresSqFeet filled with "10". The two ways of building the text stay alike
// only if the wording is changed in both places.
std::string Strings_de_de::m_Approx() const { return "Ungefähr. "; }
std::string Strings_de_de::m_Cancel() const { return "Abbrechen"; }
std::string Strings_de_de::m_ChooseRooms() const { return "Zimmer auswählen"; }
std::string Strings_de_de::m_CopyFloor() const { return "Boden kopieren:"; }
std::string Strings_de_de::m_Custom2() const { return "Benutzerdefiniert"; }
std::string Strings_de_de::m_Done() const { return "Erledigt"; }
std::string Strings_de_de::m_Edit() const { return "bearbeiten"; }
// Label form with a colon but no blank at the end, suited to an entry field beside it; a caller
// that joins a value on has to put the blank in between.
std::string Strings_de_de::m_EnterOwn() const { return "Benutzerdefiniert:"; }
std::string Strings_de_de::m_LeaveUnnamed() const { return "Unbenannt lassen"; }
std::string Strings_de_de::m_No() const { return "Nein"; }
std::string Strings_de_de::m_OK() const { return "OK"; }
std::string Strings_de_de::m_Or() const { return "oder"; }
std::string Strings_de_de::m_Save() const { return "Speichern Sie"; }
// The unit brings the blank that parts it from the figure, here and in m_SqMetres, so "108"
// becomes "108 Quadratfuß" by plain joining. A figure that ended in a blank would show two.
std::string Strings_de_de::m_SqFeet() const { return " Quadratfuß"; }
std::string Strings_de_de::m_SqMetres() const { return " Quadratmeter"; }
std::string Strings_de_de::m_SwitchQuickDraw() const { return "Zu QuickDraw wechseln"; }
std::string Strings_de_de::m_SwitchWallWall() const { return "Wechsel zu Wand-für-Wand"; }
std::string Strings_de_de::m_WholeFloor() const { return "Ganzes Stockwerk"; }
std::string Strings_de_de::m_Yes() const { return "Ja"; }
std::string Strings_de_de::m_Alternative() const { return "Alternative"; }
std::string Strings_de_de::m_Excluded() const { return "(Ausgeschlossen)"; }
std::string Strings_de_de::m_Glazed() const { return "Glasiert"; }
std::string Strings_de_de::m_HeatedCorridor() const { return "Beheizter Korridor"; }
std::string Strings_de_de::m_HeatLoss() const { return "Wärmeverlust"; }
std::string Strings_de_de::m_PartyWall() const { return "Trennwand"; }
std::string Strings_de_de::m_UHCorrAltWall() const { return "U/B Korr. + alt Wand"; }
// The brackets belong to this text, while m_Unknown, m_Unknown2 and m_Unknown4 give the bare word.
// A caller that adds brackets of its own would double them here.
std::string Strings_de_de::m_Unknown3() const { return "(Unbekannt)"; }
std::string Strings_de_de::m_Measure() const { return "Messen..."; }
std::string Strings_de_de::m_Split() const { return "Teilen"; }
std::string Strings_de_de::m_UndoSplit() const { return "Split rückgängig machen"; }
std::string Strings_de_de::m_GeneratingPreview() const { return "Vorschau generieren..."; }
std::string Strings_de_de::m_Built() const { return "Wie gebaut"; }
std::string Strings_de_de::m_External() const { return "Extern"; }
std::string Strings_de_de::m_FilledCavity() const { return "Gefüllter Hohlraum"; }
std::string Strings_de_de::m_Internal() const { return "Intern"; }
std::string Strings_de_de::m_Alternative2() const { return "Alternative"; }
// Made for a height to follow on the same line, hence the colon and the blank. m_CeilingHeight2
// ends in dots instead and is complete without a value.
std::string Strings_de_de::m_CeilingHeight() const { return "Höhe der Decke: "; }
std::string Strings_de_de::m_CeilingHeight2() const { return "Höhe der Decke..."; }
std::string Strings_de_de::m_Change() const { return "Ändern Sie..."; }
std::string Strings_de_de::m_Exclude2() const { return "Ausgeschlossen sind"; }
std::string Strings_de_de::m_Extension() const { return "Erweiterung"; }
std::string Strings_de_de::m_ExtensionEtc() const { return "Erweiterung etc..."; }
std::string Strings_de_de::m_Habitable() const { return "Bewohnbar"; }
std::string Strings_de_de::m_Heated() const { return "Beheizt"; }
std::string Strings_de_de::m_Lights() const { return "Lichter..."; }
std::string Strings_de_de::m_MainHouse() const { return "Haupthaus"; }
std::string Strings_de_de::m_NSConservatory() const { return "N/S Gewächshaus"; }
std::string Strings_de_de::m_Openings2() const { return "Öffnungen:"; }
std::string Strings_de_de::m_RoomRoof() const { return "Raum im Dach"; }
// The arrow is a plain "<" character inside the text. Where a text is placed into markup, the
// character has to be escaped there, as this table returns it raw.
std::string Strings_de_de::m_Back() const { return "< Zurück"; }
std::string Strings_de_de::m_Colour() const { return "Farbe..."; }
std::string Strings_de_de::m_CopyRoomAbove() const { return "Raum nach oben kopieren..."; }
std::string Strings_de_de::m_CopyRoomBelow() const { return "Raum nach unten kopieren..."; }
std::string Strings_de_de::m_CreateRoom() const { return "Raum schaffen"; }
std::string Strings_de_de::m_Delete() const { return "Löschen"; }
std::string Strings_de_de::m_Dimensions() const { return "Abmessungen..."; }
std::string Strings_de_de::m_EPCPlan() const { return "Energie plan"; }
std::string Strings_de_de::m_GoDownstairs() const { return "Die Treppe hinuntergehen..."; }
std::string Strings_de_de::m_GoUpstairs() const { return "Nach oben gehen..."; }
std::string Strings_de_de::m_Larger() const { return "Größere"; }
std::string Strings_de_de::m_MarketingPlan() const { return "Marketingplan"; }
std::string Strings_de_de::m_NotEAPlan() const { return "(nicht im Marketingplan)"; }
std::string Strings_de_de::m_Other() const { return "Andere..."; }
std::string Strings_de_de::m_Reset() const { return "Zurücksetzen"; }
std::string Strings_de_de::m_Show() const { return "Weiter zeigen:"; }
std::string Strings_de_de::m_ShowEAPlan() const { return "Im Marketingplan anzeigen"; }
std::string Strings_de_de::m_Smaller() const { return "Kleiner"; }
std::string Strings_de_de::m_SwapEnds() const { return "Enden tauschen"; }
// Ends in an open bracket, as do m_AllInterior and m_Wall: a caller joins on the value and the
// closing bracket. m_AllExteriorWalls and m_AllInteriorWalls are the closed forms without a value.
std::string Strings_de_de::m_AllExterior() const { return "Alle Außenbereiche ("; }
std::string Strings_de_de::m_AllInterior() const { return "Alle Innenräume ("; }
std::string Strings_de_de::m_Construction() const { return "Bauwesen..."; }
std::string Strings_de_de::m_EditCurve() const { return "Kurve bearbeiten"; }
std::string Strings_de_de::m_MakeCurve() const { return "Kurve erstellen"; }
std::string Strings_de_de::m_MakeWallCurved() const { return "Wand gebogen gestalten"; }
std::string Strings_de_de::m_RemoveCurve() const { return "Kurve entfernen"; }
std::string Strings_de_de::m_SplitWall() const { return "Geteilte Wand"; }
std::string Strings_de_de::m_StraightenWall() const { return "Wand begradigen"; }
std::string Strings_de_de::m_Thickness() const { return "Dicke:"; }
std::string Strings_de_de::m_Wall() const { return "Diese Wand ("; }
std::string Strings_de_de::m_ResetStandard() const { return "Zurücksetzen auf Standard"; }
// Differs from m_Thickness only by the blank at its end: this one can take a figure directly, the
// other stands as a label by itself.
std::string Strings_de_de::m_Thickness2() const { return "Dicke: "; }
std::string Strings_de_de::m_AllExteriorWalls() const { return "Alle Außenwände"; }
std::string Strings_de_de::m_AllInteriorWalls() const { return "Alle Innenwände"; }
std::string Strings_de_de::m_JustWall() const { return "Nur diese Wand"; }
std::string Strings_de_de::m_JustWall2() const { return "Nur diese Wand"; }
std::string Strings_de_de::m_SwitchDirection() const { return "Richtung wechseln"; }
std::string Strings_de_de::m_ClickAddRoom() const { return "Klicken Sie, um ein Zimmer hinzuzufügen"; }
std::string Strings_de_de::m_ClickFinish() const { return "Zum Beenden anklicken"; }
std::string Strings_de_de::m_DragSize() const { return "Auf Größe ziehen"; }
// A tail to be joined behind another text, which is why it begins with a blank and sets its words
// in brackets. Alone it would show as an indented remark.
std::string Strings_de_de::m_EnterWhenDone() const { return " (Nach Abschluss eingeben)"; }
std::string Strings_de_de::m_LetGoWhenDone() const { return "Loslassen, wenn Sie fertig sind"; }
std::string Strings_de_de::m_MoveAddRoom() const { return "Bewegen, um einen Raum hinzuzufügen"; }
// Like m_EnterWhenDone a bracketed tail with its own blank in front. The text names the letter x
// as a key that leads on to the height, so the key handling and this wording have to agree.
std::string Strings_de_de::m_PressEnterXHeight() const { return " (drücken Sie Enter oder x für Höhe)"; }
std::string Strings_de_de::m_TapHoldStart() const { return "Tippen und halten Sie zum Starten"; }
// There are two pictures for touch use, this one and the iphone one below. The table makes no
// choice between them; the caller decides which operation to call.
std::string Strings_de_de::m_QuickdrawMessageTouchmodePng() const { return "quickdraw_message_touchmode_german.png"; }
std::string Strings_de_de::m_QuickdrawMessageTouchmodeIphonePng() const
{
    return "quickdraw_message_touchmode_iphone_german.png";
}
std::string Strings_de_de::m_QuickdrawTooltipPng() const { return "quickdraw_tooltip_german.png"; }
// The break after "eine" splits the hint into two short lines. Code that works out the width of
// such a text has to take the longer line, not the length of the whole string.
std::string Strings_de_de::m_ChooseCornerStart() const { return "Wählen Sie eine\r\nEcke zum Start..."; }
// Comma and line break leave the sentence open. m_PreferablyOneThese continues it in lower case,
// and together they read "Wählen Sie einen Startpunkt," and, on the next line, "vorzugsweise eine
// von diesen..." m_ChooseStartPoint2 is the hint without a second half.
std::string Strings_de_de::m_ChooseStartPoint() const { return "Wählen Sie einen Startpunkt,\r\n"; }
std::string Strings_de_de::m_DragAddNextWall() const { return "Ziehen, um die nächste\r\nWand hinzuzufügen..."; }
std::string Strings_de_de::m_DragSetSizeWall() const { return "Ziehen, um die Größe\r\ndieser Wand festzulegen..."; }
std::string Strings_de_de::m_PreferablyOneThese() const { return "vorzugsweise eine von diesen..."; }
std::string Strings_de_de::m_Outside() const { return "Außerhalb"; }
std::string Strings_de_de::m_Description() const { return "Beschreibung"; }
std::string Strings_de_de::m_EPCSettings() const { return "Energie-Einstellungen"; }
// The text promises that answering no puts the room back as it was, so the caller has to keep the
// room's former state until the question is answered. It quotes the answer as "Nein", the word
// that m_No returns; if that label changes, this text has to follow.
std::string Strings_de_de::m_OneMoreWallsNowToo() const
{
    return "Eine oder mehrere Wände sind jetzt zu klein für ihre Gegenstände.\r\n\r\nDie problematischen Elemente löschen? Wenn Sie Nein sagen, werden wir das Zimmer wieder so einrichten, wie es war..";
}
// Explains first and asks last: the empty line sets the question apart from its reason. The
// question is a plain yes or no, which fits the labels of m_Yes and m_No.
std::string Strings_de_de::m_RoomHasChangedPreviouslyEdited() const
{
    return "Der Raum hat sich geändert, und Sie haben zuvor die\r\nGrößenpfeile bearbeitet.\r\n\r\nJetzt Größen überprüfen?";
}
std::string Strings_de_de::m_Unnamed() const { return "Unbenannt"; }
std::string Strings_de_de::m_AddRoomTitleMustFirst() const
{
    return "Um einen Raumtitel hinzuzufügen, müssen Sie zunächst\r\nWählen Sie den Hauptnamen für den Raum.";
}
std::string Strings_de_de::m_Basin() const { return "Waschbecken"; }
std::string Strings_de_de::m_SwapSides() const { return "Seiten tauschen"; }
std::string Strings_de_de::m_Bath() const { return "Bad"; }
std::string Strings_de_de::m_Mixer() const { return "Mischbatterie:"; }
// "Keine" agrees with "Mischbatterie", the heading that m_Mixer gives; a masculine noun would need
// "Keiner". This is a reason to keep the several operations for "none" apart even while their
// texts are equal.
std::string Strings_de_de::m_None2() const { return "Keine"; }
std::string Strings_de_de::m_OverBath() const { return "Über der Badewanne"; }
std::string Strings_de_de::m_Compass() const { return "Kompass"; }
std::string Strings_de_de::m_EditDirection() const { return "Richtung bearbeiten"; }
std::string Strings_de_de::m_Airing() const { return "Lüftung"; }
std::string Strings_de_de::m_Boiler() const { return "Kessel"; }
std::string Strings_de_de::m_Storage() const { return "(Lagerung)"; }
std::string Strings_de_de::m_Wardrobe() const { return "Garderobe"; }
std::string Strings_de_de::m_CommonHeights() const { return "Gemeinsame Höhen..."; }
std::string Strings_de_de::m_CommonWidths() const { return "Gemeinsame Breiten..."; }
std::string Strings_de_de::m_Depth() const { return "Tiefe:"; }
std::string Strings_de_de::m_EnterDepth() const { return "Tiefe eingeben..."; }
std::string Strings_de_de::m_EnterHeight() const { return "Höhe eingeben..."; }
std::string Strings_de_de::m_EnterWidth() const { return "Breite eingeben..."; }
std::string Strings_de_de::m_Height2() const { return "Höhe:"; }
std::string Strings_de_de::m_Unspecified() const { return "Nicht spezifiziert"; }
std::string Strings_de_de::m_Width() const { return "Breite:"; }
std::string Strings_de_de::m_LeftPanels() const { return "Linke Paneele:"; }
std::string Strings_de_de::m_RightPanels() const { return "Rechte Paneele:"; }
std::string Strings_de_de::m_AttachedDoor() const { return "Angeschlossene Tür"; }
std::string Strings_de_de::m_CreateCupboard() const { return "Schrank erstellen"; }
std::string Strings_de_de::m_CreateRoom2() const { return "Raum schaffen"; }
std::string Strings_de_de::m_GlazingFrame() const { return "Verglasung/Rahmen..."; }
// The open bracket waits for a value and the closing bracket from the caller. m_Openings and
// m_Openings2 end in a colon instead and need no closing sign.
std::string Strings_de_de::m_Openings3() const { return "Öffnungen ("; }
std::string Strings_de_de::m_Proofing() const { return "Proofing..."; }
std::string Strings_de_de::m_ShowDoorFrame2() const { return "Türrahmen anzeigen"; }
std::string Strings_de_de::m_Closed() const { return "Geschlossen"; }
std::string Strings_de_de::m_ClosedRoomHeater() const { return "Geschlossene Raumheizung"; }
std::string Strings_de_de::m_Fireplace() const { return "Kamin"; }
std::string Strings_de_de::m_FixedElectricFire() const { return "Festes elektrisches Feuer"; }
std::string Strings_de_de::m_GasFire() const { return "Gasfeuer"; }
std::string Strings_de_de::m_Open() const { return "Offen"; }
std::string Strings_de_de::m_OpenFireGrate() const { return "Offenes Feuer im Rost"; }
std::string Strings_de_de::m_Stove() const { return "Ofen"; }
// Begins with a hyphen but no blank, so a caller that sets it behind the name of a fire or stove
// on the same line has to add the blank before it.
std::string Strings_de_de::m_Boiler2() const { return "- mit Kessel"; }
std::string Strings_de_de::m_FreehandWall() const { return "Freihand-Wand"; }
std::string Strings_de_de::m_GarageDoor() const { return "Garagentor"; }
std::string Strings_de_de::m_HeatPump() const { return "Wärmepumpe"; }
std::string Strings_de_de::m_Hob() const { return "Kochfeld"; }
std::string Strings_de_de::m_Arrows() const { return "Pfeile..."; }
std::string Strings_de_de::m_Line() const { return "Leitung"; }
std::string Strings_de_de::m_ShowSize() const { return "Größe anzeigen"; }
std::string Strings_de_de::m_Specify() const { return "Geben Sie  an..."; }
std::string Strings_de_de::m_Thicker() const { return "Dicker"; }
std::string Strings_de_de::m_Thinner() const { return "Dünner"; }
std::string Strings_de_de::m_LineColour() const { return "Farbe der Linie"; }
std::string Strings_de_de::m_Arrows2() const { return "Pfeile"; }
std::string Strings_de_de::m_Both() const { return "Beide"; }
std::string Strings_de_de::m_DoubleMiddle() const { return "Doppelte Mitte"; }
std::string Strings_de_de::m_Middle() const { return "Mitte"; }
std::string Strings_de_de::m_One() const { return "Eine"; }
std::string Strings_de_de::m_Description2() const { return "Beschreibung"; }
std::string Strings_de_de::m_Wall2() const { return "An der Wand"; }
std::string Strings_de_de::m_TextGoesHere() const { return "(Der Text steht hier)"; }
std::string Strings_de_de::m_Colour2() const { return "Farbe..."; }
std::string Strings_de_de::m_Condition() const { return "Zustand"; }
std::string Strings_de_de::m_EditText() const { return "Text bearbeiten..."; }
std::string Strings_de_de::m_General() const { return "Allgemein"; }
std::string Strings_de_de::m_Heating() const { return "Heizung"; }
std::string Strings_de_de::m_Inventory() const { return "Bestandsaufnahme"; }
std::string Strings_de_de::m_Note() const { return "Hinweis"; }
std::string Strings_de_de::m_Type() const { return "Typ"; }
std::string Strings_de_de::m_BlackBlue() const { return "Schwarz auf Blau"; }
std::string Strings_de_de::m_BlackGreen() const { return "Schwarz auf Grün"; }
std::string Strings_de_de::m_BlackOrange() const { return "Schwarz auf Orange"; }
std::string Strings_de_de::m_BlackWhite() const { return "Schwarz auf Weiß"; }
std::string Strings_de_de::m_BlackYellow() const { return "Schwarz auf Gelb"; }
std::string Strings_de_de::m_NoteColours() const { return "Notizfarben"; }
std::string Strings_de_de::m_SemiTransparent() const { return "Semi-transparent"; }
std::string Strings_de_de::m_WhiteBlue() const { return "Weiß auf Blau"; }
std::string Strings_de_de::m_WhiteGreen() const { return "Weiß auf Grün"; }
std::string Strings_de_de::m_WhiteGrey() const { return "Weiß auf Grau"; }
std::string Strings_de_de::m_WhiteRed() const { return "Weiß auf Rot"; }
std::string Strings_de_de::m_Columns() const { return "Säulen:"; }
std::string Strings_de_de::m_Convector() const { return "Konvektor"; }
std::string Strings_de_de::m_Designer() const { return "Designer"; }
std::string Strings_de_de::m_DoubleConvector() const { return "Doppelkonvektor"; }
std::string Strings_de_de::m_HasTRV() const { return "Hat TH"; }
std::string Strings_de_de::m_NoConvector() const { return "Kein Konvektor"; }
std::string Strings_de_de::m_NotFinalPlan() const { return "(nicht im endgültigen Plan)"; }
std::string Strings_de_de::m_OldCastIron() const { return "Altes Gusseisen"; }
std::string Strings_de_de::m_Other2() const { return "Andere"; }
std::string Strings_de_de::m_SchoolStyle() const { return "Stil der Schule"; }
std::string Strings_de_de::m_ShowFinalPlan() const { return "Auf dem endgültigen Plan anzeigen"; }
std::string Strings_de_de::m_SingleConvector() const { return "Einzelner Konvektor"; }
std::string Strings_de_de::m_TripleConvector() const { return "Dreifach-Konvektor"; }
std::string Strings_de_de::m_White() const { return "Weiß"; }
std::string Strings_de_de::m_Cubicle() const { return "In der Kabine"; }
std::string Strings_de_de::m_Mixer2() const { return "Mischbatterie:"; }
std::string Strings_de_de::m_None3() const { return "Keine"; }
std::string Strings_de_de::m_OverBath2() const { return "Über der Badewanne"; }
std::string Strings_de_de::m_Shower() const { return "Dusche"; }
std::string Strings_de_de::m_Sink() const { return "Spülbecken"; }
std::string Strings_de_de::m_Space() const { return "Platz"; }
std::string Strings_de_de::m_AngledTurn() const { return "Abgewinkeltes Drehen"; }
std::string Strings_de_de::m_BothSides() const { return "Beide Seiten"; }
std::string Strings_de_de::m_InnerRail() const { return "Innere Schiene"; }
std::string Strings_de_de::m_MainMenu() const { return "Hauptmenü..."; }
std::string Strings_de_de::m_More() const { return "Mehr..."; }
std::string Strings_de_de::m_NoFirstStep() const { return "Kein erster Schritt"; }
std::string Strings_de_de::m_Standard1stStep() const { return "Standard 1. Schritt"; }
std::string Strings_de_de::m_Bidet() const { return "Bidet"; }
std::string Strings_de_de::m_Toilet() const { return "Toiletten"; }
std::string Strings_de_de::m_Proofing2() const { return "Proofing..."; }
std::string Strings_de_de::m_ShowLine() const { return "Zeile anzeigen"; }
std::string Strings_de_de::m_Panels() const { return "Paneele..."; }
std::string Strings_de_de::m_Panels2() const { return "Paneele"; }
std::string Strings_de_de::m_Worktop() const { return "Arbeitsplatte"; }
std::string Strings_de_de::m_FeetOnly() const { return "Nur Fuß"; }
std::string Strings_de_de::m_LargestFirst() const { return "Größter Erster"; }
std::string Strings_de_de::m_LengthFirst() const { return "Länge zuerst"; }
std::string Strings_de_de::m_MetresFeet() const { return "Meter und Fuß"; }
std::string Strings_de_de::m_MetresOnly() const { return "Nur Meter"; }
std::string Strings_de_de::m_NeverShow() const { return "(Niemals zeigen)"; }
std::string Strings_de_de::m_SizeFormat() const { return "Größenformat:"; }
std::string Strings_de_de::m_SizeOrder() const { return "Größenreihenfolge:"; }
std::string Strings_de_de::m_TextSize() const { return "Textgröße:"; }
std::string Strings_de_de::m_Change2() const { return "Ändern..."; }
std::string Strings_de_de::m_CheckEdit() const { return "Prüfen/Bearbeiten..."; }
std::string Strings_de_de::m_Choose() const { return "Wählen Sie..."; }
std::string Strings_de_de::m_DeleteRoom() const { return "Raum löschen"; }
std::string Strings_de_de::m_DeleteTitle() const { return "Titel löschen"; }
std::string Strings_de_de::m_GlobalOptions() const { return "Globale Optionen..."; }
// Takes the group's name directly after its final blank. m_SquareAreaGroup is a label that ends at
// the colon, so the same joining there would run the name into it.
std::string Strings_de_de::m_Group() const { return "Gruppe: "; }
std::string Strings_de_de::m_IncludeSquareArea() const { return "Quadratische Fläche einbeziehen"; }
std::string Strings_de_de::m_MarketingPlanOnly() const { return "(nur Marketingplan)"; }
// The link " unter " starts with a blank because "Support" ends without one. Given "100", the last
// line ends in "den technischen Support unter 100."; with no number it ends in "den technischen
// Support."
std::string Strings_de_de::m_ThereProblemRoomPleaseContact() const
{
    return std::string("Es gibt ein Problem mit diesem Zimmer.\r\nBitte kontaktieren Sie den technischen Support")
        + JoinNumber(" unter ", m_settings.m_supportTelephone) + ".";
}

std::string Strings_de_de::m_ShowDescription() const { return "In der Beschreibung anzeigen"; }
std::string Strings_de_de::m_ShowFloorplan() const { return "Auf dem Grundriss anzeigen"; }
std::string Strings_de_de::m_Sizes() const { return "Größen:"; }
std::string Strings_de_de::m_SolidWalls() const { return "Massive Wände"; }
std::string Strings_de_de::m_Title() const { return "Titel:"; }
std::string Strings_de_de::m_SquareAreaGroup() const { return "Quadratische Fläche Gruppe:"; }
std::string Strings_de_de::m_FinishedUploading() const { return "Das Hochladen ist abgeschlossen."; }
// States as a fact that the plan has been saved offline, so it belongs only where that saving has
// worked. When the saving itself failed, m_ThereWasProblemSavingPlan is the fitting text, as it
// warns that the plan may be lost.
std::string Strings_de_de::m_TarvexCouldnTConnectInternet() const
{
    return "Tarvex konnte sich nicht mit dem Internet verbinden.\r\nIhr Plan wurde offline gespeichert.";
}
// Both settings meet here: the maker's name in the middle of the sentence and the support number,
// if there is one, behind it. With "100" the second line ends in "unter 100."; without a number
// the full stop follows the name directly. ReadStringsSettings puts the default in place of a
// blank name, so settings read that way do not leave a gap after "Sie". The last line warns
// against going back, because at this point the plan has not been stored.
std::string Strings_de_de::m_ThereWasProblemSavingPlan() const
{
    return "Es gab ein Problem beim Speichern Ihres Plans.\r\nBitte kontaktieren Sie " + m_settings.m_makerName
        + JoinNumber(" unter ", m_settings.m_supportTelephone)
        + ".\r\nDrücken Sie NICHT auf Zurück, da Ihr Plan sonst verloren geht.";
}

std::string Strings_de_de::m_DeleteSplit() const { return "Split löschen"; }
std::string Strings_de_de::m_Edit3DStairwell() const { return "3D-Treppenhaus bearbeiten"; }
std::string Strings_de_de::m_Reset3DStairwell() const { return "3D-Treppenhaus zurücksetzen"; }
std::string Strings_de_de::m_ShowArrow() const { return "Pfeil anzeigen"; }
std::string Strings_de_de::m_StairsLeadDown() const { return "Die Treppe führt nach unten"; }
std::string Strings_de_de::m_StairsLeadUp() const { return "Die Treppe führt nach oben"; }
std::string Strings_de_de::m_Loading() const { return "Laden..."; }
std::string Strings_de_de::m_Unnamed2() const { return "Unbenannt"; }
std::string Strings_de_de::m_Annex() const { return "Anbau"; }
std::string Strings_de_de::m_Balconies() const { return "Balkone"; }
std::string Strings_de_de::m_Garages() const { return "Garagen"; }
std::string Strings_de_de::m_Main() const { return "Hauptbereich"; }
std::string Strings_de_de::m_Outbuildings() const { return "Nebengebäude"; }
std::string Strings_de_de::m_RoofTerrace() const { return "Dachterrasse"; }
std::string Strings_de_de::m_ButtonCancelPng() const { return "button_cancel_german.png"; }
std::string Strings_de_de::m_ButtonFinishPng() const { return "button_finish_german.png"; }
std::string Strings_de_de::m_CreateNewFloorAboveOne() const { return "Eine neue Etage über dieser schaffen?"; }
std::string Strings_de_de::m_CreateNewFloorBelowOne() const { return "Eine neue Etage unter der jetzigen einrichten?"; }
std::string Strings_de_de::m_Floor() const { return "Boden"; }
std::string Strings_de_de::m_SwitchStdViewPng() const { return "switch_to_std_view_german.png"; }
std::string Strings_de_de::m_SwitchEpcViewPng() const { return "switch_to_epc_view_german.png"; }
std::string Strings_de_de::m_UploadingData2() const { return "Hochladen Ihrer Daten..."; }
std::string Strings_de_de::m_ContactingServer() const { return "Verbindung zum Server..."; }
std::string Strings_de_de::m_GoOffline() const { return "offline gehen"; }
std::string Strings_de_de::m_GoOnline() const { return "online gehen"; }
std::string Strings_de_de::m_Login() const { return "Anmeldung"; }
std::string Strings_de_de::m_ChangeStyle() const { return "Stil ändern..."; }
std::string Strings_de_de::m_ChangeStyle2() const { return "Stil ändern"; }
std::string Strings_de_de::m_BlackGold() const { return "Schwarz und Gold"; }
std::string Strings_de_de::m_BlackWhite2() const { return "Schwarz und Weiß"; }
std::string Strings_de_de::m_RoomType() const { return "Nach Zimmertyp"; }
std::string Strings_de_de::m_ColourCodedTypeRoom() const { return "Farbcodierung nach Zimmertyp"; }
std::string Strings_de_de::m_ColourScheme() const { return "Farbschema"; }
std::string Strings_de_de::m_Patchwork() const { return "Patchwork"; }
std::string Strings_de_de::m_RandomlyColouredRooms() const { return "Zufällig gefärbte Räume"; }
std::string Strings_de_de::m_CustomColours() const { return "Benutzerdefinierte Farben"; }
std::string Strings_de_de::m_FloorColour() const { return "Farbe des Bodens"; }
std::string Strings_de_de::m_TapChooseColour() const { return "Tippen Sie auf , um eine Farbe auszuwählen"; }
std::string Strings_de_de::m_WallColour() const { return "Wandfarbe:"; }
std::string Strings_de_de::m_AllFloorsOneImage() const { return "Alle Etagen auf einem Bild"; }
std::string Strings_de_de::m_CopiedClipboard() const { return "In die Zwischenablage kopiert"; }
std::string Strings_de_de::m_Copy() const { return "kopieren"; }
std::string Strings_de_de::m_Description3() const { return "Beschreibung"; }
std::string Strings_de_de::m_Download() const { return "Herunterladen"; }
// Sends the user to support without a number: m_settings is not read here, so setting
// SupportTelephone leaves this message as it is. m_LogoFailedUploadPleaseContact works the same
// way.
std::string Strings_de_de::m_DownloadFailedPleaseContactSupport() const
{
    return "Download fehlgeschlagen. Bitte kontaktieren Sie den Support.";
}
std::string Strings_de_de::m_DownloadImages() const { return "Bilder herunterladen"; }
std::string Strings_de_de::m_DownloadSucceeded() const { return "Download gelungen"; }
std::string Strings_de_de::m_EPC() const { return "EPC"; }
std::string Strings_de_de::m_EPCReport() const { return "EPC-Bericht"; }
// Second half of a sentence, hence the small letter in front and the colon at the end.
// m_SomeEstateAgencySoftwareWill gives the first half, and the ID itself comes after the colon.
std::string Strings_de_de::m_TarvexID() const { return "für eine Tarvex-ID:"; }
std::string Strings_de_de::m_Downloading() const { return "Herunterladen von..."; }
std::string Strings_de_de::m_ImageExtraEPCData() const { return "Bild mit zusätzlichen EPC-Daten"; }
std::string Strings_de_de::m_IntegrationID() const { return "Integrations-ID"; }
// The blank and the dash in front tie this to a text before it, and the full stop closes the line.
// m_AllFloors2 is the form that stands alone, with a capital letter and no full stop.
std::string Strings_de_de::m_AllFloors() const { return " - alle Etagen."; }
// Reads on in m_TarvexID: "Einige Maklerprogramme fragen", then "für eine Tarvex-ID:". Neither
// half has a blank or a line break at the seam, so the caller has to set them on two lines or add
// the blank.
std::string Strings_de_de::m_SomeEstateAgencySoftwareWill() const { return "Einige Maklerprogramme fragen"; }
std::string Strings_de_de::m_ViewBrowser() const { return "Ansicht in einem Browser"; }
std::string Strings_de_de::m_ChooseLogo() const { return "Wählen Sie ein Logo"; }
std::string Strings_de_de::m_Down() const { return "Unten"; }
std::string Strings_de_de::m_EachFloor() const { return "Jede Etage"; }
std::string Strings_de_de::m_LogoOff() const { return "Logo aus"; }
// Holds a bare "%", followed by a blank and a "d". Used as a printf format, "% d" would count as a
// conversion and fetch an argument that was never passed, so this text may be handed over as an
// argument but not as the format.
std::string Strings_de_de::m_LogoSizeSmallestFloor() const { return "Größe des Logos (% der kleinsten Etage):"; }
std::string Strings_de_de::m_LogoFailedUploadPleaseContact() const
{
    return "Ihr Logo konnte nicht hochgeladen werden.\r\nBitte kontaktieren Sie den technischen Support.";
}
std::string Strings_de_de::m_MoreOptions() const { return "Mehr Optionen"; }
std::string Strings_de_de::m_On() const { return "Auf"; }
std::string Strings_de_de::m_OnlyAvailablePNGImages() const { return "(nur für PNG-Bilder verfügbar)"; }
std::string Strings_de_de::m_OverWalls() const { return "Über Mauern"; }
std::string Strings_de_de::m_Right() const { return "Rechts"; }
std::string Strings_de_de::m_ShadowsOff() const { return "Schatten aus"; }
std::string Strings_de_de::m_Solid() const { return "Solide"; }
std::string Strings_de_de::m_Translucent() const { return "Transluzent"; }
std::string Strings_de_de::m_TransparencyOff() const { return "Transparenz aus"; }
std::string Strings_de_de::m_UnderWalls() const { return "Unter Wänden"; }
std::string Strings_de_de::m_UploadLogo() const { return "Laden Sie Ihr Logo hoch..."; }
std::string Strings_de_de::m_WallBevelsOff() const { return "Schrägen Aus"; }
std::string Strings_de_de::m_WholeImage() const { return "Ganzes Bild"; }
std::string Strings_de_de::m_N2DOptions() const { return "2D-Optionen"; }
std::string Strings_de_de::m_Customer() const { return "Ein Kunde..."; }
std::string Strings_de_de::m_MoreDevice() const { return "und mehr zu diesem Gerät"; }
std::string Strings_de_de::m_ChangeCustomerSStyle() const { return "Den Stil des Kunden ändern"; }
std::string Strings_de_de::m_ColourScheme2() const { return "Farbschema..."; }
std::string Strings_de_de::m_FloorWallColours() const { return "Boden- und Wandfarben"; }
std::string Strings_de_de::m_ColoursFontsLogosMore() const { return "Farben, Schriftarten, Logos und mehr."; }
std::string Strings_de_de::m_DownloadImagesReports() const { return "Bilder, Berichte, XML herunterladen"; }
std::string Strings_de_de::m_EmailTimedOutPleaseTry() const
{
    return "E-Mail wurde abgebrochen. Bitte versuchen Sie es erneut.";
}
std::string Strings_de_de::m_FailedCreateOneMoreImages() const
{
    return "Ein oder mehrere Bilder konnten nicht erstellt werden.\r\nBitte versuchen Sie es erneut.";
}
std::string Strings_de_de::m_LogoShadowsBevelling() const { return "Logo, Schatten und Abschrägung"; }
std::string Strings_de_de::m_MoreOptions2() const { return "Mehr Optionen..."; }
std::string Strings_de_de::m_MovePlanTheirAccount() const { return "Verschieben Sie diesen Plan auf ihr Konto"; }
// Blanks on both sides let it stand between two numbers with nothing added: "3", this piece and
// "10" give "3 von 10".
std::string Strings_de_de::m_Of() const { return " von "; }
std::string Strings_de_de::m_PreparingEmail() const { return "E-Mail vorbereiten..."; }
// Open for a count: followed by "3", m_Of and "10" it gives "Bild vorbereiten 3 von 10".
// m_PreparingImage2 is the form for one image, closed by dots and without a number.
std::string Strings_de_de::m_PreparingImage() const { return "Bild vorbereiten "; }
std::string Strings_de_de::m_PreparingImage2() const { return "Erstellung Ihres Bildes..."; }
std::string Strings_de_de::m_SendImagesLinks() const { return "Bilder und Links senden an"; }
std::string Strings_de_de::m_SendingEmail() const { return "Senden Sie Ihre E-Mail..."; }
std::string Strings_de_de::m_SqAreaDisclaimerSizesMore() const { return "Quadratmeterzahl, Größen und mehr"; }
std::string Strings_de_de::m_LetThemChooseStyle() const { return "Link Stil und Speichern senden"; }
std::string Strings_de_de::m_TextOptions() const { return "Textoptionen..."; }
// The address of the receiver follows directly after the final blank. m_ImagesHaveBeenSent ends in
// a colon without a blank, which suits a list or an address on the next line.
std::string Strings_de_de::m_LinkHasBeenSent() const { return "Der Link wurde gesendet an "; }
std::string Strings_de_de::m_Plan() const { return "Der Plan ist für:"; }
std::string Strings_de_de::m_TransferPlanThem() const { return "Übertragen Sie diesen Plan an den Kunden"; }
std::string Strings_de_de::m_TypeSize() const { return "Bildeinstellungen..."; }
std::string Strings_de_de::m_FileFormatImageSizeFloors() const { return "JPG, Bildformat und Einstellungen"; }
std::string Strings_de_de::m_You() const { return "Sie"; }
std::string Strings_de_de::m_EmailWay() const { return "Ihre E-Mail ist auf dem Weg."; }
std::string Strings_de_de::m_ImagesHaveBeenSent() const { return "Ihre Bilder wurden gesendet an:"; }
std::string Strings_de_de::m_SureWantDeleteStyle() const
{
    return "Sind Sie sicher, dass Sie diesen Stil löschen wollen?";
}
std::string Strings_de_de::m_NewStyle() const { return "Neuer Stil..."; }
std::string Strings_de_de::m_DefaultStyle() const { return "Ihr Standardstil"; }
// The capitals are written in the literal, so the label shows the effect that it names. No case
// conversion takes place here; one that worked byte by byte on ASCII letters would pass over the
// "Ä", which is two bytes in UTF-8.
std::string Strings_de_de::m_ALLCAPS() const { return "KAPITÄLEN"; }
std::string Strings_de_de::m_Both2() const { return "Beide"; }
std::string Strings_de_de::m_Disclaimer() const { return "Haftungsausschluss..."; }
std::string Strings_de_de::m_Floors() const { return "Etagen"; }
std::string Strings_de_de::m_Footer() const { return "Fußzeile"; }
std::string Strings_de_de::m_Hide() const { return "Aus"; }
std::string Strings_de_de::m_None4() const { return "Keine"; }
std::string Strings_de_de::m_NormalText() const { return "Normaler Text"; }
std::string Strings_de_de::m_ShowAddress() const { return "Adresse anzeigen"; }
std::string Strings_de_de::m_ShowRoomNames() const { return "Namen der Zimmer"; }
std::string Strings_de_de::m_ShowRoomSizes() const { return "Zimmergrößen"; }
std::string Strings_de_de::m_ShowSquareArea() const { return "Quadratische Fläche anzeigen auf:"; }
std::string Strings_de_de::m_TextOptions2() const { return "Text-Optionen"; }
std::string Strings_de_de::m_N300dpi() const { return "300dpi"; }
std::string Strings_de_de::m_N96dpi() const { return "96dpi"; }
std::string Strings_de_de::m_A4() const { return "A4"; }
std::string Strings_de_de::m_AllFloors2() const { return "Alle Etagen"; }
// A caption of two lines, as in m_FullyCropped and m_NoCropping. Whatever shows it has to honour
// CR LF and leave height for the second line; without that the two words would run together.
std::string Strings_de_de::m_CropLargest() const { return "großer\r\nBeschnitt"; }
std::string Strings_de_de::m_FullyCropped() const { return "Bild\r\nzuschneiden"; }
std::string Strings_de_de::m_JPG() const { return "JPG"; }
std::string Strings_de_de::m_Landscape() const { return "Querformat"; }
std::string Strings_de_de::m_NoCropping() const { return "Kein\r\nBeschnitt"; }
std::string Strings_de_de::m_SingleImage() const { return "Einzelbild"; }
std::string Strings_de_de::m_OneImagePerFloor() const { return "ein Bild pro Etage"; }
std::string Strings_de_de::m_PDF() const { return "PDF"; }
std::string Strings_de_de::m_PNG() const { return "PNG"; }
std::string Strings_de_de::m_Portrait() const { return "Hochformat"; }
std::string Strings_de_de::m_PrintQuality() const { return "Druckqualität"; }
std::string Strings_de_de::m_SeparateFloors() const { return "Einzelne Etagen"; }
std::string Strings_de_de::m_Square() const { return "Quadratisch"; }
std::string Strings_de_de::m_TypeSize2() const { return "Typ und Größe"; }
std::string Strings_de_de::m_USLegal() const { return "US Legal"; }
std::string Strings_de_de::m_USLetter() const { return "US-Brief"; }
std::string Strings_de_de::m_WebQuality() const { return "Web-Qualität"; }
std::string Strings_de_de::m_N3dPreviewUnavailable() const { return "(3d-Vorschau nicht verfügbar)"; }
std::string Strings_de_de::m_N3DImages() const { return "3D-Bilder"; }
std::string Strings_de_de::m_ApplyAllFloors() const { return "Auf alle Böden anwenden"; }
std::string Strings_de_de::m_Carpeted() const { return "Teppichboden"; }
std::string Strings_de_de::m_FontFormatLogoMore() const { return "Schriftart, Format, Logo und mehr."; }
std::string Strings_de_de::m_OnceReady() const { return "(nach Fertigstellung)"; }
// The second half of the sentence that m_UnlessOtherwiseSpecifiedRooms begins. It starts with the
// verb because German puts the verb first after a leading clause, so the halves cannot be reworded
// or reordered one by one. The colon leads to the choice of flooring.
std::string Strings_de_de::m_Floor2() const { return "sind die Zimmer in dieser Etage:"; }
std::string Strings_de_de::m_Render() const { return "E-Mail 3D"; }
std::string Strings_de_de::m_TapRoomChangeFlooringComing() const
{
    return "Wählen Sie einen Raum, um den Bodenbelag \r\nzu ändern (in Kürze)";
}
// Ends in a comma and no blank; m_Floor2 carries the sentence on: "Wenn nicht anders angegeben,"
// and "sind die Zimmer in dieser Etage:". On one line the caller has to put a blank between them.
std::string Strings_de_de::m_UnlessOtherwiseSpecifiedRooms() const { return "Wenn nicht anders angegeben,"; }
std::string Strings_de_de::m_View3D() const { return "Ansicht 3D"; }
std::string Strings_de_de::m_Wooden() const { return "Hölzernes"; }
std::string Strings_de_de::m_N3DPlansWillEmailedUsually() const
{
    return "Ihre 3D-Pläne werden Ihnen per E-Mail zugesandt,\r\nin der Regel innerhalb weniger Minuten.";
}
std::string Strings_de_de::m_N3DPlanNeedsRendering() const { return "(3D-Plan muss gerendert werden)"; }
std::string Strings_de_de::m_LogoOptions() const { return "Logo-Optionen"; }
std::string Strings_de_de::m_LogoOptions2() const { return "Logo-Optionen..."; }
std::string Strings_de_de::m_UploadLogoPlusLogoSettings() const { return "Ein Logo hochladen, plus Logoeinstellungen"; }
std::string Strings_de_de::m_Address() const { return "Adresse"; }
std::string Strings_de_de::m_FirstLineAddressRequired() const
{
    return "Die erste Zeile der Adresse ist erforderlich.";
}
// Tells the user that both the code and the first line of the address must be given.
// m_FirstLineAddressRequired asks for the first line alone, so the caller picks by which fields
// its check demands.
std::string Strings_de_de::m_PostalCodeFirstLineAddress() const
{
    return "Postleitzahl und erste Zeile der Adresse sind erforderlich.";
}
// Adds "Vollständige" to the demand: a part of the postcode is not enough where this text is
// shown. It is worded as a heading without a verb, unlike the two requirements beside it.
std::string Strings_de_de::m_FullPostcodeFirstLineAddress() const
{
    return "Vollständige Postleitzahl und erste Zeile der Adresse.";
}
// German has one word for the postal code and the zip code, so this text equals the one of
// m_PostalCodeFirstLineAddress. A correction to one of them should be made in the other as well.
std::string Strings_de_de::m_ZipCodeFirstLineAddress() const
{
    return "Postleitzahl und erste Zeile der Adresse sind erforderlich.";
}
std::string Strings_de_de::m_Town() const { return "Stadt"; }
std::string Strings_de_de::m_Ref() const { return "Ihre Referenz"; }
std::string Strings_de_de::m_ZipPostcode() const { return "Postleitzahl/Postleitzahl"; }
// Stops after "auf" and a line break, so the receiver's name stands on a line of its own. The
// question mark is still to come and has to be joined on after the name, whereas
// m_SureWantDeleteCustomer and m_SureWantDeletePlan are complete questions.
std::string Strings_de_de::m_SureWantTransferPlan() const
{
    return "Sind Sie sicher, dass Sie diesen Plan übertragen möchten auf\r\n";
}
std::string Strings_de_de::m_ChooseCustomer() const { return "Wählen Sie einen Kunden:"; }
std::string Strings_de_de::m_SureWantDeleteCustomer() const
{
    return "Sind Sie sicher, dass Sie diesen Kunden löschen möchten?";
}
// Continues m_WeHaveEmailedCustomerAsk, which is why it begins with a small letter. It closes the
// sentence with its full stop, so nothing more need follow.
std::string Strings_de_de::m_IfTheyWillAcceptTransfer() const { return "ob sie die Übertragung annehmen werden."; }
std::string Strings_de_de::m_NewCustomer() const { return "Neuer Kunde..."; }
std::string Strings_de_de::m_SorryButTransferAlreadyProgress() const
{
    return "Sorry, but a transfer is already\r\nin progress for this plan.";
}
std::string Strings_de_de::m_SorryButCustomerDoesNot() const
{
    return "Tut mir leid, aber dieser Kunde hat kein\r\nTarvex-Konto.";
}
std::string Strings_de_de::m_TransferPlan() const { return "Plan übertragen"; }
std::string Strings_de_de::m_UseCustomer() const { return "Verwenden Sie diesen Kunden"; }
// The sentence breaks off after "fragen" with a line break, and m_IfTheyWillAcceptTransfer
// supplies the second line: "ob sie die Übertragung annehmen werden."
std::string Strings_de_de::m_WeHaveEmailedCustomerAsk() const
{
    return "Wir haben dem Kunden eine E-Mail geschickt, um zu fragen\r\n";
}
std::string Strings_de_de::m_Customers() const { return "Ihre Kunden"; }
std::string Strings_de_de::m_Connecting() const { return "Verbinden..."; }
std::string Strings_de_de::m_CustomSize() const { return "Benutzerdefinierte Größe"; }
std::string Strings_de_de::m_Height3() const { return "Höhe"; }
// The limit is written into the text and not taken from the code that checks it. Whoever changes
// the largest size allowed has to change the 2048 here and in the other language table too.
std::string Strings_de_de::m_Maximum2048Pixels() const { return "Maximal 2048 Pixel"; }
std::string Strings_de_de::m_Maximum15() const { return "Maximum of 15\""; }
// As with the maximum, the number 100 is fixed in the wording, so it has to match the lower limit
// that the size check applies.
std::string Strings_de_de::m_Minimum100Pixels() const { return "Mindestens 100 Pixel"; }
// The backslash only escapes the quotation mark for C++; the text itself ends in a plain inch
// sign. The 1 is fixed here and must agree with the lower limit for sizes in inches.
std::string Strings_de_de::m_Minimum1() const { return "Minimum von 1\""; }
// Leaves the sentence open after a blank, so the caller joins on what is to be entered together
// with the end of the sentence.
std::string Strings_de_de::m_PleaseEnterValid() const { return "Bitte geben Sie einen gültigen "; }
std::string Strings_de_de::m_PleaseEnterWidthHeight() const { return "Bitte geben Sie eine Breite und Höhe ein"; }
std::string Strings_de_de::m_PleaseUseWholeNumbersOnly() const { return "Bitte nur ganze Zahlen verwenden."; }
std::string Strings_de_de::m_Width2() const { return "Breite"; }
std::string Strings_de_de::m_Front() const { return "Vorderseite"; }
std::string Strings_de_de::m_Left() const { return "Links"; }
std::string Strings_de_de::m_Rear() const { return "Rückseite"; }
std::string Strings_de_de::m_Right2() const { return "Rechts"; }
std::string Strings_de_de::m_Disclaimer2() const { return "Haftungsausschluss"; }
std::string Strings_de_de::m_EditDescription() const { return "Beschreibung bearbeiten"; }
std::string Strings_de_de::m_Reset2() const { return "Zurücksetzen"; }
std::string Strings_de_de::m_EditNote() const { return "Anmerkung bearbeiten"; }
std::string Strings_de_de::m_Construction2() const { return "Bauwesen"; }
std::string Strings_de_de::m_Excluded2() const { return "Ausgeschlossen"; }
std::string Strings_de_de::m_Insulation() const { return "Isolierung"; }
std::string Strings_de_de::m_Insulation2() const { return "Die Isolierung..."; }
std::string Strings_de_de::m_RoomEPCSettings() const { return "Raum-EPC-Einstellungen"; }
// The name of the thing whose settings are shown follows directly, as the blank after "für" is
// already there.
std::string Strings_de_de::m_Settings() const { return "Einstellungen für "; }
std::string Strings_de_de::m_Room() const { return "Dieses Zimmer ist in:"; }
std::string Strings_de_de::m_Unknown4() const { return "Unbekannt"; }
// Middle piece of a question that names the app twice: m_PleaseUse, the name, this text, the name
// again, then m_Now. It begins and ends with a blank so that the name fits on both sides, and its
// empty line divides the advice from the question.
std::string Strings_de_de::m_AppDeletePlanWouldLike() const
{
    return " Anwendung zu\r\ndiesen Plan zu löschen.\r\n\r\nMöchten Sie wechseln zu ";
}
std::string Strings_de_de::m_SureWantDeletePlan() const
{
    return "Sind Sie sicher, dass Sie diesen Plan löschen möchten?";
}
std::string Strings_de_de::m_Cancel2() const { return "Abbrechen"; }
std::string Strings_de_de::m_Copying() const { return "Kopieren..."; }
std::string Strings_de_de::m_CopyPlan() const { return "Diesen Plan kopieren"; }
std::string Strings_de_de::m_DeletePlan() const { return "Diesen Plan löschen"; }
std::string Strings_de_de::m_EditPlan() const { return "Diesen Plan bearbeiten"; }
std::string Strings_de_de::m_Get2D() const { return "2D"; }
std::string Strings_de_de::m_Get3D() const { return "3D"; }
std::string Strings_de_de::m_ImagesReportsMore() const { return "Bilder, Berichte und mehr"; }
// Opens with a full stop because it closes the sentence before it. After
// m_WillCreateNormalTarvexPlan and the app's name, the stop ends that statement, an empty line
// follows, and then comes the question.
std::string Strings_de_de::m_WhatWantDo() const { return ".\r\n\r\nIst es das, was Sie tun wollen?"; }
std::string Strings_de_de::m_MoveAnotherAccount() const { return "Auf ein anderes Konto umziehen"; }
std::string Strings_de_de::m_NewOpen() const { return "Neu/Öffnen..."; }
std::string Strings_de_de::m_NewPlan() const { return "Neuer Plan"; }
std::string Strings_de_de::m_NextSteps() const { return "Nächste Schritte"; }
// Closes the question that m_AppDeletePlanWouldLike leaves open after "wechseln zu ". The blank in
// front parts it from the app's name, so the name is joined on without one.
std::string Strings_de_de::m_Now() const { return " jetzt?"; }
std::string Strings_de_de::m_OpenExisting() const { return "Vorhandenes öffnen..."; }
// First piece of the advice about deleting a plan in the calling app. The app's name comes next,
// then m_AppDeletePlanWouldLike, whose leading blank follows the name.
std::string Strings_de_de::m_PleaseUse() const { return "Bitte benutzen Sie Ihr "; }
// Ends in "von " for the name of the calling app. It has no full stop, as m_WhatWantDo begins with
// one; a caller that uses this piece alone has to close the sentence itself.
std::string Strings_de_de::m_WillCreateNormalTarvexPlan() const
{
    return "Dadurch wird ein normaler Tarvex-Plan erstellt,\r\nNICHT ein Plan von ";
}
std::string Strings_de_de::m_TransferPlan2() const { return "Diesen Plan übertragen"; }
std::string Strings_de_de::m_LightCountCurrentRoom() const { return "Lichtanzahl für den aktuellen Raum"; }
std::string Strings_de_de::m_LowEnergy() const { return "Niedrige Energie"; }
std::string Strings_de_de::m_NormalBulbs() const { return "Normale Glühbirnen"; }
// The blank after the question mark is for a link or a second text on the same line, for example
// m_SignUpFree: "Sie haben noch kein Konto? Kostenlos anmelden".
std::string Strings_de_de::m_DonTHaveAccount() const { return "Sie haben noch kein Konto? "; }
std::string Strings_de_de::m_PleaseEnterEmailAddress() const { return "Bitte geben Sie eine E-Mail Adresse ein"; }
std::string Strings_de_de::m_PleaseEnterPassword() const { return "Bitte geben Sie ein Passwort ein"; }
std::string Strings_de_de::m_PleaseEnterValidEmailAddress() const
{
    return "Bitte geben Sie eine gültige E-Mail Adresse ein.";
}
// Spells out the rule for passwords: at least eight characters, with a letter and a number among
// them. The check that leads to this message has to apply the same rule; "abcdefg1" meets it
// exactly, with seven letters and one digit.
std::string Strings_de_de::m_PasswordMustLeastEightCharacters() const
{
    return "Das Passwort muss aus mindestens acht Zeichen bestehen, darunter ein Buchstabe und eine Zahl";
}
// Built like m_DonTHaveAccount, with a blank after the question for the text that follows. With
// m_RecoverHere it gives "Haben Sie Ihr Passwort vergessen? Hier finden Sie es wieder".
std::string Strings_de_de::m_ForgotPassword() const { return "Haben Sie Ihr Passwort vergessen? "; }
std::string Strings_de_de::m_InvalidEmailAddress() const { return "Ungültige E-Mail Adresse"; }
std::string Strings_de_de::m_LOGIN() const { return "LOGIN"; }
// A separate rule from the one about length, letter and number: "abc defg1" would satisfy that one
// and still be refused for its blank. The two need separate checks to show the right message.
std::string Strings_de_de::m_PasswordsCannotContainSpaces() const
{
    return "Passwörter dürfen keine Leerzeichen enthalten";
}
std::string Strings_de_de::m_RecoverHere() const { return "Hier finden Sie es wieder"; }
std::string Strings_de_de::m_SignUpFree() const { return "Kostenlos anmelden"; }
std::string Strings_de_de::m_CustomerAlreadyExists() const { return "Dieser Kunde existiert bereits"; }
std::string Strings_de_de::m_NewCustomer2() const { return "Neuer Kunde"; }
std::string Strings_de_de::m_TheirEmail() const { return "Ihre E-Mail"; }
std::string Strings_de_de::m_NewStyle2() const { return "Neuer Stil"; }
std::string Strings_de_de::m_StyleAlreadyExists() const { return "Stil existiert bereits"; }
std::string Strings_de_de::m_StyleName() const { return "Stil Name"; }
std::string Strings_de_de::m_AnyMissingPlansWillAvailable() const
{
    return "Alle fehlenden Pläne werden verfügbar sein, wenn Sie wieder online gehen.";
}
std::string Strings_de_de::m_OfflineFiles() const { return "Ihre Offline-Dateien"; }
// Names Tarvex support in the literal, so neither the maker's name nor the number from the
// settings appears. m_TheseFilesWaitingUploadedPlease leaves the name to the caller instead.
std::string Strings_de_de::m_TheseAutoSaveBackupsPlease() const
{
    return "Dies sind automatisch gespeicherte Backups. Bitte kontaktieren Sie den Tarvex-Support.";
}
// Follows a number, hence the blank in front and the plural. m_There, "3" and this piece give "Es
// gibt 3 Dateien, die darauf warten, hochgeladen zu werden." with the invitation to click after
// it.
std::string Strings_de_de::m_FilesWaitingUploadedClickHere() const
{
    return " Dateien, die darauf warten, hochgeladen zu werden. Klicken Sie hier zum Ansehen.";
}
// Word for word the text of m_AnyMissingPlansWillAvailable. The two stay separate operations, so a
// new wording has to be entered twice if both places are to read alike.
std::string Strings_de_de::m_AnyMissingPlansWillAvailable2() const
{
    return "Alle fehlenden Pläne werden verfügbar sein, wenn Sie wieder online gehen.";
}
std::string Strings_de_de::m_NoAddress() const { return "(Keine Adresse)"; }
// Tail for a name, with the blank in front and the full stop at the end. It completes
// m_TheseFilesWaitingUploadedPlease once the name of whoever gives the support stands between
// them.
std::string Strings_de_de::m_TechnicalSupport() const { return " technische Unterstützung."; }
// Opens a sentence about a count and ends in a blank for the number. The number goes in as text,
// and m_FilesWaitingUploadedClickHere carries on after it.
std::string Strings_de_de::m_There() const { return "Es gibt "; }
// The request stays open after "Sie ": a name comes next and then m_TechnicalSupport, which ends
// the sentence. The first sentence is complete in itself.
std::string Strings_de_de::m_TheseFilesWaitingUploadedPlease() const
{
    return "Diese Dateien warten darauf, hochgeladen zu werden. Bitte kontaktieren Sie ";
}
std::string Strings_de_de::m_Address2() const { return "Adresse"; }
std::string Strings_de_de::m_Created() const { return "Erstellt"; }
std::string Strings_de_de::m_Modified() const { return "Geändert"; }
std::string Strings_de_de::m_Next() const { return "nächste"; }
std::string Strings_de_de::m_Postcode() const { return "Postleitzahl"; }
std::string Strings_de_de::m_Prev() const { return "vorher"; }
std::string Strings_de_de::m_RetrievingPlans() const { return "Abrufen von Plänen..."; }
std::string Strings_de_de::m_RetrievingPlan() const { return "Abrufen Ihres Plans..."; }
std::string Strings_de_de::m_SearchPostcodeAddress() const { return "Suche nach Postleitzahl oder Adresse"; }
std::string Strings_de_de::m_Plans() const { return "Ihre Pläne"; }
// Two arrow signs set this apart from m_Back, which has one. They are raw "<" characters, and
// m_More2 mirrors them with ">>" at its end.
std::string Strings_de_de::m_Back2() const { return "<< Zurück"; }
std::string Strings_de_de::m_More2() const { return "Mehr >>"; }
std::string Strings_de_de::m_AccountType() const { return "Konto-Typ"; }
std::string Strings_de_de::m_AlreadyHaveAccountSignInstead() const
{
    return "Sie haben bereits ein Konto? Stattdessen anmelden";
}
std::string Strings_de_de::m_Country() const { return "Land"; }
std::string Strings_de_de::m_CreateNewAccount() const { return "Ein neues Konto erstellen"; }
std::string Strings_de_de::m_Email() const { return "E-Mail"; }
std::string Strings_de_de::m_Password() const { return "Passwort"; }
std::string Strings_de_de::m_SIGNUP() const { return "Anmelden"; }
std::string Strings_de_de::m_ThereAlreadyAccountEmailAddress() const
{
    return "Es gibt bereits ein Konto für diese E-Mail-Adresse.";
}
// Tells the user to follow the link in the mail first and to press OK after that, so the OK
// handler may expect the account to be confirmed but still has to ask. "OK" is the label that m_OK
// returns; the message and the label have to stay in step.
std::string Strings_de_de::m_WeHaveSentEmailValidate() const
{
    return "Wir haben Ihnen eine E-Mail geschickt, um Ihr Konto zu bestätigen.\r\n\r\nBitte klicken Sie auf den Verifizierungslink in der E-Mail,\r\nund klicken Sie dann auf OK.";
}
std::string Strings_de_de::m_AddSquareAreaGroup() const { return "Hinzufügen einer quadratischen Flächengruppe"; }
std::string Strings_de_de::m_SquareAreaGroup2() const { return "SquareAreaGroup"; }
std::string Strings_de_de::m_OpenPlan() const { return "Einen Plan eröffnen"; }
std::string Strings_de_de::m_StartNewPlan() const { return "Einen neuen Plan beginnen"; }
std::string Strings_de_de::m_QuickdrawPng() const { return "quickdraw_german.png"; }
std::string Strings_de_de::m_WallbywallPng() const { return "wallbywall_german.png"; }
std::string Strings_de_de::m_Circle() const { return "Kreis"; }
std::string Strings_de_de::m_DoubleTapFill() const { return "Doppeltippen zum Füllen"; }
std::string Strings_de_de::m_DragAlongWallCustomSize() const { return "Ziehen für eine benutzerdefinierte Größe"; }
std::string Strings_de_de::m_Ellipse() const { return "Ellipse"; }
std::string Strings_de_de::m_Rectangle() const { return "Rechteck"; }
std::string Strings_de_de::m_TapDragRoomAdd() const
{
    return "Tippen und ziehen Sie in einen Raum, um etwas hinzuzufügen";
}
std::string Strings_de_de::m_TapWallAddStandardSize() const
{
    return "Tippen Sie auf eine Wand, um sie in Standardgröße hinzuzufügen";
}
std::string Strings_de_de::m_TapRoomAdd() const { return "Tippen Sie in einen Raum, um Folgendes hinzuzufügen"; }
std::string Strings_de_de::m_TapFillWall() const { return "Tippen, um die Wand zu füllen"; }
std::string Strings_de_de::m_Triangle() const { return "Dreieck"; }
// Has 98 characters and no line break, unlike shorter hints such as m_DragAddNextWall, which bring
// their own. Wrapping is left to whatever draws it.
std::string Strings_de_de::m_DragArrowHeadsRightPlaces() const
{
    return "Ziehen Sie die Pfeilspitzen an die richtigen Stellen, um die im Raum angezeigten Maße einzustellen";
}
std::string Strings_de_de::m_DragNSetDirection() const { return "Ziehen Sie das N, um die Richtung festzulegen"; }
std::string Strings_de_de::m_CompassWillShowBesidePlan() const { return "Der Kompass wird neben dem Plan angezeigt"; }
std::string Strings_de_de::m_Finish() const { return "Fertig"; }
std::string Strings_de_de::m_TapRoomsWantCopy() const { return "Tippen Sie auf die Räume, die Sie kopieren möchten"; }
std::string Strings_de_de::m_AddRoom() const { return "Ein Zimmer hinzufügen"; }
std::string Strings_de_de::m_DeleteFloor() const { return "Diese Etage löschen"; }
std::string Strings_de_de::m_EnergyViewTapSizeOptions() const { return "Energieansicht - Größen / Erweiterung"; }
std::string Strings_de_de::m_ClickStartTypeSizes() const { return "Zum Starten anklicken oder Größen eingeben"; }
std::string Strings_de_de::m_ChooseStartPoint2() const { return "Wählen Sie einen Startpunkt"; }
std::string Strings_de_de::m_ClickHoldStartTypeSizes() const { return "Klicken und ziehen zum Starten"; }
std::string Strings_de_de::m_UndoLastCorner() const { return "Letzte Ecke rückgängig machen"; }
std::string Strings_de_de::m_ChooseWallWhichStartRoom() const { return "Wählen Sie eine Wand für den Anfang"; }
std::string Strings_de_de::m_Cupboard() const { return "Schrank"; }
std::string Strings_de_de::m_Wardrobe2() const { return "Garderobe"; }
std::string Strings_de_de::m_Door() const { return "Door"; }
std::string Strings_de_de::m_AirSourceHeatPump() const { return "Luft-Wärmepumpe"; }
std::string Strings_de_de::m_Boiler3() const { return "Kessel"; }
std::string Strings_de_de::m_Consumer() const { return "Sicherungskasten"; }
std::string Strings_de_de::m_Cylinder() const { return "Zylinder"; }
std::string Strings_de_de::m_Electric() const { return "Elektrisch"; }
std::string Strings_de_de::m_Flue() const { return "Schornstein"; }
std::string Strings_de_de::m_Gas() const { return "Gas"; }
std::string Strings_de_de::m_GroundSourceHeatPump() const { return "Erdwärmepumpe"; }
std::string Strings_de_de::m_Line2() const { return "Leitung"; }
std::string Strings_de_de::m_LoftHatch() const { return "Loft"; }
std::string Strings_de_de::m_Programmer() const { return "Programmiergerät"; }
std::string Strings_de_de::m_Stat() const { return "Thermostat"; }
std::string Strings_de_de::m_Stopcock() const { return "Absperrhahn"; }
std::string Strings_de_de::m_UFHM() const { return "UFHM"; }
std::string Strings_de_de::m_Blanket() const { return "Löschdecke"; }
std::string Strings_de_de::m_CODetector() const { return "Kohlenmonoxid-Detektor"; }
std::string Strings_de_de::m_Exit() const { return "Ausgang"; }
std::string Strings_de_de::m_Extinguisher() const { return "Feuerlöscher"; }
std::string Strings_de_de::m_Heat() const { return "Wärme"; }
std::string Strings_de_de::m_Smoke() const { return "Rauch"; }
std::string Strings_de_de::m_Fireplace2() const { return "Kamin"; }
std::string Strings_de_de::m_Arrow() const { return "Pfeil"; }
std::string Strings_de_de::m_Boiler4() const { return "Kessel"; }
std::string Strings_de_de::m_Cylinder2() const { return "Zylinder"; }
std::string Strings_de_de::m_WC() const { return "WC"; }
std::string Strings_de_de::m_TapRoomDragSize() const { return "In den Raum tippen und auf die Größe ziehen"; }
// Gives the reason first, that the length was worked out from other walls already measured, and
// asks after an empty line whether to unlock. With the break inside the first sentence it takes
// four lines, the empty one included.
std::string Strings_de_de::m_SizeWallHasBeenWorked() const
{
    return "Die Größe dieser Mauer wurde berechnet\r\nvon anderen nicht verschlossenen Wänden, die Sie gemessen haben.\r\n\r\nDie Wände entriegeln?";
}
// Builds a new vector of thirteen strings on each call, so a caller that names many floors does
// better to fetch the list once and keep it. The position in the list carries the meaning: entry
// level + 3, held within 0 and 12, picks the name.
std::vector<std::string> Strings_de_de::m_LowerFloor() const
{
    // Entry level 0 gives index 3, "Erdgeschoss"; level -1 gives index 2, "Untergeschoss"; level 8
    // gives index 11, "Achte Etage". Level 9 reaches the last entry, and level 12 would be 15 and
    // is held at 12, so it reads "Obergeschoss" too. At the other end level -5 would be -2 and is
    // held at 0, "Untere Etage". A name added or dropped before the ground floor would shift all
    // later ones and break the + 3.
    return {"Untere Etage", "Unterkellerung", "Untergeschoss", "Erdgeschoss",  "Erster Stock",
            "Zweite Etage", "Dritter Stock",  "Vierte Etage",  "Fünfte Etage", "Sechste Etage",
            "Siebte Etage", "Achte Etage",    "Obergeschoss"};
}

} // namespace Tarvex::editor
