#include "KorvelUtility/KorvelGUIUtility/XAsyncCANPanelConfigDialog.h"
#include "KorvelDataModel/KorvelContainer/XCANControllerContainer.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelCANContainer.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XDialogFrame.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XMessageBox.h"

const String XAsyncCANPanelConfigDialog::C_PanelTypeName[C_panelTypeCount] = { "4 Buttons 1 Knob", "4 Buttons", "1 Knob" };
const String XAsyncCANPanelConfigDialog::C_PanelTypeResourceName[C_panelTypeCount] = { "CAN_Z7W2_xml", "CAN_Z7_xml", "CAN_W2_xml" };

XAsyncCANPanelConfigDialog::XAsyncCANPanelConfigDialog()
    : okButton (XLabelText::XgetLabel (79)),
      cancelButton (XLabelText::XgetLabel (80))
{
    for (int i = 0; i < C_panelTypeCount; ++i)
        typeList.addItem (C_PanelTypeName[i], i + 1);
    for (int id = 0; id < C_busIDCount; ++id)
        busIDList.addItem (String (id), id + 1);
    typeList.addListener (this);
    busIDList.addListener (this);

    nameField.setFont (Font (XLookAndFeel::C_fontSizeLarge));
    nameField.setColour (TextEditor::backgroundColourId, XGUIConstant::C_dialogEditorBackgroundColour);
    // Dark text on the light input colour, whatever the look's own text colour.
    nameField.setColour (TextEditor::textColourId, XGUIConstant::C_dialogScreenTextColour);
    nameField.addListener (this);
    okButton.addListener (this);
    cancelButton.addListener (this);

    for (Component* child : std::initializer_list<Component*> { &typeList, &busIDList, &nameField, &okButton, &cancelButton })
        addAndMakeVisible (child);
    setBounds (0, 0, C_dialogWidth, C_dialogHeight);
}

XAsyncCANPanelConfigDialog::~XAsyncCANPanelConfigDialog()
{
    typeList.removeListener (this);
    busIDList.removeListener (this);
    nameField.removeListener (this);
}

void XAsyncCANPanelConfigDialog::XsetupDialog (XCANControllerContainer* controller, XControlPanelCANContainer* panel,
                                               String& defaultName)
{
    canController = controller;
    canPanel = panel;

    if (panel != nullptr)
    {
        // The user's part of the page name: the name without its bus ID part.
        name = panel->XgetComponentName();
        if (panel->XgetCANIDName().isNotEmpty())
            name = name.replace (panel->XgetCANIDName(), String());
        nameField.setText (name, false);
        typeList.setEnabled (false);
        resourceName = panel->XgetPanelResourceName();
        for (int i = 0; i < C_panelTypeCount; ++i)
            if (C_PanelTypeResourceName[i] == resourceName)
                typeList.setSelectedId (i + 1, dontSendNotification);
        busID = panel->XgetCANBusID();
    }
    else
    {
        name = defaultName;
        nameField.setText (name, false);
        typeList.setEnabled (true);
        typeList.setSelectedId (1, dontSendNotification);
        resourceName = C_PanelTypeResourceName[0];
        busID = controller != nullptr ? controller->XgetNextAvailableCANBusID() : 0;
    }

    // No item is shown while no bus ID is free.
    busIDList.setSelectedId (busID + 1, dontSendNotification);
}

void XAsyncCANPanelConfigDialog::XgetResult (String& resultName, String& resultResourceName, unsigned char& resultBusID) const
{
    resultName = name;
    resultResourceName = resourceName;
    resultBusID = busID;
}

void XAsyncCANPanelConfigDialog::comboBoxChanged (ComboBox* box)
{
    if (box == &typeList)
    {
        const int index = typeList.getSelectedId() - 1;
        if (index >= 0 && index < C_panelTypeCount)
            resourceName = C_PanelTypeResourceName[index];
    }
    else if (box == &busIDList)
    {
        xbusIDChanged();
    }
}

void XAsyncCANPanelConfigDialog::xbusIDChanged()
{
    const int id = busIDList.getSelectedId() - 1;
    if (id < 0 || id >= C_busIDCount)
        return;

    if (canController == nullptr || canController->XcheckAvailableCANBusID ((unsigned char) id))
    {
        busID = (unsigned char) id;
        return;
    }
    XMessageBox::XshowInfoMessage (XLiteral::XgetString (428));
    busIDList.setSelectedId (busID + 1, dontSendNotification);
}

void XAsyncCANPanelConfigDialog::xtakeTypedName()
{
    const String typed = nameField.getText();
    const String available = canController != nullptr ? canController->XobtainAvailableName (typed) : typed;
    if (available == typed)
    {
        name = typed;
        return;
    }
    if (XMessageBox::XshowYesNoMessage (XLiteral::XgetString (121) + available))
        name = available;   // the field keeps what was typed
    else
        nameField.setText (name, false);
}

void XAsyncCANPanelConfigDialog::textEditorReturnKeyPressed (TextEditor&)
{
    xtakeTypedName();
}

void XAsyncCANPanelConfigDialog::textEditorFocusLost (TextEditor&)
{
    xtakeTypedName();
}

void XAsyncCANPanelConfigDialog::textEditorEscapeKeyPressed (TextEditor&)
{
    nameField.setText (name, false);
}

void XAsyncCANPanelConfigDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
    {
        // A panel without a bus ID would be refused by the controller when the page is made:
        // the user must first free a bus ID, so the dialog stays.
        if (busID == XCANControllerContainer::C_noFreeCANBusID)
        {
            XMessageBox::XshowInfoMessage (XLiteral::XgetString (428));
            return;
        }
        XcloseDialog (0);
    }
    else if (button == &cancelButton)
    {
        XcloseDialog (1);
    }
}

void XAsyncCANPanelConfigDialog::paint (Graphics& g)
{
    const int w = getWidth();
    XDialogFrame::XpaintFrame (g, w, getHeight());
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (XLookAndFeel::C_fontSizeTitle);
    g.drawText (XLabelText::XgetLabel (869), 75, 20, w - 150, 20, Justification::centred, true);
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.drawText (XLabelText::XgetLabel (114), 75, 70, 120, 20, Justification::centredRight, true);
    g.drawText (XLabelText::XgetLabel (115), 75, 95, 120, 20, Justification::centredRight, true);
    g.drawText (XLabelText::XgetLabel (870), 75, 120, 120, 20, Justification::centredRight, true);
}

void XAsyncCANPanelConfigDialog::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    nameField.setBounds (225, 70, 200, 20);
    typeList.setBounds (225, 95, 200, 20);
    busIDList.setBounds (225, 120, 200, 20);
    okButton.setBounds (XDialogFrame::XgetOkButtonBounds (w, h));
    cancelButton.setBounds (XDialogFrame::XgetCancelButtonBounds (w, h));
}
