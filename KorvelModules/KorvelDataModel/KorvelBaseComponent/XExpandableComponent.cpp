#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XExpandableComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

const String XExpandableComponent::C_dynMaxOffsetTag (" DYN_MAX_OFFSET=\"");
const String XExpandableComponent::C_dynInputMaxTag (" DYN_INPUT_MAX=\"");
const String XExpandableComponent::C_dynOutputMaxTag (" DYN_OUTPUT_MAX=\"");
const String XExpandableComponent::C_dynFreqMaxTag (" DYN_FREQ_MAX=\"");
const String XExpandableComponent::C_dynInputLabelTag (" DYN_INPUT_LABEL=\"");
const String XExpandableComponent::C_dynOutputLabelTag (" DYN_OUTPUT_LABEL=\"");
const String XExpandableComponent::C_hasDynNameTag (" HAS_DYN_NAME=\"");
const String XExpandableComponent::C_perChInputTag (" PER_INPUT=\"");
const String XExpandableComponent::C_perChOutputTag (" PER_OUTPUT=\"");
const String XExpandableComponent::C_perChFreqTag (" PER_FREQUENCY=\"");
const String XExpandableComponent::C_perChCardTag (" PER_CARD=\"");
const String XExpandableComponent::C_perChDirTag (" CHANNEL_DIRECTION=\"");
const String XExpandableComponent::C_multiXOffsetTag (" MULTI_X_OFFSET=\"");
const String XExpandableComponent::C_multiYOffsetTag (" MULTI_Y_OFFSET=\"");

namespace
{
    const String C_dynNamePrefix ("DYN_NAME_");

    bool xisTrue (const XmlElement& element, const char* attribute)
    {
        return element.getStringAttribute (attribute) == "TRUE";
    }
}

void XExpandableComponent::XobjectInitialize()
{
    hasDynamicNames = false;
    dynamicNames.clear();
    perInput = perOutput = perFrequency = perCard = false;
    expandedCopy = false;
    dynamicMaxOffset = 0;
    dynamicInputMax = dynamicOutputMax = dynamicFrequencyMax = false;
    dynamicInputLabel = dynamicOutputLabel = false;
    vertical = false;
    perChannelXOffset = perChannelYOffset = 0;
    XSizableComponent::XobjectInitialize();
}

void XExpandableComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XSizableComponent::XobjectClone (target, flag);

    auto* expandable = dynamic_cast<XExpandableComponent*> (target);
    if (expandable == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XExpandableComponent::XobjectClone: Invalid object type!");
        return;
    }

    // Everything but the expanded-copy mark, which the target keeps.
    expandable->hasDynamicNames = hasDynamicNames;
    expandable->dynamicNames = dynamicNames;
    expandable->perInput = perInput;
    expandable->perOutput = perOutput;
    expandable->perFrequency = perFrequency;
    expandable->perCard = perCard;
    expandable->dynamicMaxOffset = dynamicMaxOffset;
    expandable->dynamicInputMax = dynamicInputMax;
    expandable->dynamicOutputMax = dynamicOutputMax;
    expandable->dynamicFrequencyMax = dynamicFrequencyMax;
    expandable->dynamicInputLabel = dynamicInputLabel;
    expandable->dynamicOutputLabel = dynamicOutputLabel;
    expandable->vertical = vertical;
    expandable->perChannelXOffset = perChannelXOffset;
    expandable->perChannelYOffset = perChannelYOffset;
}

bool XExpandableComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XSizableComponent::XloadXMLAttribute (element))
        return false;

    dynamicMaxOffset = element->getIntAttribute ("DYN_MAX_OFFSET", 0);
    perChannelXOffset = element->getIntAttribute ("MULTI_X_OFFSET", 0);
    perChannelYOffset = element->getIntAttribute ("MULTI_Y_OFFSET", 0);
    dynamicInputMax = xisTrue (*element, "DYN_INPUT_MAX");
    dynamicOutputMax = xisTrue (*element, "DYN_OUTPUT_MAX");
    dynamicFrequencyMax = xisTrue (*element, "DYN_FREQ_MAX");
    dynamicInputLabel = xisTrue (*element, "DYN_INPUT_LABEL");
    dynamicOutputLabel = xisTrue (*element, "DYN_OUTPUT_LABEL");
    hasDynamicNames = xisTrue (*element, "HAS_DYN_NAME");
    perInput = xisTrue (*element, "PER_INPUT");
    perOutput = xisTrue (*element, "PER_OUTPUT");
    perFrequency = xisTrue (*element, "PER_FREQUENCY");
    perCard = xisTrue (*element, "PER_CARD");
    vertical = element->getStringAttribute ("CHANNEL_DIRECTION") == "Vertical";

    // The list always holds the 257 entries of the file, never more.
    dynamicNames.clear();
    if (hasDynamicNames)
    {
        dynamicNames.ensureStorageAllocated (C_maxDynamicNames);
        for (int index = 0; index < C_maxDynamicNames; ++index)
            dynamicNames.add (element->getStringAttribute (C_dynNamePrefix + String (index)));
    }

    return true;
}

bool XExpandableComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    XXMLPieces pieces;
    return xgatherExpandableAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XExpandableComponent::xgatherExpandableAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    if (! xgatherSizableAttributes (pieces, stream))
        return false;

    // Most elements have none of these: one test of the fields passes them all by.
    if (dynamicMaxOffset == 0 && perChannelXOffset == 0 && perChannelYOffset == 0
        && ! (dynamicInputMax || dynamicOutputMax || dynamicFrequencyMax || dynamicInputLabel || dynamicOutputLabel
              || hasDynamicNames || perInput || perOutput || perFrequency || perCard))
        return true;

    auto write = [&pieces] (const String& tag, StringRef value) { return pieces.appendTagged (tag, value); };
    auto writeFlag = [&write] (const String& tag, bool flag) { return ! flag || write (tag, "TRUE"); };
    auto writeNumber = [&pieces] (const String& tag, int value) { return value == 0 || pieces.appendTaggedNumber (tag, value); };

    if (! (writeNumber (C_dynMaxOffsetTag, dynamicMaxOffset)
           && writeFlag (C_dynInputMaxTag, dynamicInputMax) && writeFlag (C_dynOutputMaxTag, dynamicOutputMax)
           && writeFlag (C_dynFreqMaxTag, dynamicFrequencyMax) && writeFlag (C_dynInputLabelTag, dynamicInputLabel)
           && writeFlag (C_dynOutputLabelTag, dynamicOutputLabel) && writeFlag (C_hasDynNameTag, hasDynamicNames)
           && writeFlag (C_perChInputTag, perInput) && writeFlag (C_perChOutputTag, perOutput)
           && writeFlag (C_perChFreqTag, perFrequency) && writeFlag (C_perChCardTag, perCard)))
        return false;

    if ((perInput || perOutput || perFrequency) && ! write (C_perChDirTag, vertical ? "Vertical" : "Horizontal"))
        return false;

    if (! (writeNumber (C_multiXOffsetTag, perChannelXOffset) && writeNumber (C_multiYOffsetTag, perChannelYOffset)))
        return false;

    if (hasDynamicNames)
    {
        const int count = jmin (dynamicNames.size(), C_maxDynamicNames);
        for (int index = 0; index < count; ++index)
        {
            const String& entry = dynamicNames[index];
            if (entry.isNotEmpty() && ! pieces.appendNumberedEscaped (C_dynNamePrefix, index, entry))
                return false;
        }
    }

    return true;
}

void XExpandableComponent::xlogRefusedNames (int count) const
{
    XLogger::Xlog (XLogLevelError, "XExpandableComponent::XsetDynamicDisplayNames: Too many dynamic names, refused "
                                       + String (count - C_maxDynamicNames) + " of " + String (count));
}

void XExpandableComponent::XsetDynamicDisplayNames (const StringArray& names)
{
    hasDynamicNames = true;
    dynamicNames.clear();

    if (names.size() > C_maxDynamicNames)
        xlogRefusedNames (names.size());

    const int count = jmin (names.size(), C_maxDynamicNames);
    for (int index = 0; index < count; ++index)
        dynamicNames.add (names[index]);

    XinvokeDataModelUpdatedCallback();
}

void XExpandableComponent::XsetDynamicDisplayNames (const Array<String*>* names)
{
    hasDynamicNames = true;
    dynamicNames.clear();

    if (names == nullptr)
        return;

    if (names->size() > C_maxDynamicNames)
        xlogRefusedNames (names->size());

    const int count = jmin (names->size(), C_maxDynamicNames);
    for (int index = 0; index < count; ++index)
    {
        const String* entry = names->getUnchecked (index);
        dynamicNames.add (entry != nullptr ? *entry : String());
    }

    XinvokeDataModelUpdatedCallback();
}

void XExpandableComponent::XclearDynamicDisplayNames()
{
    hasDynamicNames = false;
    dynamicNames.clear();
}

void XExpandableComponent::XcloneDynamicDisplayNames (XBaseObject* target)
{
    auto* expandable = dynamic_cast<XExpandableComponent*> (target);
    if (expandable == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XExpandableComponent::XcloneDynamicDisplayNames: Invalid object type!");
        return;
    }

    expandable->hasDynamicNames = hasDynamicNames;
    expandable->dynamicNames = dynamicNames;
}
