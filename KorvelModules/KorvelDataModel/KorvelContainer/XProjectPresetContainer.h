#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"
#include "KorvelDataModel/KorvelProjectComponent/XProjectPreset.h"

// Told when the presets of a project change: one was added, removed or renamed, or its
// mute-on-action setting changed. `source` is the preset list that changed.
class XProjectPresetContainerListener
{
public:
    virtual ~XProjectPresetContainerListener() = default;
    virtual void XpresetModified (XBaseObject* source) = 0;
};

/*  The presets of a project (element PROJECT_PRESET_LIST): one XProjectPreset child per preset,
    numbered 0 to 199, each number and each name used once. The list hands out a table of the
    names by number and the choice lists of the preset boxes, remembers the preset last applied
    online and offline, and tells its listeners of every change of the presets.

    The name table and the choice lists are rebuilt from the children whenever a child comes or
    goes or a preset is renamed (so a table held by a caller follows), and again each time they
    are handed out (so a preset renumbered behind the list's back, by a clone, is seen too):
    neither ever shows a preset that is gone.

    Message thread only. A listener removes itself before it is destroyed, and the project
    deletes its pages (with their preset buttons) before its preset list, so that neither side
    ever calls the other after its end. */
class XProjectPresetContainer : public XNamedContainer
{
public:
    XProjectPresetContainer();
    ~XProjectPresetContainer() override;

    // The IDs that stand for the values at the last power-off.
    static constexpr uint16 C_lastPowerOffPresetID = XProjectPreset::C_unsetPresetID;
    static constexpr uint16 C_lastPowerOffPresetAltID = XProjectPreset::C_noPresetID;
    static constexpr int C_maxNumberOfPresets = 200;
    // In the choice lists a preset's value is its ID + 1; this one stands for the last power-off.
    static constexpr int C_lastPowerOffOptionValue = C_lastPowerOffPresetAltID + 1;
    static constexpr KorvelObjectID C_presetObjectID = 78101;
    static constexpr uint32 C_presetPasteFlag = 4;

    static const String C_allowedXMLNode[1];    // "PROJECT_PRESET"
    static const String C_elementTag;           // "PROJECT_PRESET_LIST"

    //==============================================================================
    // Overrides.
    bool XallowComponentPaste (unsigned int allowedContainerMask) override;
    // A preset numbered 0 to 199 whose number another preset of the list has already is not
    // filed (a log line; the list deletes it unless the undo history owns it). A preset without
    // a valid number or name is filed without a place in the name table, with a log line.
    void XaddChild (XBaseObject* child) override;
    // A preset numbered above 199 stays, with a log line.
    void XremoveChild (XBaseObject* child) override;
    using XNamedContainer::XremoveChild;
    bool XloadXML (XmlElement* element) override;
    // LAST_ONLINE and LAST_OFFLINE; a missing one reads as 200.
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    //==============================================================================
    // Editing; each tells the listeners when it changes something, and logs when it refuses.

    // Refused for a number above 199, an empty name, or a number or name in use.
    bool XaddProjectPresetData (uint16 presetID, const String& name, bool noMute);
    bool XremoveProjectPresetData (uint16 presetID);
    // Refused for an empty name or another preset's name, as the add refuses them.
    bool XmodifyProjectPresetName (uint16 presetID, const String& name);
    bool XsetProjectPresetMuteOnAction (uint16 presetID, bool noMute);

    //==============================================================================
    // Look-ups.

    // The preset of that number, or null.
    virtual XProjectPreset* XgetProjectPreset (uint16 presetID);
    // "Last Power Off Value" for the last power-off IDs; else the name of the preset with that
    // ID; else "Invalid Preset", with an error line in the log.
    virtual String XgetPresetName (uint16 presetID);
    // The number of the first preset with exactly this name; C_lastPowerOffPresetID for
    // "Last Power Off Value" and for a name that no preset has.
    virtual uint16 XgetPresetIDByName (const String& name);
    // The names of the presets 0 to 199 (an empty name: no such preset).
    virtual const StringArray* XgetPresetNamePointers();
    // "Last Power Off Value" with 201, then every preset's name with its ID + 1, in list order.
    virtual const StringArray& XgetpresetOptionNameList();
    virtual const Array<int>& XgetpresetOptionIDList();

    //==============================================================================
    // The preset last applied online (setting it marks nothing modified) and offline (a new
    // value marks the project modified).
    void XsetLastAppliedOnlinePreset (uint16 presetID) noexcept    { lastOnlinePreset = presetID; }
    uint16 XgetLastAppliedOnlinePreset() const noexcept           { return lastOnlinePreset; }
    void XsetLastAppliedOfflinePreset (uint16 presetID);
    virtual uint16 XgetLastAppliedOfflinePreset()                  { return lastOfflinePreset; }

    // A listener is held once.
    virtual void XaddProjectPresetModifiedListener (XProjectPresetContainerListener* listener);
    virtual void XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* listener);

    // A preset number read from an attribute: 0 to 199, 200 and 1000 as they are, `missing`
    // when the attribute is absent, anything else 1000 with a log line naming `reader`.
    static uint16 XreadPresetIDAttribute (const XmlElement& element, const String& name, uint16 missing,
                                          const String& reader);

protected:
    // Presets only: an object of another kind would be written under its own tag, which the
    // list does not read back, so the file's next reader would lose it.
    bool xacceptsChildObjectID (KorvelObjectID id) const override;

private:
    // The first preset child with this number, or null.
    XProjectPreset* xfindPreset (uint16 presetID) const;
    XProjectPreset* xfindPresetNamed (const String& name) const;
    // The name table and the choice lists from the children.
    void xrebuildPresetLists();
    void xnotifyListeners();

    StringArray presetNames;
    StringArray optionNames;
    Array<int> optionValues;
    uint16 lastOnlinePreset = C_lastPowerOffPresetID;
    uint16 lastOfflinePreset = C_lastPowerOffPresetID;
    ListenerList<XProjectPresetContainerListener> listeners;

    JUCE_LEAK_DETECTOR (XProjectPresetContainer)
};
