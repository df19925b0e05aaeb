/*
 * Holds one module of a DSP design as a schematic component and builds such modules from the JSON
 * text a processor reports. XcreateModulesFromDesignData decodes and parses the text, checks the
 * class IDs of the entries it will use, and only then asks the object factory for modules. A new
 * module supplies the channel parameter name by which xreadChannelCount finds the count in its
 * entry, so the module has to exist before its count can be read. The count is kept in
 * numberOfChannels, which cloning and the NUM_CH attribute carry along.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelAWDSP/XAWDSPModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XAWDSPModuleDefinition.h"
#include "KorvelUtility/XJSONReader.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XNumberParser.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <algorithm>
#include <limits>
#include <vector>

const String XAWDSPModuleComponent::C_numChannelTag (" NUM_CH=\"");

namespace
{
    const String C_designLogPrefix ("XAWDSPModuleComponent::XcreateModulesFromDesignData: ");

    // A hexadecimal number of the design text, at most eight digits (an optional "0x" before
    // them); false for anything else.
    bool xreadHex (const var& value, int64& number)
    {
        String text = value.toString().trim();
        if (text.startsWithIgnoreCase ("0x"))
            text = text.substring (2);
        // Eight hexadecimal digits are the most that fit 32 bits, so the conversion below loses
        // none. A bare "0x" is empty by now and is refused here.
        if (text.isEmpty() || text.length() > 8 || ! text.containsOnly ("0123456789abcdefABCDEF"))
            return false;
        // The converted value is signed, so it goes through uint32 first: "FFFFFFFF" becomes
        // 4294967295 and not -1, and callers never get a negative number.
        number = (int64) (uint32) text.getHexValue32();
        return true;
    }

    // The channel count the entry's control list gives for the channel parameter: the "size"
    // of the control of that name, 0 when there is none; false (logged) for a size that is no
    // count of 0 to the channel limit.
    bool xreadChannelCount (const var& entry, const String& channelParameter, int& count)
    {
        // Set first, so an entry without a control list or without a matching control succeeds
        // with 0 channels.
        count = 0;
        if (const auto* controls = entry.getProperty ("ctrlList", var()).getArray())
        {
            for (const auto& control : *controls)
            {
                // The first control that has both properties and the wanted name decides; later
                // ones of the same name are not looked at.
                if (! control.hasProperty ("ctrl_name") || ! control.hasProperty ("size")
                    || control.getProperty ("ctrl_name", var()).toString() != channelParameter)
                    continue;

                int64 size = 0;
                // The size is hexadecimal, so "10" means 16 channels.
                if (! xreadHex (control.getProperty ("size", var()), size) || size > XCompilableComponent::C_maxChannelCount)
                {
                    XLogger::Xlog (XLogLevelError, C_designLogPrefix + "Invalid channel count :"
                                                       + control.getProperty ("size", var()).toString());
                    return false;
                }
                count = (int) size;
                return true;
            }
        }
        return true;
    }
}

//==============================================================================
XAWDSPModuleComponent::XAWDSPModuleComponent() = default;
XAWDSPModuleComponent::~XAWDSPModuleComponent() = default;

void XAWDSPModuleComponent::XobjectInitialize()
{
    XCompilableComponent::XobjectInitialize();
    numberOfChannels = 1;
}

void XAWDSPModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XCompilableComponent::XobjectClone (target, flag);
    auto* module = dynamic_cast<XAWDSPModuleComponent*> (target);
    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XAWDSPModuleComponent::XobjectClone: Invalid object type!");
        return;
    }
    module->numberOfChannels = numberOfChannels;
}

bool XAWDSPModuleComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XCompilableComponent::XloadXMLAttribute (element))
        return false;

    // The count sizes the control panel the editor lays out per channel.
    const int count = element->getIntAttribute ("NUM_CH", 1);
    // The JUCE check accepts 0 as well, so a module saved with no channels loads again, while -1
    // is refused.
    if (! isPositiveAndNotGreaterThan (count, C_maxChannelCount))
    {
        XLogger::Xlog (XLogLevelError, "XAWDSPModuleComponent::XloadXMLAttribute: Invalid number of channel :" + String (count));
        return false;
    }
    numberOfChannels = count;
    return true;
}

bool XAWDSPModuleComponent::XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third)
{
    // A count of 1 is left out because XloadXMLAttribute takes 1 for a missing attribute. A count
    // of 0 is written, since it would otherwise come back as 1.
    return XCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && (numberOfChannels == 1
            || XXMLUtility::XappendText (stream, C_numChannelTag + String (numberOfChannels) + C_endQuote));
}

bool XAWDSPModuleComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The start tag is begun without its closing bracket, so the base part has to follow directly.
    // The chain stops at the first write that fails.
    return XXMLUtility::XappendText (stream, "\n<COMPONENT")
        && XCompilableComponent::XupdateXML (stream, first, second, third)
        && XXMLUtility::XappendText (stream, "\n</COMPONENT>");
}

// The pool methods answer with buffer 0 and leave both high marks as the caller passed them.
uint16 XAWDSPModuleComponent::XgetNextIOBuffer (int, uint16&, uint16&)          { return 0; }
void XAWDSPModuleComponent::XreleaseIOBuffer (int, uint16)                      {}
uint16 XAWDSPModuleComponent::XgetEmptyInputIOBuffer (int, uint16&, uint16&)    { return 0; }
uint16 XAWDSPModuleComponent::XgetEmptyOutputIOBuffer (int, uint16&, uint16&)   { return 0; }

XTaldorProcessType XAWDSPModuleComponent::XdetermineTaldorProcessType (KorvelValueDataType)
{
    return XTaldorProcessTypeDSP;
}

XComponentEditingAttributes* XAWDSPModuleComponent::XcreateEditingAttributes()
{
    return xobtainEditingAttributes (XDSPModuleComponent::C_editingAttributesObjectID);
}

String XAWDSPModuleComponent::XgetModuleTypeName() const
{
    if (auto* definition = dynamic_cast<XAWDSPModuleDefinition*> (XgetObjectDefinitionCache()))
        return definition->XgetDefinitionDescription();
    return {};
}

String XAWDSPModuleComponent::XgetChannelParameterName() const
{
    if (auto* definition = dynamic_cast<XAWDSPModuleDefinition*> (XgetObjectDefinitionCache()))
        return definition->XgetChannelParameterName();
    return {};
}

//==============================================================================
bool XAWDSPModuleComponent::XisAWModuleObjectID (int64 objectID) noexcept
{
    return std::find (std::begin (C_awModuleObjectIDs), std::end (C_awModuleObjectIDs), objectID)
        != std::end (C_awModuleObjectIDs);
}

bool XAWDSPModuleComponent::XgetDesignEntryObjectID (const var& entry, KorvelObjectID& objectID)
{
    const var classID = entry.getProperty ("classID", var());
    int64 number = 0;
    // Only the low 16 bits name the module kind, and higher bits are dropped for both the check
    // and the result. "0x00020809" gives 0x0809, which is 2057 and accepted; "0x0808" gives 2056
    // and is refused.
    if (! xreadHex (classID, number) || ! XisAWModuleObjectID (number & 0xffff))
    {
        XLogger::Xlog (XLogLevelError, "XAWDSPModuleComponent::XgetDesignEntryObjectID: Not an AW DSP module class ID :"
                                           + classID.toString());
        return false;
    }
    objectID = (KorvelObjectID) (number & 0xffff);
    return true;
}

bool XAWDSPModuleComponent::XcreateModulesFromDesignData (const void* bytes, size_t length, const XBaseObject* parent,
                                                          OwnedArray<XAWDSPModuleComponent>& modules)
{
    // The decoder is given the length as an int, so a longer block is refused before the cast
    // could change its value.
    if (bytes == nullptr || length > (size_t) std::numeric_limits<int>::max())
    {
        XLogger::Xlog (XLogLevelError, C_designLogPrefix + "No design data or too much of it");
        return false;
    }

    const String text = XUtility::XunescapeString (XUtility::XdecodeUTF8 (bytes, (int) length));
    var design;
    const auto parsed = XJSONReader::XparseText (text, design, C_maxDesignNesting);
    if (parsed.failed())
    {
        XLogger::Xlog (XLogLevelError, C_designLogPrefix + "Invalid design data: " + parsed.getErrorMessage());
        return false;
    }

    const auto* entries = design.getArray();
    if (entries == nullptr)
        return true;

    if (entries->size() > C_maxDesignEntries)
    {
        XLogger::Xlog (XLogLevelError, C_designLogPrefix + "Design lists " + String (entries->size())
                                           + " modules, more than " + String (C_maxDesignEntries));
        return false;
    }

    // Every entry is checked before the factory is asked for any module.
    std::vector<std::pair<const var*, KorvelObjectID>> accepted;
    for (const auto& entry : *entries)
    {
        // An entry that lacks one of the two properties is passed over and does not fail the
        // reading. This also covers a list element that is no object.
        if (! entry.hasProperty ("mod_name") || ! entry.hasProperty ("classID"))
            continue;

        KorvelObjectID objectID = 0;
        if (! XgetDesignEntryObjectID (entry, objectID))
            return false;
        // The pointer stays valid because design outlives this list and its array is not changed.
        accepted.emplace_back (&entry, objectID);
    }

    // The modules gather here first, so a failed return below deletes those already made and
    // leaves the caller's list as it was.
    OwnedArray<XAWDSPModuleComponent> made;
    for (const auto& [entry, objectID] : accepted)
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (objectID, parent, nullptr));
        std::unique_ptr<XAWDSPModuleComponent> module (dynamic_cast<XAWDSPModuleComponent*> (object.get()));
        if (module == nullptr)
        {
            XLogger::Xlog (XLogLevelError, C_designLogPrefix + "Cannot create AW DSP module object ID " + String (objectID));
            return false;
        }
        // Until this release object owns the new object, so one of another class is deleted on the
        // failed return above. From here on only module owns it.
        object.release();

        int channels = 0;
        if (! xreadChannelCount (*entry, module->XgetChannelParameterName(), channels))
            return false;

        // The list holds the modules before this one, so y runs 10, 80, 150. With a height of 60
        // that leaves 10 between two blocks.
        module->XsetComponentSizeAndPosition (10, 10 + 70 * made.size(), 100, 60);
        module->XsetName (entry->getProperty ("mod_name", var()).toString());
        module->XsetNumberOfChannel (channels);
        made.add (module.release());
    }

    for (auto* module : made)
        modules.add (module);
    // The caller's list owns the modules now; clearing without deletion keeps them from being
    // deleted here as well.
    made.clearQuick (false);
    return true;
}
