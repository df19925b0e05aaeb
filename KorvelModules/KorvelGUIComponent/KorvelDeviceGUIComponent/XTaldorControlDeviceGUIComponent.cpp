#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XTaldorControlDeviceGUIComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorControlDevice.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDevice.h"
#include "KorvelDataModel/KorvelPhysicalDevice/XPhysicalDeviceManager.h"
#include "KorvelUtility/XFileChooserBox.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XUtility.h"

XTaldorControlDeviceGUIComponent::XTaldorControlDeviceGUIComponent (XComponent* model) : XDeviceGUIComponent (model)
{
}

XTaldorControlDeviceGUIComponent::~XTaldorControlDeviceGUIComponent() = default;

//==============================================================================
XProjectContainer* XTaldorControlDeviceGUIComponent::xgetProject() const
{
    auto* model = XgetDataModel();
    return model != nullptr ? dynamic_cast<XProjectContainer*> (model->XgetContainerProject()) : nullptr;
}

bool XTaldorControlDeviceGUIComponent::xaddProcessorItems (XBaseDevice& device, PopupMenu& processors)
{
    auto& list = dspDeviceList;
    list.clearQuick();

    auto* project = xgetProject();
    if (project == nullptr || ! project->XgetProjectTaldorDSPDeviceList (list))
        return false;

    for (int i = 0; i < list.size(); ++i)
        if (auto* processor = list.getUnchecked (i))
            processors.addItem (C_itemFirstDSPDevice + i,
                                processor->XgetComponentName() + " (" + processor->XgetObjectDefinitionDescription() + ")",
                                true, processor->XcheckIncludedControlDevice (&device));
    return true;
}

bool XTaldorControlDeviceGUIComponent::XpreparePopup (PopupMenu* menu)
{
    if (menu != nullptr && XgetGUIOperatingMode() != KorvelGUIRunTimeMode)
    {
        auto* device = xgetDevice();
        if (device != nullptr && device->XisSupportConfigMapping())
        {
            PopupMenu units, processors;
            const bool unitsFound = xaddSeriesUnitItems (*device, units);
            const bool processorsFound = xaddProcessorItems (*device, processors);

            if (unitsFound && processorsFound)
            {
                PopupMenu both;
                both.addSubMenu (XLabelText::XgetLabel (C_labelPhysicalDevices), units);
                both.addSubMenu (XLabelText::XgetLabel (C_labelAssociateProcessors), processors);
                menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), both);
            }
            else if (unitsFound)
            {
                menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), units);
            }
            else if (processorsFound)
            {
                menu->addSubMenu (XLabelText::XgetLabel (C_labelAssociateProcessors), processors);
            }
            else
            {
                PopupMenu none;
                none.addItem (C_itemNoDevice, XLabelText::XgetLabel (C_labelNoDevice), false);
                menu->addSubMenu (XLabelText::XgetLabel (C_labelMapDevice), none);
            }
            menu->addSeparator();
        }

        if (XSystemSetting::XgetInstance()->SUPER_USER)
        {
            menu->addItem (C_itemExportPanel, "Export Universal Control Panel");
            menu->addSeparator();
        }
    }

    XDeviceGUIComponent::XpreparePopup (menu);
    return true;
}

//==============================================================================
void XTaldorControlDeviceGUIComponent::XperformPopupAction (int itemID)
{
    auto* device = xgetDevice();

    if (itemID >= C_itemFirstCandidate && itemID <= C_itemLastCandidate && device != nullptr)
        xmapOrUnmapCandidate (itemID, C_logOwner, false, false);
    else if (itemID >= C_itemFirstDSPDevice && device != nullptr)
        xtoggleProcessorAssociation (*device, itemID - C_itemFirstDSPDevice);
    else if (auto* controller = dynamic_cast<XTaldorControlDevice*> (device); itemID == C_itemExportPanel && controller != nullptr)
        xexportPanelDesign (*controller);
    else if (itemID == C_itemNoDevice)
        XLogger::Xlog (XLogLevelDebug, String (C_logOwner) + "->XperformPopupAction ID pressed : " + String (itemID));
    else
        XDeviceGUIComponent::XperformPopupAction (itemID);
}

void XTaldorControlDeviceGUIComponent::xtoggleProcessorAssociation (XBaseDevice& device, int index)
{
    const auto& list = dspDeviceList;
    auto* processor = index < list.size() ? list.getUnchecked (index) : nullptr;

    // The list was built for the menu: a processor that has left the project since is gone.
    Array<XTaldorDSPDevice*> current;
    auto* project = xgetProject();
    if (processor == nullptr || project == nullptr || ! project->XgetProjectTaldorDSPDeviceList (current) || ! current.contains (processor))
    {
        XLogger::Xlog (XLogLevelDebug, String (C_logOwner) + "->XperformPopupAction Unable to map device : ");
        return;
    }

    if (processor->XcheckIncludedControlDevice (&device))
        processor->XremoveAssoicatedControlDevice (&device);
    else
        processor->XaddAssociatedControlDevice (&device);
    repaint();
}

void XTaldorControlDeviceGUIComponent::xexportPanelDesign (XTaldorControlDevice& device)
{
    auto* settings = XSystemSetting::XgetInstance();
    const File chosen = XFileChooserBox::XbrowseForFileToSave (XLiteral::XgetString (C_messageSelectSaveFile),
                                                               settings->lastBrowsedFolder, "*.xml");
    if (chosen == File())
        return;

    settings->lastBrowsedFolder = chosen.getParentDirectory();
    if (device.XexportUniversalControlDesign (chosen))
        XMessageBox::XshowInfoMessage (XLiteral::XgetString (C_messageSaveSucceeded));
    else
        XMessageBox::XshowWarningMessage (XLiteral::XgetString (C_messageSaveFailed));
}
