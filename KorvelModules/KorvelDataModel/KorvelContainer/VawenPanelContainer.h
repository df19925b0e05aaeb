#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XControlPanelContainer.h"

/*  The page kind of the Vawen wall controller (and of the Merla wall plate). Its pages carry no
    password rows in the property grid, though a password read from a file is kept and written
    back, and a new controller can take its first page from an embedded page file. */
class VawenPanelContainer : public XControlPanelContainer
{
public:
    VawenPanelContainer();
    ~VawenPanelContainer() override;

    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool editable) override;
    // Reads the first VAWEN_PANEL element of an embedded page file into the page.
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    static const String C_allowedXMLNode[1];   // "COMPONENT"

    // The page file: its XML type must be the page files' (3), or message 2 is shown.
    bool XloadPanelXML (const String& path);
    bool XloadPanelXML (const File& file);
    // Through "temp_" + the target's name beside it, its owner's alone, then renamed over the target.
    bool XsavePanelXML (const String& path);
    bool XsavePanelXML (const File& file);

    static const XPanelKindValues C_kindValues;

private:
    JUCE_LEAK_DETECTOR (VawenPanelContainer)
};
