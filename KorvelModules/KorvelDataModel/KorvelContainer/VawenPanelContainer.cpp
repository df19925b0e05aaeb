/*
 * Describes one kind of control panel page and leaves the work to the inherited page code. The
 * load, save, update and paste methods hand over their arguments together with the same record,
 * C_kindValues, so reading and writing agree on the page kind. The property grid is the exception:
 * the base fills the list first and this class then takes rows out of it.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/VawenPanelContainer.h"

// The values are matched by position, so their order must follow the members of XPanelKindValues.
const XControlPanelContainer::XPanelKindValues VawenPanelContainer::C_kindValues
    { "VAWEN_PANEL", KorvelXMLTypeControlPanel, 9, "VawenPanelContainer" };
const String VawenPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };

VawenPanelContainer::VawenPanelContainer()
{
    // The base keeps a bare pointer, so the count on the next line must match the length of the
    // array.
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    treeType = (KorvelSelectionPanelTreeItems) 5;
}

VawenPanelContainer::~VawenPanelContainer() = default;

bool VawenPanelContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool VawenPanelContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool VawenPanelContainer::XloadPanelXML (const String& path)
{
    return xloadPanelXML (path, C_kindValues);
}

bool VawenPanelContainer::XloadPanelXML (const File& file)
{
    return xloadPanelXML (file, C_kindValues);
}

bool VawenPanelContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File (path), C_kindValues);
}

bool VawenPanelContainer::XsavePanelXML (const File& file)
{
    return xsavePanelXML (file, C_kindValues);
}

bool VawenPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    // The base has to run first, because the rows removed below are among those it adds. If it
    // fails, the list stays as the base left it.
    if (! XControlPanelContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    // The wall controller has no page passwords to edit; a password read from a file is kept.
    list.XremovePropertyData (C_propertyPassword);
    list.XremovePropertyData (C_propertyAutoLogout);
    list.XremovePropertyData (C_propertyTimeoutLogout);
    return true;
}

bool VawenPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPanelXMLFromResource (resourceName, C_kindValues);
}
