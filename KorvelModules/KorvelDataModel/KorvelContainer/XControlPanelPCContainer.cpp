#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelPCContainer.h"

const XControlPanelContainer::XPanelKindValues XControlPanelPCContainer::C_kindValues
    { "PC_PANEL", KorvelXMLTypeControlPanel, 4, "XControlPanelPCContainer" };

XControlPanelPCContainer::XControlPanelPCContainer()
{
}

XControlPanelPCContainer::~XControlPanelPCContainer() = default;

bool XControlPanelPCContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelPCContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool XControlPanelPCContainer::XloadPanelXML (const String& path)
{
    return xloadPanelXML (path, C_kindValues);
}

bool XControlPanelPCContainer::XloadPanelXML (const File& file)
{
    return xloadPanelXML (file, C_kindValues);
}

bool XControlPanelPCContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File (path), C_kindValues);
}

bool XControlPanelPCContainer::XsavePanelXML (const File& file)
{
    return xsavePanelXML (file, C_kindValues);
}
