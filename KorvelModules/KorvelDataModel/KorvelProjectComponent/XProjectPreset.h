#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"

class XProjectPresetContainer;

/*  One preset of a project: its number, its name and whether the processors recall it without
    muting their outputs first. The values themselves live in the DSP modules of the devices;
    the project's preset list owns the presets and is the only one that changes them, so that
    its name table and choice lists always follow. Element PROJECT_PRESET. */
class XProjectPreset : public XComponent
{
public:
    XProjectPreset() = default;
    ~XProjectPreset() override = default;

    // Object protocol.
    void XobjectInitialize() override;
    // Copies the component part, then the number, name and flag into a preset; any other
    // target gets a log line and nothing of the preset's own.
    void XobjectClone (XBaseObject* target, bool flag) override;
    // ID (0 to 199; missing, or anything else, reads as C_noPresetID), NAME, NOMUTE.
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    // A preset numbered C_noPresetID writes only the component's attributes.
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    // Whether the processor recalls the preset without muting its outputs first.
    virtual bool XgetPresetMuteAction()    { return noMute; }
    // The preset's number in the project's list (0 to 199 for a preset in use).
    uint16 XgetPresetID() const noexcept    { return presetID; }
    const String& XgetPresetName() const noexcept    { return presetName; }

    // The number a new preset has until it is given one.
    static constexpr uint16 C_unsetPresetID = 1000;
    // The number that stands for no preset: a file's preset without a number reads as it.
    static constexpr uint16 C_noPresetID = 200;
    static constexpr uint16 C_highestPresetID = 199;
    static const String C_elementTag;    // "PROJECT_PRESET"

protected:
    uint16 presetID = C_unsetPresetID;
    String presetName;
    bool noMute = true;

private:
    friend class XProjectPresetContainer;

    JUCE_LEAK_DETECTOR (XProjectPreset)
};

// Orders presets by ascending number; a missing preset compares equal to anything.
class XProjectPresetIDOrderComparator
{
public:
    static int compareElements (XProjectPreset* first, XProjectPreset* second);
};
