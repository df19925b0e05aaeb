/*
 * Shows one Dante unit's name, identity texts and soft reset in three stacked sections, and sends
 * renames, identify requests and resets to it. XactivateScreen attaches the device, decides what
 * is allowed and computes the section tops, which resized and paint then use to place the controls
 * and draw the texts. The identity values are read from the device at each paint, so the update
 * callbacks only repaint. A rename is a small state machine around `editing`: xstartNameEditing
 * opens it, and xapplyNameChange or xcancelNameChange closes it. The detail listener must leave
 * the old device before the base class is given another one.
 */
#include "KorvelGUIComponent/KorvelDialogComponent/XDanteDeviceSetupGeneralScreen.h"

#include "KorvelDataModel/KorvelDevice/XDanteConnectionDetailDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDeviceSetupScreen.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    // Label numbers are looked up through XLabelText and the XLiteralID numbers below through
    // XLiteral, so an ID from one group cannot be used with the other's helper.
    constexpr int C_danteGeneralLabelModify = 220, C_danteGeneralLabelApply = 225, C_danteGeneralLabelCancel = 80;
    constexpr int C_danteGeneralLabelIdentify = 628, C_danteGeneralLabelSoftReset = 342;
    constexpr int C_danteGeneralLabelName = 199, C_danteGeneralLabelFixedName = 345;
    // Section titles, top to bottom.
    constexpr int C_danteGeneralTitles[XDanteDeviceSetupGeneralScreen::sectionCount] = { 131, 196, 198 };
    // Identity captions, top to bottom; the last one stands beside the Identify button.
    constexpr int C_danteGeneralIdentityCaptions[] = { 24, 343, 344, 353, 191, 192, 629 };

    constexpr XLiteralID C_danteGeneralProceed = 36, C_danteGeneralBlankName = 51;
    constexpr XLiteralID C_danteGeneralRenameQuestion = 99, C_danteGeneralRenameTo = 100, C_danteGeneralSameName = 101;
    constexpr XLiteralID C_danteGeneralInvalidName = 102, C_danteGeneralResetQuestion = 104, C_danteGeneralResetSent = 105;
    constexpr XLiteralID C_danteGeneralResetWholeDevice = 109, C_danteGeneralResetUnsupported = 110;
    constexpr XLiteralID C_danteGeneralIdentifySent = 222, C_danteGeneralIdentifyNote = 223;
    constexpr XLiteralID C_danteGeneralNotSupported = 327;

    constexpr int C_danteGeneralSmallButtonWidth = 50, C_danteGeneralIdentifyWidth = 200, C_danteGeneralResetWidth = 150;
    constexpr int C_danteGeneralTitleWidth = 400, C_danteGeneralTitleHeight = 15;
    constexpr int C_danteGeneralFixedNameWidth = 100, C_danteGeneralNoteOffset = 195, C_danteGeneralNoteHeight = 40;
    constexpr int C_danteGeneralResetTextHeight = 25;

    String danteGeneralLabel (int id)            { return XLabelText::XgetLabel (id); }
    String danteGeneralMessage (XLiteralID id)   { return XLiteral::XgetString (id); }
    String danteGeneralQuoted (const String& text) { return "\"" + text + "\""; }
}

// Children are added hidden because what may be shown depends on the device; XactivateScreen makes
// them visible. The name box starts in its resting state, disabled and in the disabled colour, as
// xendNameEditing leaves it.
XDanteDeviceSetupGeneralScreen::XDanteDeviceSetupGeneralScreen()
{
    nameEditor.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.setEnabled (false);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    addChildComponent (nameEditor);

    const std::pair<TextButton*, int> buttons[] = { { &modifyButton, C_danteGeneralLabelModify },
                                                    { &cancelButton, C_danteGeneralLabelCancel },
                                                    { &identifyButton, C_danteGeneralLabelIdentify },
                                                    { &softResetButton, C_danteGeneralLabelSoftReset } };
    for (const auto& [button, caption] : buttons)
    {
        button->setButtonText (danteGeneralLabel (caption));
        button->addListener (this);
        addChildComponent (*button);
    }
    // Identify is the one control shown even with no device attached, which is why buttonClicked
    // has to test for null.
    identifyButton.setVisible (true);
}

XDanteDeviceSetupGeneralScreen::~XDanteDeviceSetupGeneralScreen()
{
    // The detail listener entry goes first; the base then leaves the device's other lists.
    if (device != nullptr)
        device->XremoveDanteDetailListener (this);
    // The box holds this listener only during a rename; JUCE ignores the removal of a listener
    // that is not registered.
    nameEditor.removeListener (this);
    for (auto* button : { &modifyButton, &cancelButton, &identifyButton, &softResetButton })
        button->removeListener (this);
}

// Also serves to re-activate the page for the same device: the listener is removed first and added
// again at the end, so it is never registered twice. The removal must come before the base call,
// after which `device` is the new one. A null device hides all three sections.
void XDanteDeviceSetupGeneralScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool standAlone)
{
    if (device != nullptr)
        device->XremoveDanteDetailListener (this);
    XDanteDeviceSetupScreen::XactivateScreen (newDevice, standAlone);

    const bool attached = device != nullptr;
    for (auto& shown : sectionShown)
        shown = attached;
    // The && chain reads the capability only when a device is attached. Both permissions also need
    // standAlone, so a page activated without it shows the unit but offers neither rename nor
    // reset.
    softResetAllowed = standAlone && attached && (device->XgetDanteDeviceCapability() & C_softResetCapability) != 0;
    nameChangeAllowed = standAlone && attached;

    // A rename left open (the dialog closed, or the tab left, during it) ends here.
    xendNameEditing();

    // Every section gets a top, but `y` advances only past a shown one. With a device the tops are
    // C_firstSectionTop, then that plus C_nameAdvance, then also plus C_identityAdvance; without
    // one all three equal C_firstSectionTop, which is also the page's height.
    int y = C_firstSectionTop;
    sectionTop[nameSection] = y;
    if (sectionShown[nameSection])
    {
        // The false argument sets the text without a change notification.
        nameEditor.setText (device->XgetDanteDeviceName(), false);
        nameEditor.setVisible (true);
        modifyButton.setVisible (nameChangeAllowed);
        y += C_nameAdvance;
    }
    else
    {
        nameEditor.setVisible (false);
        modifyButton.setVisible (false);
    }
    cancelButton.setVisible (false);

    sectionTop[identitySection] = y;
    if (sectionShown[identitySection])
        y += C_identityAdvance;
    identifyButton.setVisible (true);

    sectionTop[resetSection] = y;
    if (sectionShown[resetSection])
        y += C_resetAdvance;
    softResetButton.setVisible (softResetAllowed);

    setBounds (0, 0, getWidth(), y);
    // JUCE calls resized from setBounds only when the size changes. A second device with the same
    // sections gives the same height, so the controls are placed explicitly.
    resized();
    repaint();

    if (attached)
        device->XaddDanteDetailListener (this);
}

// The device is not called when XisDeviceGoing() holds. The sectionShown flags keep their values
// until the next activation, so paint tests `device` as well before reading from it.
void XDanteDeviceSetupGeneralScreen::XdeActivateScreen()
{
    if (device != nullptr && ! XisDeviceGoing())
        device->XremoveDanteDetailListener (this);
    XDanteDeviceSetupScreen::XdeActivateScreen();
}

// The name box is left alone here and in the detail handler, so an update from the unit does not
// overwrite a name being typed.
void XDanteDeviceSetupGeneralScreen::changeListenerCallback (ChangeBroadcaster*)
{
    repaint();
}

void XDanteDeviceSetupGeneralScreen::XdanteDeviceDetailUpdatedHandler()
{
    repaint();
}

void XDanteDeviceSetupGeneralScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    const int w = getWidth();
    // Indexed by section like sectionTop and the titles, so the three must keep the same order.
    const int heights[sectionCount] = { C_nameBoxHeight, C_identityBoxHeight, C_resetBoxHeight };

    for (int section = 0; section < sectionCount; ++section)
        if (sectionShown[section])
            XConsoleDialogLayout::XpaintGroup (g, w, sectionTop[section], heights[section],
                                               danteGeneralLabel (C_danteGeneralTitles[section]), C_danteGeneralTitleWidth);

    using Grid = XDeviceSetupScreen;
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    if (sectionShown[nameSection])
    {
        const int y = sectionTop[nameSection] + C_rowOffset;
        g.drawText (danteGeneralLabel (C_danteGeneralLabelName), Grid::C_captionX, y, Grid::C_captionWidth, Grid::C_rowHeight,
                    Justification::centredLeft, true);
        // The red text starts at the x position of the Modify button. They cannot overlap, since
        // the button is visible only when nameChangeAllowed is true. The colour is put back
        // because the identity captions are drawn next.
        if (! nameChangeAllowed)
        {
            g.setColour (Colours::red);
            g.drawText (danteGeneralLabel (C_danteGeneralLabelFixedName), w - 170, y, C_danteGeneralFixedNameWidth,
                        Grid::C_rowHeight, Justification::centredLeft, true);
            g.setColour (XGUIConstant::C_dialogScreenTextColour);
        }
    }

    if (sectionShown[identitySection])
    {
        int y = sectionTop[identitySection] + C_rowOffset;
        // Caption n stands at the section top plus C_rowOffset plus n times C_rowPitch. The values
        // further down use the same rows, so both lists must stay in step: six values face the
        // first six captions, and the seventh has the Identify button instead.
        for (const int caption : C_danteGeneralIdentityCaptions)
        {
            g.drawText (danteGeneralLabel (caption), Grid::C_captionX, y, Grid::C_captionWidth, Grid::C_rowHeight,
                        Justification::centredLeft, true);
            y += C_rowPitch;
        }
    }

    if (sectionShown[resetSection] && device != nullptr && ! softResetAllowed)
    {
        // The capability bit selects the explanation: if set, the unit can reset but this page was
        // not activated as stand-alone, and text 109 is drawn; if clear, text 110. It takes the
        // row of the reset button, which is hidden in this case.
        const bool wholeDevice = (device->XgetDanteDeviceCapability() & C_softResetCapability) != 0;
        g.drawText (danteGeneralMessage (wholeDevice ? C_danteGeneralResetWholeDevice : C_danteGeneralResetUnsupported),
                    C_groupX, sectionTop[resetSection] + C_rowOffset, w - 2 * C_groupX, C_danteGeneralResetTextHeight,
                    Justification::centred, true);
    }

    if (sectionShown[identitySection] && device != nullptr)
    {
        const int top = sectionTop[identitySection];
        const String values[] = { device->XgetDanteDeviceVendor(), device->XgetDanteDeviceProductType(),
                                  device->XgetDanteDeviceProductVersion(), device->XgetDanteDeviceModelName(),
                                  device->XgetDanteDeviceSWVersion(), device->XgetDanteDeviceFWVersion() };
        int y = top + C_rowOffset;
        for (const auto& value : values)
        {
            g.drawText (value, Grid::C_fieldX, y, w - Grid::C_fieldMargin, Grid::C_rowHeight, Justification::centredLeft, true);
            y += C_rowPitch;
        }
        g.drawFittedText (danteGeneralMessage (C_danteGeneralIdentifyNote), Grid::C_fieldX, top + C_danteGeneralNoteOffset,
                          w - Grid::C_fieldMargin, C_danteGeneralNoteHeight, Justification::centredLeft, 2);
    }
}

// Relies on the tops computed by XactivateScreen. At the dialog's initial width of 600 the page is
// 576 wide: the name box gets 206, Modify starts at 406 and Cancel at 456, directly beside it. The
// dialog's narrowest page, 480, still leaves the box 110.
void XDanteDeviceSetupGeneralScreen::resized()
{
    using Grid = XDeviceSetupScreen;
    const int w = getWidth();

    if (sectionShown[nameSection])
    {
        const int y = sectionTop[nameSection] + C_rowOffset;
        nameEditor.setBounds (Grid::C_fieldX, y, w - 370, Grid::C_rowHeight);
        modifyButton.setBounds (w - 170, y, C_danteGeneralSmallButtonWidth, Grid::C_buttonHeight);
        cancelButton.setBounds (w - 120, y, C_danteGeneralSmallButtonWidth, Grid::C_buttonHeight);
    }
    if (sectionShown[identitySection])
        identifyButton.setBounds (Grid::C_fieldX, sectionTop[identitySection] + 170, C_danteGeneralIdentifyWidth,
                                  Grid::C_buttonHeight);
    if (sectionShown[resetSection])
        softResetButton.setBounds ((w - C_danteGeneralResetWidth) / 2, sectionTop[resetSection] + C_rowOffset,
                                   C_danteGeneralResetWidth, Grid::C_buttonHeight);
}

void XDanteDeviceSetupGeneralScreen::buttonClicked (Button* button)
{
    if (device == nullptr)
        return;

    if (button == &modifyButton)
    {
        // One button is both Modify and Apply, and `editing` tells which. xapplyNameChange leaves
        // the controls half restored when it returns false, so that result must be followed by
        // xcancelNameChange.
        if (! editing)
            xstartNameEditing();
        else if (! xapplyNameChange())
            xcancelNameChange();
    }
    else if (button == &cancelButton)
        xcancelNameChange();
    else if (button == &softResetButton)
        xsoftReset();
    else if (button == &identifyButton)
        xidentify();
}

// Return acts like Apply. This and Escape arrive only during a rename, because the box has this
// listener only then.
void XDanteDeviceSetupGeneralScreen::textEditorReturnKeyPressed (TextEditor&)
{
    if (! xapplyNameChange())
        xcancelNameChange();
}

void XDanteDeviceSetupGeneralScreen::textEditorEscapeKeyPressed (TextEditor&)
{
    xcancelNameChange();
}

//==============================================================================
void XDanteDeviceSetupGeneralScreen::xidentify()
{
    // The unit's answer decides what the user reads: a refused request was not sent.
    if (device->XsendDeviceIdentify())
        XMessageBox::XshowInfoMessage (danteGeneralMessage (C_danteGeneralIdentifySent));
    else
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralNotSupported));
}

void XDanteDeviceSetupGeneralScreen::xsoftReset()
{
    const String question = danteGeneralMessage (C_danteGeneralResetQuestion) + danteGeneralQuoted (device->XgetDanteDeviceName());
    bool confirmed = false;
    // The answer comes back through `confirmed`, while the return value tells whether the device
    // may still be used after the question. If it may not, the && below skips the device call and
    // a confirmed reset ends with the same message as a refused one.
    const bool stillAttached = xaskAboutDevice ([&] { return confirmed = XMessageBox::XshowYesNoMessage (question); });
    if (! confirmed)
        return;

    if (stillAttached && device->XsendDeviceSoftReset())
        XMessageBox::XshowInfoMessage (danteGeneralMessage (C_danteGeneralResetSent));
    else
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralNotSupported));
}

void XDanteDeviceSetupGeneralScreen::xstartNameEditing()
{
    editing = true;
    modifyButton.setButtonText (danteGeneralLabel (C_danteGeneralLabelApply));
    nameEditor.setEnabled (true);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldEnabledColour);
    nameEditor.addListener (this);
    cancelButton.setVisible (true);
    // Comes after setEnabled, since a disabled box would not take the focus.
    nameEditor.grabKeyboardFocus();
}

// Restores the resting state but leaves the text to the caller. It may run with no rename open, as
// it does on every activation.
void XDanteDeviceSetupGeneralScreen::xendNameEditing()
{
    editing = false;
    nameEditor.removeListener (this);
    nameEditor.setEnabled (false);
    nameEditor.setColour (TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
    modifyButton.setButtonText (danteGeneralLabel (C_danteGeneralLabelModify));
    cancelButton.setVisible (false);
}

void XDanteDeviceSetupGeneralScreen::xcancelNameChange()
{
    xendNameEditing();
    nameEditor.setText (device != nullptr ? device->XgetDanteDeviceName() : String(), false);
}

// Returns true only when the unit accepted the name and the controls are restored. On false the
// caller must call xcancelNameChange, which disables the box and puts the unit's name back.
bool XDanteDeviceSetupGeneralScreen::xapplyNameChange()
{
    editing = false;
    // Done before any message box opens, so a key reaching the name box meanwhile cannot start a
    // second apply or cancel.
    nameEditor.removeListener (this);
    if (device == nullptr)
        return false;

    const String current = device->XgetDanteDeviceName();
    const String wanted = nameEditor.getText();

    // The comparison is case-sensitive, so "Stage" to "stage" counts as a change. It precedes the
    // empty test: an empty entry for a unit whose name is empty gets the same-name message.
    if (wanted == current)
    {
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralSameName));
        return false;
    }
    // The character check alone lets an empty name through; a unit without a name is of no use.
    if (wanted.isEmpty())
    {
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralBlankName));
        return false;
    }
    String invalid;
    if (! XUtility::XvalidateDanteDeviceName (wanted, invalid))
    {
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralInvalidName) + invalid);
        return false;
    }

    const String question = danteGeneralMessage (C_danteGeneralRenameQuestion) + danteGeneralQuoted (current)
                            + danteGeneralMessage (C_danteGeneralRenameTo) + danteGeneralQuoted (wanted)
                            + danteGeneralMessage (C_danteGeneralProceed);
    bool confirmed = false;
    const bool stillAttached = xaskAboutDevice ([&] { return confirmed = XMessageBox::XshowYesNoMessage (question); });
    if (! confirmed)
        return false;

    // A lost device short-circuits the ||, so it is never called; loss and refusal share one
    // message.
    if (! stillAttached || ! device->XconfigSetDeviceName (wanted))
    {
        XMessageBox::XshowWarningMessage (danteGeneralMessage (C_danteGeneralNotSupported));
        return false;
    }

    xendNameEditing();
    // Shows the name that was requested, not one read back from the unit.
    nameEditor.setText (wanted, false);
    return true;
}
