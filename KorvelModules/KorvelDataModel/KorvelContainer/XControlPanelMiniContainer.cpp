#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelMiniContainer.h"
#include "KorvelDataModel/KorvelControl/XControlMiniControlComponent.h"
#include "KorvelID/XCabrelonPanelConfig.h"
#include "KorvelUtility/XLiteral.h"

const String XControlPanelMiniContainer::C_allowedXMLNode[1] = { "COMPONENT" };

const XControlPanelContainer::XPanelKindValues XControlPanelMiniContainer::C_kindValues {
    "MINI_PANEL", KorvelXMLTypeMiniPanel, 5, "XControlPanelMiniContainer"
};

namespace
{
    constexpr XLiteralID C_internalErrorMessage = 71;
    constexpr XLiteralID C_miniControlBufferMessage = 76;
}

XControlPanelMiniContainer::XControlPanelMiniContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
}

//==============================================================================
bool XControlPanelMiniContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelMiniContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    if (! XControlPanelContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    list.XremovePropertyData (C_propertyPassword);
    return true;
}

bool XControlPanelMiniContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPanelXMLFromResource (resourceName, C_kindValues);
}

bool XControlPanelMiniContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

//==============================================================================
bool XControlPanelMiniContainer::XloadPanelXML (const String& path)   { return xloadPanelXML (path, C_kindValues); }
bool XControlPanelMiniContainer::XloadPanelXML (const File& file)     { return xloadPanelXML (file, C_kindValues); }
bool XControlPanelMiniContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File::getCurrentWorkingDirectory().getChildFile (path), C_kindValues);
}

bool XControlPanelMiniContainer::XsavePanelXML (const File& file)     { return xsavePanelXML (file, C_kindValues); }

//==============================================================================
bool XControlPanelMiniContainer::XcompileMiniPanel (XDeviceIDMap& devicePhysicalIDs, XDeviceIDMap& allDevicePhysicalIDs,
                                                    XDeviceGenericParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                    XCabrelonMiniPanelConfig* config, KorvelResultStatus& status, String& message)
{
    if (config == nullptr)
    {
        status = KorvelResultStatusError;
        message << XLiteral::XgetString (C_internalErrorMessage) << "MINI0001" << "\n";
        return false;
    }

    // Controls for all devices write one record per device: each device once, in map order.
    Array<int64> deviceIDs;
    for (XDeviceIDMap::Iterator entry (allDevicePhysicalIDs); entry.next();)
        deviceIDs.addIfNotAlreadyThere (entry.getValue());

    config->XinitMiniPanelConfigBuffer();

    int recordsLeftOut = 0;
    for (auto* child : XgetAllChildrenArray())
    {
        auto* control = dynamic_cast<XControlMiniControlComponent*> (child);
        if (control == nullptr)
            continue;

        // Once the table is full an item writes nothing and only counts what it leaves out, so
        // its addresses need no binding.
        if (! config->XcheckMiniPanelBufferFull())
            control->XupdateDSPParameterPhysicalDeviceID (devicePhysicalIDs, allDevicePhysicalIDs, genericParameters, dspTypes);

        if (! control->XfillMiniPanelConfigBuffer (deviceIDs, *config))
        {
            status = KorvelResultStatusError;
            message << XLiteral::XgetString (C_miniControlBufferMessage) << "\n";
            return false;
        }
        recordsLeftOut += control->XgetRecordsLeftOut();
    }

    // The panel holds a fixed number of records: what did not fit must not vanish unnoticed.
    if (recordsLeftOut > 0)
    {
        if (status < KorvelResultStatusWarning)
            status = KorvelResultStatusWarning;
        message << XLiteral::XgetString (C_miniControlBufferMessage) << " : " << recordsLeftOut << "\n";
    }

    return true;
}
