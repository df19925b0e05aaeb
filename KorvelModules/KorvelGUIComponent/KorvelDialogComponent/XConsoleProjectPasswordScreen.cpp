#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleProjectPasswordScreen.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDialogLayout.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

namespace
{
    constexpr int C_passwordLabelClear = 222, C_passwordLabelChange = 223, C_passwordLabelAdd = 224, C_passwordLabelGroup = 217;
    constexpr int C_passwordMessageVerifyError = 46, C_passwordMessageInvalid = 47, C_passwordMessageClearQuestion = 48, C_passwordMessageNoPassword = 128,
                  C_passwordMessageHasPassword = 129, C_passwordMessageEnter = 130, C_passwordMessageEnterNew = 131, C_passwordMessageReEnter = 132,
                  C_passwordMessageSet = 133, C_passwordMessageCleared = 134;

    // A masked entry titled "Change Password", starting empty; false for Cancel.
    bool xaskPassword (int message, String& entry)
    {
        entry.clear();
        return XMessageBox::XgetUserStringInput (XLabelText::XgetLabel (C_passwordLabelChange), XLiteral::XgetString (message), entry, true);
    }
}

XConsoleProjectPasswordScreen::XConsoleProjectPasswordScreen()
    : clearButton (XLabelText::XgetLabel (C_passwordLabelClear)),
      changeButton (XLabelText::XgetLabel (C_passwordLabelChange))
{
    clearButton.addListener (this);
    changeButton.addListener (this);
    setSize (500, 60);
}

XConsoleProjectPasswordScreen::~XConsoleProjectPasswordScreen()
{
    XdeActivateScreen();
    clearButton.removeListener (this);
    changeButton.removeListener (this);
}

String XConsoleProjectPasswordScreen::XhashPassword (const String& password)
{
    uint64 h = 0;
    for (auto c = password.getCharPointer(); ! c.isEmpty();)
        h = 101u * h + (uint64) (uint32) c.getAndAdvance();
    return String ((int64) h);
}

void XConsoleProjectPasswordScreen::XactivateScreen (XProjectContainer* newProject)
{
    project = newProject;
    hasProject = project != nullptr;
    groupTop = 10;
    if (project == nullptr)
    {
        removeChildComponent (&clearButton);
        removeChildComponent (&changeButton);
        setSize (getWidth(), 10);
        return;
    }
    for (auto* button : { &clearButton, &changeButton })
        if (button->getParentComponent() != this)
            addAndMakeVisible (button);
    xfollowKey();
}

void XConsoleProjectPasswordScreen::XdeActivateScreen()
{
    project = nullptr;
}

void XConsoleProjectPasswordScreen::xfollowKey()
{
    hasPassword = project->XgetProjectKey().isNotEmpty();
    changeButton.setButtonText (XLabelText::XgetLabel (hasPassword ? C_passwordLabelChange : C_passwordLabelAdd));
    clearButton.setEnabled (hasPassword);
    setSize (getWidth(), 75);
    resized();
    repaint();
}

bool XConsoleProjectPasswordScreen::xcheckCurrentPassword()
{
    String entry;
    if (! xaskPassword (C_passwordMessageEnter, entry))
        return false;
    if (entry.isNotEmpty() && XhashPassword (entry) == project->XgetProjectKey())
        return true;
    XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_passwordMessageInvalid));
    return false;
}

void XConsoleProjectPasswordScreen::xclearPassword()
{
    if (hasPassword && ! xcheckCurrentPassword())
        return;
    if (! XMessageBox::XshowYesNoMessage (XLiteral::XgetString (C_passwordMessageClearQuestion)))
        return;
    project->XsetProjectKey ({});
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_passwordMessageCleared));
    xfollowKey();
}

void XConsoleProjectPasswordScreen::xsetPassword()
{
    if (hasPassword && ! xcheckCurrentPassword())
        return;
    String first, second;
    if (! xaskPassword (C_passwordMessageEnterNew, first) || ! xaskPassword (C_passwordMessageReEnter, second))
        return;
    // An empty password would be stored as the key "0", which no later check accepts.
    if (first != second || first.isEmpty())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_passwordMessageVerifyError));
        return;
    }
    project->XsetProjectKey (XhashPassword (first));
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_passwordMessageSet));
    xfollowKey();
}

void XConsoleProjectPasswordScreen::buttonClicked (Button* button)
{
    if (project == nullptr)
        return;
    if (button == &clearButton)
        xclearPassword();
    else if (button == &changeButton)
        xsetPassword();
}

void XConsoleProjectPasswordScreen::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    if (! hasProject)
        return;
    const int w = getWidth();
    XConsoleDialogLayout::XpaintGroup (g, w, groupTop, 55, XLabelText::XgetLabel (C_passwordLabelGroup), 400);
    if (project == nullptr)
        return;
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    g.drawText (XLiteral::XgetString (hasPassword ? C_passwordMessageHasPassword : C_passwordMessageNoPassword),
                75, groupTop + 20, w - 325, 20, Justification::centredLeft, true);
}

void XConsoleProjectPasswordScreen::resized()
{
    const int w = getWidth();
    clearButton.setBounds (w - 250, groupTop + 20, 90, 25);
    changeButton.setBounds (w - 160, groupTop + 20, 90, 25);
}
