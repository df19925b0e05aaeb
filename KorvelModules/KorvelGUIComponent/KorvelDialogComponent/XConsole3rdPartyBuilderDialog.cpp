#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyBuilderDialog.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyDeviceListScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolDetailScreen.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolListScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XLabelText.h"

XConsole3rdPartyBuilderDialog::XConsole3rdPartyBuilderDialog()
{
    C_protocolList = new XConsole3rdPartyProtocolListScreen();
    C_protocolList->XaddScreenListener (this);
    C_protocolScroll = new XScrollWindow();
    C_protocolScroll->setViewedComponent (C_protocolList, false);
    addChildComponent (C_protocolScroll);

    C_deviceList = new XConsole3rdPartyDeviceListScreen();
    C_deviceScroll = new XScrollWindow();
    C_deviceScroll->setViewedComponent (C_deviceList, false);
    addChildComponent (C_deviceScroll);

    C_protocolDetail = new XConsole3rdPartyProtocolDetailScreen();
    C_protocolDetailScroll = new XScrollWindow();
    C_protocolDetailScroll->setViewedComponent (C_protocolDetail, false);
    addChildComponent (C_protocolDetailScroll);

    okButton.setButtonText (XLabelText::XgetLabel (79));
    cancelButton.setButtonText (XLabelText::XgetLabel (80));
    saveButton.setButtonText ("Save");
    for (auto* button : { &okButton, &cancelButton, &saveButton })
    {
        button->addListener (this);
        addChildComponent (*button);
    }

    setWantsKeyboardFocus (true);
    currentScreen = KorvelBuilderScreenProtocolList;
    setSize (1000, 700);
}

XConsole3rdPartyBuilderDialog::~XConsole3rdPartyBuilderDialog()
{
    C_protocolList->XremoveScreenListener (this);
    delete std::exchange (C_protocolList, nullptr);
    delete std::exchange (C_protocolScroll, nullptr);
    delete std::exchange (C_deviceList, nullptr);
    delete std::exchange (C_deviceScroll, nullptr);
    delete std::exchange (C_protocolDetail, nullptr);
    delete std::exchange (C_protocolDetailScroll, nullptr);
}

void XConsole3rdPartyBuilderDialog::XsetupDialog (KorvelBuilderScreenID screen)
{
    xswitchScreen (screen);
}

void XConsole3rdPartyBuilderDialog::XdeactivateDialog()
{
    C_protocolList->XdeactivateScreen();
    C_deviceList->XdeactivateScreen();
    C_protocolDetail->XdeactivateScreen();
}

void XConsole3rdPartyBuilderDialog::xsetRequest (XGenericProtocolDefinition* definition, bool editable, bool copy, bool uniqueName)
{
    requestDefinition = definition;
    requestEditable = editable;
    requestCopy = copy;
    requestUniqueName = uniqueName;
}

void XConsole3rdPartyBuilderDialog::xswitchScreen (KorvelBuilderScreenID screen)
{
    switch (currentScreen)
    {
        case KorvelBuilderScreenProtocolList:
            C_protocolScroll->setVisible (false);
            C_protocolList->XdeactivateScreen();
            okButton.setVisible (false);
            break;
        case KorvelBuilderScreenDeviceList:
            C_deviceScroll->setVisible (false);
            C_deviceList->XdeactivateScreen();
            okButton.setVisible (false);
            break;
        case KorvelBuilderScreenProtocolEditor:
            C_protocolDetailScroll->setVisible (false);
            C_protocolDetail->XdeactivateScreen();
            saveButton.setVisible (false);
            cancelButton.setVisible (false);
            break;
        default:
            break;
    }

    currentScreen = screen;

    switch (currentScreen)
    {
        case KorvelBuilderScreenProtocolList:
            C_protocolScroll->setVisible (true);
            C_protocolList->XactivateScreen();
            okButton.setVisible (true);
            break;
        case KorvelBuilderScreenDeviceList:
            C_deviceScroll->setVisible (true);
            C_deviceList->XactivateScreen();
            okButton.setVisible (true);
            break;
        case KorvelBuilderScreenProtocolEditor:
            C_protocolDetailScroll->setVisible (true);
            C_protocolDetail->XactivateScreen (requestDefinition, requestEditable, requestCopy, requestUniqueName);
            // An editor that edits the given definition itself owns it from now on, and deletes
            // it when it is left: the request must not name it for a later showing.
            if (! requestCopy)
                requestDefinition = nullptr;
            saveButton.setVisible (true);
            cancelButton.setVisible (true);
            break;
        default:
            break;
    }

    resized();
}

void XConsole3rdPartyBuilderDialog::XdialogScreenActionHandler (KorvelDialogScreenAction action)
{
    switch (action)
    {
        case KorvelDialogScreenActionCancel:
        case KorvelDialogScreenActionChoose:
            xsetRequest (nullptr, requestEditable, false, false);
            xswitchScreen (KorvelBuilderScreenProtocolList);
            break;
        case KorvelDialogScreenActionRowFirst:
            xsetRequest (C_protocolList->XgetSelectedDefinition(), false, true, false);
            xswitchScreen (KorvelBuilderScreenProtocolEditor);
            break;
        case KorvelDialogScreenActionRowSecond:
        {
            auto* selected = C_protocolList->XgetSelectedDefinition();
            xsetRequest (selected, true, true, selected != nullptr && ! selected->XisCustomProtocol());
            xswitchScreen (KorvelBuilderScreenProtocolEditor);
            break;
        }
        case KorvelDialogScreenActionNewEntry:
        {
            auto* fresh = new XGenericProtocolDefinition();
            fresh->XsetCustomProtocol();
            fresh->XsetDefinitionID (XGenericProtocolDefinition::XgetMaxCustomProtocolID() + 1);
            xsetRequest (fresh, true, false, true);
            xswitchScreen (KorvelBuilderScreenProtocolEditor);
            break;
        }
        default:
            break;
    }
}

void XConsole3rdPartyBuilderDialog::paint (Graphics& g)
{
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
}

void XConsole3rdPartyBuilderDialog::resized()
{
    const int w = getWidth() - 4;
    const int h = getHeight() - 4;

    for (auto* scroll : { C_protocolScroll, C_deviceScroll, C_protocolDetailScroll })
        scroll->setBounds (0, 0, w, h - 50);
    C_protocolList->setSize (w - 20, h - 70);

    okButton.setBounds ((w - 70) / 2, h - 35, 70, 30);
    saveButton.setBounds (w / 2 - 100, h - 35, 70, 30);
    cancelButton.setBounds (w / 2 + 30, h - 35, 70, 30);
}

void XConsole3rdPartyBuilderDialog::buttonClicked (Button* button)
{
    if (button == &okButton)
        XcloseDialog (C_resultSaved);
    else if (button == &cancelButton)
        XcloseDialog (C_resultCancel);
    else if (button == &saveButton)
    {
        // A failed save keeps the editor open: the editor has told the user why.
        if (C_protocolDetail == nullptr)
            XcloseDialog (C_resultCancel);
        else if (C_protocolDetail->XsaveProtocol())
            XcloseDialog (C_resultSaved);
    }
}
