#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"

// Told when the presets of a project change: one was added, removed or renamed, or its
// mute-on-action setting changed. `source` is the preset list that changed.
class XProjectPresetContainerListener
{
public:
    virtual ~XProjectPresetContainerListener() = default;
    virtual void XpresetModified (XBaseObject* source) = 0;
};

/*  One preset of a project: the part that a processor's compile reads into its preset image;
    the project's own subsystem completes the class. */
class XProjectPreset : public XBaseObject
{
public:
    ~XProjectPreset() override = default;

    // Whether the processor recalls the preset without muting its outputs first.
    virtual bool XgetPresetMuteAction() = 0;

    // The preset's number in the project's list (0 to 199).
    uint16 XgetPresetID() const noexcept    { return presetID; }

protected:
    XProjectPreset() = default;

    uint16 presetID = 0;
};

/*  The presets of a project: the part that the panel controls use (a preset button shows its
    preset's name and follows its changes); the project's own subsystem completes the class.

    Listeners are called on the message thread. A listener removes itself before it is
    destroyed, and the project deletes its pages (with their preset buttons) before its preset
    list, so that neither side ever calls the other after its end. */
class XProjectPresetContainer : public XBaseObject
{
public:
    ~XProjectPresetContainer() override = default;

    // The IDs that stand for the values at the last power-off.
    static constexpr uint16 C_lastPowerOffPresetID = 1000;
    static constexpr uint16 C_lastPowerOffPresetAltID = 200;

    // "Last Power Off Value" for the last power-off IDs; else the name of the preset with that
    // ID; else "Invalid Preset", with an error line in the log.
    virtual String XgetPresetName (uint16 presetID) = 0;

    // The ID of the first preset with exactly this name; C_lastPowerOffPresetID for "Last Power
    // Off Value" or a name that no preset has.
    virtual uint16 XgetPresetIDByName (const String& name) = 0;
    // The choices of a preset choice list: "Last Power Off Value" first, then every preset's
    // name; the values are the preset IDs + 1 (201 for the last power-off values).
    virtual const StringArray& XgetpresetOptionNameList() = 0;
    virtual const Array<int>& XgetpresetOptionIDList() = 0;

    // The names of the presets 0 to 199 (an empty name: no such preset); null when the list
    // has none.
    virtual const StringArray* XgetPresetNamePointers() = 0;
    // The preset of that number, or null.
    virtual XProjectPreset* XgetProjectPreset (uint16 number) = 0;

    static constexpr int C_maxNumberOfPresets = 200;

    // The number of the preset last applied offline; C_lastPowerOffPresetID when none was.
    virtual uint16 XgetLastAppliedOfflinePreset()    { return C_lastPowerOffPresetID; }

    virtual void XaddProjectPresetModifiedListener (XProjectPresetContainerListener* listener) = 0;
    virtual void XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* listener) = 0;

protected:
    XProjectPresetContainer() = default;
};
