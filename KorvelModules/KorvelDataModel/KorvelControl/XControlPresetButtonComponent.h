#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"

/*  A button that recalls one preset: pressing it writes the preset ID to the parameter that
    selects presets on the device (to every listed device when the control goes to all devices).
    It shows the preset's name, and inside a project it follows the project's presets: a rename
    renames it, a removed preset shows "Invalid Preset". Its property sheet names the one
    parameter it is bound to in full instead of listing the bound addresses. */
class XControlPresetButtonComponent : public XControlBaseComponent,
                                      public XProjectPresetContainerListener
{
public:
    XControlPresetButtonComponent() = default;
    ~XControlPresetButtonComponent() override;

    //==============================================================================
    // Object protocol.
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool arranging) override;
    bool XgenerateWebFiles (FileOutputStream* html, FileOutputStream* script,
                            XWebControlMap& parameterPages, int& pageIndex, int& objectCounter) override;

    // The project's preset list changed: the name follows it, and the view repaints.
    void XpresetModified (XBaseObject* source) override;

    //==============================================================================
    const String& XgetPresetName() const noexcept    { return presetName; }
    void XsetPresetName (const String& name)         { presetName = name; }
    uint16 XgetPresetID() const noexcept             { return presetID; }
    void XsetPresetID (uint16 id) noexcept           { presetID = id; }

    static const String C_presetButtonNameTag;
    static const String C_presetButtonIDTag;

private:
    // The project's preset list, or null outside a project.
    XProjectPresetContainer* xgetProjectPresetList();

    String presetName;
    uint16 presetID = XProjectPresetContainer::C_lastPowerOffPresetID;
    // The list this button listens to; it removes itself from it when it goes.
    XProjectPresetContainer* registeredPresetList = nullptr;

    JUCE_LEAK_DETECTOR (XControlPresetButtonComponent)
};
