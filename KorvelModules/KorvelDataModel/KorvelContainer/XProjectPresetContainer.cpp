/*
 * Keeps the presets of a project as child objects and derives from them a table of names by number
 * and two parallel choice lists. The children are the master copy: an edit that affects the lists
 * changes the children first, then rebuilds the lists, and tells the listeners last, so a listener
 * that reads back sees the new state. Look-ups by number or name scan the children, not the lists.
 * The numbers last applied online and offline are stored apart as two attributes and are not
 * checked against the presets that exist.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelUtility/XLabelText.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XXMLUtility.h"
#include <memory>

// The preset's tag as text: a String of another file may not be made yet when this one is.
const String XProjectPresetContainer::C_allowedXMLNode[1] = { "PROJECT_PRESET" };
const String XProjectPresetContainer::C_elementTag ("PROJECT_PRESET_LIST");

namespace
{
    constexpr XLabelTextID C_lastPowerOffLabel = 696;    // "Last Power Off Value"
    constexpr XLabelTextID C_invalidPresetLabel = 652;   // "Invalid Preset"

    const String C_lastOnlineTag (" LAST_ONLINE=\"");
    const String C_lastOfflineTag (" LAST_OFFLINE=\"");
}

XProjectPresetContainer::XProjectPresetContainer()
{
    allowedChildTags = C_allowedXMLNode;
    allowedChildTagCount = 1;
    xrebuildPresetLists();
}

XProjectPresetContainer::~XProjectPresetContainer() = default;

//==============================================================================
bool XProjectPresetContainer::XallowComponentPaste (unsigned int allowedContainerMask)
{
    return (allowedContainerMask & C_presetPasteFlag) != 0;
}

// The child may be deleted before this returns, so a caller must not use the pointer afterwards
// unless it knows the preset was filed. Null or a child of another class skips the duplicate test,
// goes to the base class and is then logged as invalid.
void XProjectPresetContainer::XaddChild (XBaseObject* child)
{
    auto* preset = dynamic_cast<XProjectPreset*> (child);

    // A second preset with a number in use would take the first one's place in every look-up by
    // number, and removing either would leave the other unreachable.
    if (preset != nullptr && preset->XgetPresetID() <= XProjectPreset::C_highestPresetID
        && xfindPreset (preset->XgetPresetID()) != nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddChild: Duplicate preset ID, preset not added:"
                                           + String (preset->XgetPresetID()));
        if (! preset->XisManagedByUndoSystem())
            delete preset;
        return;
    }

    XNamedContainer::XaddChild (child);

    if (preset == nullptr || preset->XgetPresetID() > XProjectPreset::C_highestPresetID || preset->XgetPresetName().isEmpty())
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddChild: Invalid preset ID or name");

    // Has to follow the base call, because the lists are read from the children and the new one
    // must be among them.
    xrebuildPresetLists();
}

void XProjectPresetContainer::XremoveChild (XBaseObject* child)
{
    if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->XgetPresetID() > XProjectPreset::C_highestPresetID)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XremoveChild: Invalid preset ID");
        return;
    }

    XNamedContainer::XremoveChild (child);
    xrebuildPresetLists();
}

bool XProjectPresetContainer::xacceptsChildObjectID (KorvelObjectID id) const
{
    return id == C_presetObjectID;
}

bool XProjectPresetContainer::XloadXML (XmlElement* element)
{
    const bool loaded = XNamedContainer::XloadXML (element);
    // Done whether or not the load succeeded, so that the lists match whatever children are held
    // at this point.
    xrebuildPresetLists();
    return loaded;
}

bool XProjectPresetContainer::XloadXMLAttribute (XmlElement* element)
{
    if (! XNamedContainer::XloadXMLAttribute (element))
        return false;

    // Absent and unreadable are told apart: a file without the attribute gives 200, one with text
    // such as "abc" gives 1000 and a log line. When the base class fails above, both fields keep
    // their values.
    lastOnlinePreset = XreadPresetIDAttribute (*element, "LAST_ONLINE", C_lastPowerOffPresetAltID, "XProjectPresetContainer::XloadXMLAttribute");
    lastOfflinePreset = XreadPresetIDAttribute (*element, "LAST_OFFLINE", C_lastPowerOffPresetAltID, "XProjectPresetContainer::XloadXMLAttribute");
    return true;
}

bool XProjectPresetContainer::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The start tag is left without its closing bracket, because the attributes still have to
    // follow it during the base call. The chain stops at the first failed write, so nothing is
    // appended after a gap.
    return XXMLUtility::XappendText (stream, "\n<" + C_elementTag)
        && XNamedContainer::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</" + C_elementTag + ">");
}

bool XProjectPresetContainer::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    return XNamedContainer::XupdateXMLAttribute (stream, second, third)
        && XXMLUtility::XappendText (stream, C_lastOnlineTag + String (lastOnlinePreset) + C_endQuote
                                                 + C_lastOfflineTag + String (lastOfflinePreset) + C_endQuote);
}

//==============================================================================
bool XProjectPresetContainer::XaddProjectPresetData (uint16 presetID, const String& name, bool noMute)
{
    if (presetID > XProjectPreset::C_highestPresetID)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:" + String (presetID));
        return false;
    }

    if (name.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string.");
        return false;
    }

    if (xfindPreset (presetID) != nullptr || xfindPresetNamed (name) != nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name");
        return false;
    }

    // The unique_ptr owns the new object until it is handed over, so a factory result of another
    // class is deleted on the early return.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (C_presetObjectID, this, nullptr));
    auto* preset = dynamic_cast<XProjectPreset*> (object.get());
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XaddProjectPresetData: Error creating preset.");
        return false;
    }

    // Number and name must be set before XaddChild, which tests both and copies them into the
    // lists; set later, the preset would be logged as invalid or filed under the wrong number.
    preset->presetID = presetID;
    preset->presetName = name;
    preset->noMute = noMute;
    XaddChild (object.release());
    xnotifyListeners();
    return true;
}

bool XProjectPresetContainer::XremoveProjectPresetData (uint16 presetID)
{
    auto* preset = xfindPreset (presetID);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XremoveProjectPresetData: Cannot locate preset:" + String (presetID));
        return false;
    }

    // The pointer must not be used after this call, since the removal may have ended the preset.
    XremoveChild (preset);
    xnotifyListeners();
    return true;
}

bool XProjectPresetContainer::XmodifyProjectPresetName (uint16 presetID, const String& name)
{
    auto* preset = xfindPreset (presetID);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XmodifyProjectPresetName: Cannot locate preset:" + String (presetID));
        return false;
    }

    // An empty name would drop the preset from the devices' images, and a name another preset
    // has would make look-ups by name find only one of them: refused as the add refuses them.
    if (name.isEmpty())
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XmodifyProjectPresetName: Preset name cannot be empty string.");
        return false;
    }

    // A preset may be given the name it already has: the search then finds the preset itself, the
    // test lets it pass, and the listeners are told although nothing changed.
    if (auto* named = xfindPresetNamed (name); named != nullptr && named != preset)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XmodifyProjectPresetName: Duplicate name:" + name);
        return false;
    }

    preset->presetName = name;
    xrebuildPresetLists();
    xnotifyListeners();
    return true;
}

bool XProjectPresetContainer::XsetProjectPresetMuteOnAction (uint16 presetID, bool noMute)
{
    auto* preset = xfindPreset (presetID);
    if (preset == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XsetProjectPresetMuteOnAction: Cannot locate preset:" + String (presetID));
        return false;
    }

    preset->noMute = noMute;
    xnotifyListeners();
    return true;
}

//==============================================================================
XProjectPreset* XProjectPresetContainer::XgetProjectPreset (uint16 presetID)
{
    return xfindPreset (presetID);
}

String XProjectPresetContainer::XgetPresetName (uint16 presetID)
{
    if (presetID == C_lastPowerOffPresetID || presetID == C_lastPowerOffPresetAltID)
        return XLabelText::XgetLabel (C_lastPowerOffLabel);

    if (auto* preset = xfindPreset (presetID))
        return preset->XgetPresetName();

    XLogger::Xlog (XLogLevelError, "XProjectPresetContainer::XgetPresetName: Cannot locate preset:" + String (presetID));
    return XLabelText::XgetLabel (C_invalidPresetLabel);
}

uint16 XProjectPresetContainer::XgetPresetIDByName (const String& name)
{
    // The reserved label wins over the children, so a preset bearing the same text is not found by
    // it. Since a failed search gives the same result without a log line, a caller cannot tell the
    // two apart.
    if (name == XLabelText::XgetLabel (C_lastPowerOffLabel))
        return C_lastPowerOffPresetID;

    auto* preset = xfindPresetNamed (name);
    return preset != nullptr ? preset->XgetPresetID() : C_lastPowerOffPresetID;
}

// The pointer leads to a member and lasts as long as this container, but every rebuild refills the
// table, so a caller should copy a name rather than keep a reference to one entry.
const StringArray* XProjectPresetContainer::XgetPresetNamePointers()
{
    xrebuildPresetLists();
    return &presetNames;
}

const StringArray& XProjectPresetContainer::XgetpresetOptionNameList()
{
    xrebuildPresetLists();
    return optionNames;
}

// Entry i here belongs to entry i of XgetpresetOptionNameList. Either call rebuilds both lists, so
// the pair matches as long as no preset changes between the two calls.
const Array<int>& XProjectPresetContainer::XgetpresetOptionIDList()
{
    xrebuildPresetLists();
    return optionValues;
}

void XProjectPresetContainer::XsetLastAppliedOfflinePreset (uint16 presetID)
{
    if (presetID == lastOfflinePreset)
        return;

    lastOfflinePreset = presetID;
    XpropagateParentModifiedState (true);
}

void XProjectPresetContainer::XaddProjectPresetModifiedListener (XProjectPresetContainerListener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void XProjectPresetContainer::XremoveProjectPresetModifiedListener (XProjectPresetContainerListener* listener)
{
    listeners.remove (listener);
}

uint16 XProjectPresetContainer::XreadPresetIDAttribute (const XmlElement& element, const String& name, uint16 missing,
                                                        const String& reader)
{
    if (! element.hasAttribute (name))
        return missing;

    // Only a plain decimal number is a preset ID: a blank or a number with more after it would
    // otherwise be taken as some preset the file never named.
    const String text = element.getStringAttribute (name);
    // Spaces around the number are accepted, others are not: " 12 " reads as 12, while "1 2" and
    // "-5" become -1. Empty text needs its own test, because containsOnly is true for it.
    const String digits = text.trim();
    const int64 number = digits.isNotEmpty() && digits.containsOnly ("0123456789") ? XNumberParser::XparseInteger (digits) : -1;
    // The range is tested on the 64-bit value before the cast: 65541 cast first would become 5 and
    // pass as a real preset. A number such as 250, between the highest preset and 1000, is refused
    // as well.
    if ((number >= 0 && number <= XProjectPreset::C_highestPresetID) || number == C_lastPowerOffPresetAltID
        || number == C_lastPowerOffPresetID)
        return (uint16) number;

    XLogger::Xlog (XLogLevelError, reader + ": " + name + " out of range, read as " + String (C_lastPowerOffPresetID) + ":" + text);
    return C_lastPowerOffPresetID;
}

//==============================================================================
XProjectPreset* XProjectPresetContainer::xfindPreset (uint16 presetID) const
{
    int index = 0;
    while (auto* child = XgetNextObject (index))
        if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->XgetPresetID() == presetID)
            return preset;

    return nullptr;
}

XProjectPreset* XProjectPresetContainer::xfindPresetNamed (const String& name) const
{
    int index = 0;
    while (auto* child = XgetNextObject (index))
        if (auto* preset = dynamic_cast<XProjectPreset*> (child); preset != nullptr && preset->XgetPresetName() == name)
            return preset;

    return nullptr;
}

void XProjectPresetContainer::xrebuildPresetLists()
{
    presetNames.clearQuick();
    // Filled to full length first so that index and preset number agree: a lone preset 7 sits at
    // index 7 behind seven empty names. On a shorter array, set would append the name at the end
    // instead.
    for (int i = 0; i < C_maxNumberOfPresets; ++i)
        presetNames.add ({});

    optionNames.clearQuick();
    optionValues.clearQuick();
    optionNames.add (XLabelText::XgetLabel (C_lastPowerOffLabel));
    optionValues.add (C_lastPowerOffOptionValue);

    int index = 0;
    while (auto* child = XgetNextObject (index))
    {
        auto* preset = dynamic_cast<XProjectPreset*> (child);
        if (preset == nullptr)
            continue;

        const int presetID = preset->XgetPresetID();
        // The test for an empty place lets the first preset keep its number, as in xfindPreset. A
        // preset above 199 gets no place here but still appears in the choice lists.
        if (presetID <= XProjectPreset::C_highestPresetID && presetNames[presetID].isEmpty())
            presetNames.set (presetID, preset->XgetPresetName());

        optionNames.add (preset->XgetPresetName());
        // Preset 0 gets the value 1, because a JUCE ComboBox takes an item ID of 0 to mean that
        // nothing is chosen; preset 199 gets 200, just below the power-off value.
        optionValues.add (presetID + 1);
    }
}

void XProjectPresetContainer::xnotifyListeners()
{
    listeners.call ([this] (XProjectPresetContainerListener& listener) { listener.XpresetModified (this); });
}
