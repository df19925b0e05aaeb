#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelDevice/XBaseDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsoleDeviceIPMappingDialog.h"
#include "KorvelUtility/KorvelGUIUtility/XModalDialog.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XUtility.h"

XDanteDeviceGUIComponent::XDanteDeviceGUIComponent (XComponent* model)
    : XDeviceGUIComponent (model)
{
}

XDanteDeviceGUIComponent::~XDanteDeviceGUIComponent()
{
    XModalDialog::XremoveDialogResultListener (this);
    // The open dialog holds the device's parameter and this card's description list.
    if (C_dialogOwner == this)
    {
        C_dialogOwner = nullptr;
        XConsoleDeviceIPMappingDialog::XgetInstance()->XdeactivateDialog();
    }
}

//==============================================================================
bool XDanteDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    auto* device = xgetDevice();
    if (menu != nullptr && device != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
    {
        const bool config = device->XisSupportConfigMapping();
        const bool control = device->XisSupportControlMapping();

        PopupMenu units;
        if (config)
        {
            candidateDeviceList.clearQuick();
            const int inputs = device->XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorInput);
            const int outputs = device->XgetNumIOPoints (KorvelIOTypeNetworkAudio, KorvelIOBehaviorOutput);
            // After the program's end there is no registry: no unit to map to.
            const auto registry = XPhysicalDeviceManager::XgetInstance();
            if (registry != nullptr && registry->XgetDeviceListForDante ((unsigned int) inputs, (unsigned int) outputs, candidateDeviceList))
            {
                const int64 mapped = (int64) device->XgetMappedDeviceID();
                for (int i = 0; i < candidateDeviceList.size(); ++i)
                {
                    // A unit that left the registry since the list was made gets no item; its
                    // number stays unused.
                    const int64 id = candidateDeviceList[i];
                    if (auto* unit = registry->XgetDevice (id))
                        units.addItem (C_itemFirstCandidate + i, XcandidateItemText (*unit), true, id == mapped);
                }
            }
            else
            {
                units.addItem (C_itemNoDevice, XLabelText::XgetLabel (C_labelNoDevice), false, false);
            }
        }

        PopupMenu controlIP;
        if (control)
        {
            if (device->XisDeviceControlIPSet())
                controlIP.addItem (C_itemControlIP, "(" + device->XgetControlDeviceIP() + ") - Change IP setting ...", true, true);
            else
                controlIP.addItem (C_itemControlIP, XLabelText::XgetLabel (C_labelSetupIP), true, false);
        }

        if (config || control)
        {
            PopupMenu mapping;
            if (config)
                mapping.addSubMenu (XLabelText::XgetLabel (C_labelDanteMapping), units);
            if (control)
                mapping.addSubMenu (XLabelText::XgetLabel (C_labelControlIPSetting), controlIP);
            menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), mapping);
            menu->addSeparator();
        }
    }

    return XDeviceGUIComponent::XpreparePopup (menu);
}

void XDanteDeviceGUIComponent::XperformPopupAction (int itemID)
{
    if (itemID > C_itemNoDevice)
    {
        if (xgetDevice() != nullptr)
            xmapOrUnmapCandidate (itemID, "XDanteDeviceGUIComponent", false, false);
        return;
    }

    switch (itemID)
    {
        case C_itemControlIP:
            if (xgetDevice() != nullptr)
                xopenControlIPDialog();
            return;

        case C_itemNoDevice:
            XLogger::Xlog (XLogLevelDebug, "XDanteDeviceGUIComponent->XperformPopupAction ID pressed : " + String (itemID));
            return;

        default:
            XDeviceGUIComponent::XperformPopupAction (itemID);
            return;
    }
}

void XDanteDeviceGUIComponent::paint (Graphics& g)
{
    XDeviceGUIComponent::paint (g);
}

//==============================================================================
void XDanteDeviceGUIComponent::xopenControlIPDialog()
{
    auto* device = xgetDevice();
    if (device == nullptr)
        return;

    const String address = device->XisDeviceControlIPSet() ? device->XgetControlDeviceIP() : String();
    XModalDialog::XaddDialogResultListener (this);

    dialogDescriptions.clearQuick();
    if (const auto* descriptions = device->XgetGenericControlDeviceParamDescription())
        for (auto* description : *descriptions)
            dialogDescriptions.add (description);

    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    dialog->XsetupDialog (address, device->XgetGenericControlDeviceParameter(), &dialogDescriptions);
    dialog->setSize (XConsoleDeviceIPMappingDialog::C_dialogWidth,
                     XConsoleDeviceIPMappingDialog::XgetDialogHeightFor (dialogDescriptions.size()));
    C_dialogOwner = this;
    XModalDialog::XdisplayModalDialog (dialog, XLabelText::XgetLabel (C_labelDialogTitle), true, true, C_controlIPDialogID);
}

void XDanteDeviceGUIComponent::XmodalDialogResultCallback (int dialogID, int result)
{
    XModalDialog::XremoveDialogResultListener (this);
    if (dialogID != C_controlIPDialogID)
        return;

    auto* dialog = XConsoleDeviceIPMappingDialog::XgetInstance();
    if (C_dialogOwner == this)
    {
        C_dialogOwner = nullptr;
        dialog->XdeactivateDialog();
    }
    if (result == XConsoleDeviceIPMappingDialog::C_cancelResult)
        return;

    String chosen = dialog->XgetResultIPAddress();
    auto* device = dynamic_cast<XTaldorBaseDevice*> (XgetDataModel());
    auto* component = XgetDataModel();
    if (device != nullptr && component != nullptr)
    {
        String warning = XLiteral::XgetString (C_messageInvalidIP);
        unsigned char parsed[4] = {};
        bool accepted = false;

        if (chosen.isEmpty())
        {
            device->XclearControlDeviceID();
            accepted = true;
        }
        else if (chosen == device->XgetControlDeviceIP())
        {
            accepted = true;
        }
        else if (XUtility::XconvertStringToIPAddress (chosen, parsed))
        {
            if (! component->XpropagateParentCheckConfigIPUsedRequest (chosen, warning))
            {
                device->XsetControlDeviceID (chosen);
                accepted = true;
            }
        }

        if (accepted)
        {
            component->XpropagateParentModifiedState (true);
        }
        else
        {
            XMessageBox::XshowWarningMessage (warning);
            xopenControlIPDialog();
        }
    }

    repaint();
}
