/*
 * Supplies the sizes and kind values of one panel type and leaves the work to the base class.
 * Loading, saving, XML output and the paste check all pass the same C_kindValues to inherited
 * helpers, so they agree on what kind of panel this is. The property methods extend the base ones
 * with the background.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XTaldorControlPanelContainer.h"

const XControlPanelContainer::XPanelKindValues XTaldorControlPanelContainer::C_kindValues
    { "TALDOR_PANEL", KorvelXMLTypeControlPanel, 7, "XTaldorControlPanelContainer" };
// Name, width and height are matched by index across three arrays, so an entry must be added,
// moved or removed in all of them. Index 0 is 699 by 395, and its portrait form at index 2 is 395
// by 699.
const String XTaldorControlPanelContainer::C_allowSizeNames[10] = {
    "Palvet50 Landscape", "Palvet80 Landscape", "Palvet50 Portrait", "Palvet80 Portrait", "360 x 640",
    "800 x 480", "1024 x 620", "1024 x 768", "1920 x 1080", "1366 x 768"
};
const int XTaldorControlPanelContainer::C_allowWidthList[10] = { 699, 963, 395, 601, 360, 800, 1024, 1024, 1920, 1366 };
const int XTaldorControlPanelContainer::C_allowHeightList[10] = { 395, 601, 699, 963, 640, 480, 620, 768, 1080, 768 };

XTaldorControlPanelContainer::XTaldorControlPanelContainer()
{
    // The count must equal the length of all three arrays.
    xsetAllowedSizes (10, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

XTaldorControlPanelContainer::~XTaldorControlPanelContainer() = default;

bool XTaldorControlPanelContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdatePanelXML (stream, first, second, third, C_kindValues);
}

bool XTaldorControlPanelContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return xallowComponentPaste (allowedContainerMask, C_kindValues);
}

bool XTaldorControlPanelContainer::XloadPanelXML (const String& path)
{
    return xloadPanelXML (path, C_kindValues);
}

bool XTaldorControlPanelContainer::XloadPanelXML (const File& file)
{
    return xloadPanelXML (file, C_kindValues);
}

bool XTaldorControlPanelContainer::XsavePanelXML (const String& path)
{
    return xsavePanelXML (File (path), C_kindValues);
}

bool XTaldorControlPanelContainer::XsavePanelXML (const File& file)
{
    return xsavePanelXML (file, C_kindValues);
}

bool XTaldorControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable)
{
    // If the base fails, no background rows are added.
    if (! XControlPanelContainer::XloadPropertyAttributes (list, editing, editable))
        return false;

    xaddBackgroundPropertyRows (list, editing, editable);
    return true;
}

bool XTaldorControlPanelContainer::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The background is tried only when the base has not taken the property.
    return XControlPanelContainer::XupdatePropertyAttributes (id, value) || xupdateBackgroundProperty (id, value);
}
