#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelTouchContainer.h"

const XControlPanelContainer::XPanelKindValues XControlPanelTouchContainer::C_kindValues
    { "TOUCH_PANEL", KorvelXMLTypeControlPanel, 3, "XControlPanelTouchContainer" };
const String XControlPanelTouchContainer::C_allowSizeNames[1] = { "800 x 430" };
const int XControlPanelTouchContainer::C_allowWidthList[1] = { 800 };
const int XControlPanelTouchContainer::C_allowHeightList[1] = { 430 };

XControlPanelTouchContainer::XControlPanelTouchContainer()
{
    xsetAllowedSizes (1, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

XControlPanelTouchContainer::~XControlPanelTouchContainer() = default;

bool XControlPanelTouchContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XControlPanelTouchContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool XControlPanelTouchContainer::XloadPanelXML (const String& path)
{
    return xloadPanelXML (path, C_kindValues);
}

bool XControlPanelTouchContainer::XloadPanelXML (const File& file)
{
    return xloadPanelXML (file, C_kindValues);
}

bool XControlPanelTouchContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File (path), C_kindValues);
}

bool XControlPanelTouchContainer::XsavePanelXML (const File& file)
{
    return xsavePanelXML (file, C_kindValues);
}
