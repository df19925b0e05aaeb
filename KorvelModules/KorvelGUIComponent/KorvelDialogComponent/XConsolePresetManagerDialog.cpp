/*
 * Turns clicks and typed names on a fixed set of rows into changes to a project's preset list, and
 * shows the outcome in the row. A control is matched to its row by address; the row's operation
 * checks the list, changes it, refreshes the row and the copy buttons, and marks the project
 * modified. Copying and showing details open a modal dialog and finish later in the result
 * callback, with copySource carrying the source row across. Activation has to come first, since
 * the operations find no preset list or project without it.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetManagerDialog.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleNewPresetDialog.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsolePresetDetailDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr int C_screenWidth = 650;
    // Has to hold the last row: row 199 starts at 35 + 25 * 199 = 5010 and its fields end at 5030,
    // which leaves 20 below. A change to the row count or pitch needs a new height here.
    constexpr int C_screenHeight = 5050;
    constexpr int C_firstRowY = 35;
    constexpr int C_rowPitch = 25;

    void xwarn (int message)    { XMessageBox::XshowWarningMessage (XLiteral::XgetString (message)); }
}

//==============================================================================
XConsolePresetManagerScreen::XConsolePresetManagerScreen()
{
    const Font large (XLookAndFeel::C_fontSizeLarge);
    for (auto* header : { &nameHeader, &muteHeader })
    {
        header->setFont (large);
        header->setJustificationType (Justification::centred);
        header->setColour (Label::textColourId, Colours::darkgrey);
        addAndMakeVisible (header);
    }
    nameHeader.setText (XLabelText::XgetLabel (304), dontSendNotification);
    muteHeader.setText (XLabelText::XgetLabel (305), dontSendNotification);

    // The same three button texts on every row: looked up once.
    const String detailsText = XLabelText::XgetLabel (552);
    const String deleteText = XLabelText::XgetLabel (89);
    const String copyText = XLabelText::XgetLabel (306);
    for (int r = 0; r < C_rowCount; ++r)
    {
        auto& row = rows[(size_t) r];
        row.number.setText ("Preset " + String (r + 1) + " :", dontSendNotification);
        row.number.setFont (large);
        row.number.setJustificationType (Justification::centredRight);
        row.number.setColour (Label::textColourId, Colours::darkgrey);
        row.name.setFont (large);
        row.name.addListener (this);
        // Rows start out disabled, since no preset list is known until XactivateScreen.
        row.name.setEnabled (false);
        row.mute.addListener (this);
        row.mute.setEnabled (false);
        row.details.setButtonText (detailsText);
        row.remove.setButtonText (deleteText);
        row.copy.setButtonText (copyText);
        row.remove.setColour (TextButton::buttonColourId, Colours::pink);
        // Placed before it joins the screen, so that placing it repaints nothing; the resize
        // below then finds every row where it belongs.
        xlayOutRow (r);
        for (auto* button : { &row.details, &row.copy, &row.remove })
        {
            button->addListener (this);
            button->setEnabled (false);
            // Added without being made visible: the three buttons stay hidden until xshowActive
            // first shows the row with a preset.
            addChildComponent (button);
        }
        addAndMakeVisible (row.number);
        addAndMakeVisible (row.name);
        addAndMakeVisible (row.mute);
    }
    setSize (C_screenWidth, C_screenHeight);
}

XConsolePresetManagerScreen::~XConsolePresetManagerScreen()
{
    // A copy or detail dialog may still be waiting for its answer; the program-wide listener list
    // must not keep a pointer to this screen.
    XModalDialog::XremoveDialogResultListener (this);
}

void XConsolePresetManagerScreen::XactivateScreen (XProjectContainer* projectToUse, XProjectPresetContainer* presets)
{
    project = projectToUse;
    presetList = presets;
    if (presetList == nullptr)
        return;

    // One snapshot serves both the rows and the copy rule, so the two cannot disagree.
    const auto table = xpresetTable();
    for (int r = 0; r < C_rowCount; ++r)
    {
        if (auto* preset = table[(size_t) r])
            xshowActive (r, *preset);
        else
            xshowEmpty (r, true);
    }
    xapplyCopyRule (table);
}

void XConsolePresetManagerScreen::XdeActivateScreen()
{
    project = nullptr;
    presetList = nullptr;
    for (auto& row : rows)
    {
        row.number.setColour (Label::textColourId, Colours::darkgrey);
        // Disabled first: the field then has no caret to follow the emptied text.
        row.name.setEnabled (false);
        row.name.setText ({}, dontSendNotification);
        row.mute.setEnabled (false);
    }
}

XProjectPreset* XConsolePresetManagerScreen::xpresetOf (int r) const
{
    // No list, a row out of range and an empty slot all answer null, so callers need one test for
    // the three. The list is asked afresh on each call; no preset pointer is kept between
    // operations that could outlive its preset.
    if (presetList == nullptr || r < 0 || r >= C_rowCount)
        return nullptr;
    return presetList->XgetProjectPreset ((uint16) r);
}

void XConsolePresetManagerScreen::xshowActive (int r, XProjectPreset& preset)
{
    auto& row = rows[(size_t) r];
    row.number.setColour (Label::textColourId, Colours::black);
    // Without a change notice: text changes do nothing here, and 200 posted notices would only
    // cost the set-up its time. The text goes in before the field is enabled, so that its caret
    // is placed once, over the finished text.
    row.name.setText (preset.XgetPresetName(), dontSendNotification);
    row.name.setEnabled (true);
    // With a notice, this would come back through buttonClicked to xsetPresetMuteAction and mark
    // the project modified merely for showing it.
    row.mute.setToggleState (preset.XgetPresetMuteAction(), dontSendNotification);
    row.mute.setEnabled (true);
    // "Copy to" is left to the copy rule, which every caller applies next.
    row.details.setEnabled (true);
    row.remove.setEnabled (true);
    for (auto* button : { &row.details, &row.copy, &row.remove })
        button->setVisible (true);
}

void XConsolePresetManagerScreen::xshowEmpty (int r, bool hideButtons)
{
    auto& row = rows[(size_t) r];
    row.number.setColour (Label::textColourId, Colours::darkgrey);
    row.name.setEnabled (false);
    row.name.setText ({}, dontSendNotification);
    row.mute.setToggleState (false, dontSendNotification);
    row.mute.setEnabled (false);
    for (auto* button : { &row.details, &row.copy, &row.remove })
    {
        // Disabling is enough to block the row. Activation also hides the buttons of empty slots,
        // while a deletion passes false and leaves them in place, greyed.
        button->setEnabled (false);
        if (hideButtons)
            button->setVisible (false);
    }
}

XConsolePresetManagerScreen::XPresetTable XConsolePresetManagerScreen::xpresetTable() const
{
    // One walk over the list rather than a search per row.
    XPresetTable table {};
    if (presetList == nullptr)
        return table;
    int index = 0;
    // The loop relies on XgetNextObject to move index on and to answer null at the end. Children
    // that are not presets are skipped, as are IDs from 200 up, which have no row. If two presets
    // share an ID, the first one found keeps the row.
    while (auto* child = presetList->XgetNextObject (index))
        if (auto* preset = dynamic_cast<XProjectPreset*> (child))
            if (const int id = preset->XgetPresetID(); id < C_rowCount && table[(size_t) id] == nullptr)
                table[(size_t) id] = preset;
    return table;
}

void XConsolePresetManagerScreen::xcheckCopyStatus()
{
    // Reads the list again, so call it after the list has changed, not before.
    xapplyCopyRule (xpresetTable());
}

void XConsolePresetManagerScreen::xapplyCopyRule (const XPresetTable& table)
{
    // One change can affect the whole column, which is why every row is set again: with 200
    // presets no row can copy, and deleting one enables the other 199.
    const bool anyFree = std::find (table.begin(), table.end(), nullptr) != table.end();
    for (int r = 0; r < C_rowCount; ++r)
        rows[(size_t) r].copy.setEnabled (anyFree && table[(size_t) r] != nullptr);
}

void XConsolePresetManagerScreen::xmarkProjectModified()
{
    if (project != nullptr)
        project->XsetModifiedState (true);
}

String XConsolePresetManagerScreen::xnumberedName (int r) const
{
    auto* preset = xpresetOf (r);
    // Row 2 holding "Hall" gives "(3) - Hall"; an empty slot gives "(3) - " with nothing after it.
    return "(" + String (r + 1) + ") - " + (preset != nullptr ? preset->XgetPresetName() : String());
}

//==============================================================================
bool XConsolePresetManagerScreen::xsetPresetName (int r, const String& name)
{
    if (presetList == nullptr || r < 0 || r >= C_rowCount)
    {
        xwarn (86);
        return false;
    }
    if (name.isEmpty())
    {
        xwarn (87);
        return false;
    }
    // Names are unique across the slots, compared exactly and with case, so "Hall" and "hall" can
    // coexist. Leaving out row r itself lets a preset keep its own name, as happens when Return
    // commits a name and leaving the field commits it again.
    for (int i = 0; i < C_rowCount; ++i)
        if (auto* other = xpresetOf (i); i != r && other != nullptr && other->XgetPresetName() == name)
        {
            xwarn (88);
            return false;
        }

    if (xpresetOf (r) == nullptr)
    {
        // An empty slot gets a new preset under this ID. The list is then asked for it, because
        // xshowActive needs the preset object and the row may turn active only if the list really
        // has it.
        presetList->XaddProjectPresetData ((uint16) r, name, true);
        if (auto* made = xpresetOf (r))
            xshowActive (r, *made);
    }
    else if (! presetList->XmodifyProjectPresetName ((uint16) r, name))
    {
        xwarn (86);
        return false;
    }

    // A new preset may have taken the last free slot, which disables copying on all rows, and
    // xshowActive left this row's own copy button unset.
    xcheckCopyStatus();
    xmarkProjectModified();
    return true;
}

bool XConsolePresetManagerScreen::xsetPresetMuteAction (int r, bool on)
{
    if (xpresetOf (r) == nullptr)
    {
        xwarn (86);
        return false;
    }
    // Through the list, so that its listeners hear of the new flag as they do of every edit.
    presetList->XsetProjectPresetMuteOnAction ((uint16) r, on);
    // After a click the toggle already shows this state; a direct caller needs it set. Sent
    // without a notice, which would lead back into this method.
    rows[(size_t) r].mute.setToggleState (on, dontSendNotification);
    xcheckCopyStatus();
    xmarkProjectModified();
    return true;
}

bool XConsolePresetManagerScreen::xdeletePreset (int r)
{
    if (xpresetOf (r) == nullptr)
    {
        xwarn (86);
        return false;
    }
    // Answering no counts as success: true here means that nothing failed, not that the preset is
    // gone.
    if (! XMessageBox::XshowYesNoMessage (XLiteral::XgetString (91) + xnumberedName (r)))
        return true;

    // The preset goes first, and its values are touched only once the list has let it go, so a
    // refused removal leaves both intact. Without a project the values count as not removed: the
    // row is greyed, yet warning 92 appears and the result is false.
    const bool removed = presetList->XremoveProjectPresetData ((uint16) r);
    const bool valuesRemoved = removed && project != nullptr && project->XremovePresetValues ((uint16) r);

    // The row shows what the list holds now: a preset that is gone is greyed out even when its
    // values could not all be removed, so that its buttons never act on a preset that is gone.
    if (xpresetOf (r) == nullptr)
    {
        xshowEmpty (r, false);
        xcheckCopyStatus();
        xmarkProjectModified();
    }

    if (! valuesRemoved)
    {
        xwarn (92);
        return false;
    }
    return true;
}

// Opens the new-preset dialog and returns; the values are copied later, in xcopyFinished. The
// result true therefore says nothing about the copy itself, and an empty slot also answers true
// without opening a dialog.
bool XConsolePresetManagerScreen::xcopyPreset (int r)
{
    if (xpresetOf (r) == nullptr)
        return true;

    // Source and listener are both set before the dialog is displayed, because the answer is
    // handled from these two alone.
    copySource = r;
    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsoleNewPresetDialog::XgetInstance();
    // The dialog gets the preset list because it makes the target preset itself; its result is the
    // new preset's ID. The slot count is passed as the limit.
    dialog->XsetupDialog (presetList, (unsigned int) C_rowCount, XLabelText::XgetLabel (310) + xnumberedName (r));
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (308), true, true, C_copyDialogID);
    return true;
}

bool XConsolePresetManagerScreen::xshowPresetDetail (int r)
{
    // The values are read from the project, so without one there is nothing to show, and this is
    // not treated as a failure.
    if (project == nullptr)
        return true;

    XModalDialog::XaddDialogResultListener (this);
    auto* dialog = XConsolePresetDetailDialog::XgetInstance();
    dialog->XsetupDialog (project, (uint16) r);
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (553), true, true, C_detailDialogID);
    return true;
}

void XConsolePresetManagerScreen::XmodalDialogResultCallback (int dialogID, int result)
{
    // The list of result listeners is the whole program's: another owner's dialog is not ours.
    if (dialogID != C_copyDialogID && dialogID != C_detailDialogID)
        return;

    // Balances the registration made when the dialog was opened; the next copy or detail dialog
    // registers again.
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID == C_copyDialogID)
    {
        XConsoleNewPresetDialog::XgetInstance()->XdeactivateDialog();
        xcopyFinished (result);
    }
    else
    {
        XConsolePresetDetailDialog::XgetInstance()->XdeactivateDialog();
        copySource = C_noCopySource;
    }
}

void XConsolePresetManagerScreen::xcopyFinished (int result)
{
    // A cancelled or closed new-preset dialog answers -1, read here as 65535: never a slot.
    const auto target = (int) (uint16) result;
    // The result must be a slot of this screen and differ from the source, since a preset cannot
    // be copied onto itself. With a cancel, 65535 fails the first test and ends in warning 93, as
    // an unusable target does.
    if (target < C_rowCount && copySource != C_noCopySource && presetList != nullptr && target != copySource)
    {
        if (auto* preset = xpresetOf (target))
        {
            if (project == nullptr || ! project->XcopyPresetValues ((uint16) copySource, (uint16) target))
            {
                xwarn (93);
                return;
            }
            // The target was an empty, greyed row until the dialog made its preset, so the row is
            // activated here and the copy rule follows, as this may have been the last free slot.
            xshowActive (target, *preset);
            xcheckCopyStatus();
            xmarkProjectModified();
            // A notice after the fact: the copy is done and stays. ID 69, shown as 70, passes
            // silently; ID 70, shown as 71, brings the message.
            if (target >= C_firstPresetBeyondSmallDevices)
                xwarn (262);
        }
    }
    else
    {
        xwarn (93);
    }
    copySource = C_noCopySource;
}

//==============================================================================
void XConsolePresetManagerScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (Colours::red);
    // The frame runs from y 32 to 234 and encloses the first eight rows: row 7 ends at 230 and row
    // 8 starts at 235. It is drawn with fixed numbers, so a new first row position or pitch has to
    // be matched here.
    g.drawRect (10, 32, getWidth() - 20, 202, 1);
}

void XConsolePresetManagerScreen::resized()
{
    nameHeader.setBounds (125, 10, 300, 20);
    muteHeader.setBounds (430, 10, 80, 20);
    for (int r = 0; r < C_rowCount; ++r)
        xlayOutRow (r);
}

void XConsolePresetManagerScreen::xlayOutRow (int r)
{
    auto& row = rows[(size_t) r];
    // Row 3 lies at 35 + 25 * 3 = 110. The pitch leaves 5 pixels between the 20-pixel fields.
    const int y = C_firstRowY + C_rowPitch * r;
    row.number.setBounds (50, y, 70, 20);
    row.name.setBounds (125, y, 300, 20);
    row.mute.setBounds (460, y, 30, 20);
    row.details.setBounds (495, y, 40, 17);
    row.copy.setBounds (538, y, 40, 17);
    row.remove.setBounds (581, y, 40, 17);
}

void XConsolePresetManagerScreen::buttonClicked (Button* button)
{
    // Compares addresses, so the rows must stay where they are in memory; the fixed array sees to
    // that. The search stops at the row that owns the button.
    for (int r = 0; r < C_rowCount; ++r)
    {
        auto& row = rows[(size_t) r];
        // The toggle has already switched when the click arrives, so its state is the new flag,
        // not the old one.
        if (button == &row.mute)
            xsetPresetMuteAction (r, row.mute.getToggleState());
        else if (button == &row.remove)
            xdeletePreset (r);
        else if (button == &row.copy)
            xcopyPreset (r);
        else if (button == &row.details)
            xshowPresetDetail (r);
        else
            continue;
        return;
    }
}

// Shared by Return and loss of focus, so one edit can commit twice. The text is passed on as
// typed, with no trimming, and xsetPresetName judges it.
void XConsolePresetManagerScreen::xcommitName (TextEditor& editor)
{
    for (int r = 0; r < C_rowCount; ++r)
        if (&editor == &rows[(size_t) r].name)
        {
            xsetPresetName (r, editor.getText());
            return;
        }
}

void XConsolePresetManagerScreen::textEditorReturnKeyPressed (TextEditor& editor)    { xcommitName (editor); }
void XConsolePresetManagerScreen::textEditorFocusLost (TextEditor& editor)           { xcommitName (editor); }

//==============================================================================
XConsolePresetManagerDialog::XConsolePresetManagerDialog()
{
    C_managerScreen = new XConsolePresetManagerScreen();
    C_managerScroll = new XScrollWindow();
    // With false the scroll window does not own the screen; the destructor below deletes both.
    C_managerScroll->setViewedComponent (C_managerScreen, false);
    addAndMakeVisible (C_managerScroll);

    doneButton.setButtonText (XLabelText::XgetLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    // Last, since it calls resized(), which needs the scroll window and the button in place.
    setSize (670, 400);
}

XConsolePresetManagerDialog::~XConsolePresetManagerDialog()
{
    // Scroll window before screen, so that it does not outlive what it views; each static pointer
    // is null before its object is deleted.
    delete std::exchange (C_managerScroll, nullptr);
    delete std::exchange (C_managerScreen, nullptr);
}

void XConsolePresetManagerDialog::XsetupDialog (XProjectContainer* projectToUse, XProjectPresetContainer* presets)
{
    project = projectToUse;
    presetList = presets;
    // The screen is activated only with a list, so it must already be in the deactivated state if
    // none is given.
    if (presets != nullptr)
        C_managerScreen->XactivateScreen (projectToUse, presets);
}

void XConsolePresetManagerDialog::XdeactivateDialog()
{
    // Clears the screen's own copies of the two pointers as well, so a closed dialog keeps no hold
    // on a project that may go away.
    C_managerScreen->XdeActivateScreen();
    project = nullptr;
    presetList = nullptr;
}

void XConsolePresetManagerDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsolePresetManagerDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // At 670 by 400 the view is 666 by 346, wide enough for the 650-pixel screen and tall enough
    // for about twelve rows. The screen keeps its fixed size, so a resize changes just how much of
    // it shows.
    C_managerScroll->setBounds (0, 0, w - 4, h - 54);
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);
}

void XConsolePresetManagerDialog::buttonClicked (Button* button)
{
    if (button == &doneButton)
        XcloseDialog (C_doneResult);
}
