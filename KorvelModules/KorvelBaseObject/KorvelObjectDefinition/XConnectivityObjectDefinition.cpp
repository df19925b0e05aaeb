/*
 * Reads the IO children of a definition element into two sparse maps, point counts and point
 * labels, both addressed by a dimension key that packs group, type and behaviour into one number.
 * The name table follows the order of that key, so a name's position is its key. xloadIO first
 * collects one child's attributes, then stores counts before labels, because a label is kept only
 * if the same child supplied the stored count. The getters rebuild the key from its parts and
 * answer 0, false or empty text for what is undefined or out of range.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XUtility.h"

namespace
{
    const char* const C_behaviorName[KorvelIOBehaviorCount] = { "IN", "OUT", "INOUT" };

    // The loop nesting must match XgetDimensionKey, since a name's position is used as its key:
    // group 1, type 2, IN gives 1 x 63 + 2 x 3 + 0 = 69, and entry 69 is G_1_T_2_IN.
    StringArray xmakeDimensionNames()
    {
        StringArray names;
        for (int group = 0; group < KorvelIOGroupCount; ++group)
            for (int type = 0; type < KorvelIOTypeCount; ++type)
                for (int behavior = 0; behavior < KorvelIOBehaviorCount; ++behavior)
                    names.add ("G_" + String (group) + "_T_" + String (type) + "_" + C_behaviorName[behavior]);
        return names;
    }

    StringArray xmakeGroupNames (const String& prefix)
    {
        StringArray names;
        for (int slot = 0; slot < XConnectivityObjectDefinition::C_groupNameSlots; ++slot)
            names.add (slot < XConnectivityObjectDefinition::C_maxGroupNumber ? prefix + String (slot + 1) : String());
        return names;
    }

    // The dimension key of each count attribute name, so that one pass over an IO element's
    // attributes finds every count and label.
    struct XDimensionKeys
    {
        XDimensionKeys()
        {
            for (int key = 0; key < XConnectivityObjectDefinition::C_dimensionCount; ++key)
                map.set (XConnectivityObjectDefinition::C_dimensionName[key], key);
        }

        HashMap<String, int> map { 509 };
    };

    // The table is built on the first call from C_dimensionName, which must be constructed before
    // any IO element is loaded.
    const HashMap<String, int>& xdimensionKeys()
    {
        static const XDimensionKeys keys;
        return keys.map;
    }

    constexpr int C_maxLabelIndex = 65535;

    // The index must fit in 16 bits, or it would spill into the dimension part. Dimension 5, point
    // 3 gives 5 x 65536 + 3 = 327683.
    int64 xlabelKey (int dimensionKey, int index) noexcept
    {
        return (static_cast<int64> (dimensionKey) << 16) | index;
    }

    // Keeps numbers and texts parallel; both ends are included and existing entries are not
    // checked for repeats.
    void xappendRange (Array<int>& numbers, StringArray& texts, int first, int last)
    {
        for (int n = first; n <= last; ++n)
        {
            numbers.add (n);
            texts.add (String (n));
        }
    }
}

const StringArray XConnectivityObjectDefinition::C_dimensionName = xmakeDimensionNames();
const StringArray XConnectivityObjectDefinition::C_inGroupName = xmakeGroupNames ("IN_");
const StringArray XConnectivityObjectDefinition::C_outGroupName = xmakeGroupNames ("OUT_");

//==============================================================================
unsigned int XConnectivityObjectDefinition::XloadXML (XmlElement* element)
{
    const unsigned int id = XDragableDefinition::XloadXML (element);
    if (id == 0)
        return 0;

    for (auto* io : element->getChildWithTagNameIterator ("IO"))
        xloadIO (*io);

    return id;
}

void XConnectivityObjectDefinition::xloadIO (const XmlElement& io)
{
    // A missing attribute leaves propagation on. With several IO children the last one decides
    // this flag and the offset.
    pinLabelPropagation = io.getStringAttribute ("SUPPORT_PROPAGATE") != "FALSE";
    ioOffset = io.getIntAttribute ("INPUTOUTPUT_OFFSET", 0);

    // One pass over the attributes; the first of a repeated attribute counts, as with a
    // look-up by name.
    int counts[C_dimensionCount] = {};
    // Seen flags are kept apart from the values because a first value of 0 or false must also
    // block a later repeat.
    bool countSeen[C_dimensionCount] = {};
    bool inGroup[C_maxGroupNumber + 1] = {};
    bool inSeen[C_maxGroupNumber + 1] = {};
    bool outGroup[C_maxGroupNumber + 1] = {};
    bool outSeen[C_maxGroupNumber + 1] = {};
    std::unordered_map<int64, String> labels;

    const auto& keys = xdimensionKeys();
    const int attributeCount = io.getNumAttributes();

    for (int i = 0; i < attributeCount; ++i)
    {
        const String& name = io.getAttributeName (i);

        if (name.startsWith ("G_"))
        {
            // Test with contains first: looking up a missing name yields 0, which is the valid key
            // of G_0_T_0_IN.
            if (keys.contains (name))
            {
                const int key = keys[name];
                if (! countSeen[key])
                {
                    countSeen[key] = true;
                    counts[key] = io.getAttributeValue (i).getIntValue();
                }
                continue;
            }

            // G_0_T_2_IN_5 splits at its last underscore into dimension G_0_T_2_IN (key 6) and
            // point 5. The label is only collected here, as its count may follow later among the
            // attributes.
            const int separator = name.lastIndexOfChar ('_');
            const int index = xparseIndex (name, separator + 1, C_maxLabelIndex);
            const String dimension = name.substring (0, separator);
            if (index >= 0 && keys.contains (dimension))
                labels.emplace (xlabelKey (keys[dimension], index), io.getAttributeValue (i));   // keeps the first
        }
        else if (name.startsWith ("IN_"))
        {
            const int n = xparseIndex (name, 3, C_maxGroupNumber);
            if (n >= 1 && ! inSeen[n])
            {
                inSeen[n] = true;
                inGroup[n] = io.getAttributeValue (i) == C_trueText;
            }
        }
        else if (name.startsWith ("OUT_"))
        {
            const int n = xparseIndex (name, 4, C_maxGroupNumber);
            if (n >= 1 && ! outSeen[n])
            {
                outSeen[n] = true;
                outGroup[n] = io.getAttributeValue (i) == C_trueText;
            }
        }
    }

    // Marks the dimensions whose count came from this child, so that the labels of a skipped
    // duplicate are dropped with it.
    bool storedHere[C_dimensionCount] = {};
    for (int key = 0; key < C_dimensionCount; ++key)
    {
        // A count of 0 or less does not claim the key, so a later IO child can still define that
        // dimension.
        if (counts[key] <= 0)
            continue;

        // Undoes the key arithmetic: 69 / 63 is group 1, the remainder 6 / 3 is type 2, and 69 % 3
        // is behaviour 0.
        groupHasPoint[key / (KorvelIOTypeCount * KorvelIOBehaviorCount)] = true;
        typeHasPoint[(key % (KorvelIOTypeCount * KorvelIOBehaviorCount)) / KorvelIOBehaviorCount] = true;
        behaviorHasPoint[key % KorvelIOBehaviorCount] = true;

        if (dimensionCounts.count (key) != 0)
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityObjectDefinition->XloadXML: Duplicate IO dimension data for :"
                                               + C_dimensionName[key] + ". Skipping!");
            continue;
        }

        dimensionCounts.emplace (key, counts[key]);
        storedHere[key] = true;
    }

    // Labels count only up to the stored number of points of their dimension.
    for (const auto& label : labels)
    {
        // Splits the label key again. With a count of 4, points 0 to 3 keep their labels and a
        // label for point 4 is dropped.
        const int key = static_cast<int> (label.first >> 16);
        const int index = static_cast<int> (label.first & 0xffff);
        if (storedHere[key] && index < counts[key] && label.second.isNotEmpty())
            pinLabels.emplace (label.first, label.second);
    }

    // A range flag overrides the single numbers, so IN_96 is ignored beside IN_1_TO_64. Without a
    // range, the numbers come out ascending whatever the attribute order.
    if (xreadFlag (io, "IN_1_TO_64"))
        xappendRange (possibleInGroups, possibleInGroupTexts, 1, 64);
    else if (xreadFlag (io, "IN_2_TO_64"))
        xappendRange (possibleInGroups, possibleInGroupTexts, 2, 64);
    else
        for (int n = 1; n <= C_maxGroupNumber; ++n)
            if (inGroup[n])
                xappendRange (possibleInGroups, possibleInGroupTexts, n, n);

    if (xreadFlag (io, "OUT_1_TO_64"))
        xappendRange (possibleOutGroups, possibleOutGroupTexts, 1, 64);
    else
        for (int n = 1; n <= C_maxGroupNumber; ++n)
            if (outGroup[n])
                xappendRange (possibleOutGroups, possibleOutGroupTexts, n, n);
}

//==============================================================================
int XConnectivityObjectDefinition::XgetDimension (int group, int type, int behavior) const
{
    // Each part is checked before the key is built, because a bad part could hit another
    // dimension: group 0, type 21 would give key 63, which is group 1, type 0, IN.
    if (! isPositiveAndBelow (group, (int) KorvelIOGroupCount) || ! isPositiveAndBelow (type, (int) KorvelIOTypeCount)
        || ! isPositiveAndBelow (behavior, (int) KorvelIOBehaviorCount))
        return 0;

    const auto found = dimensionCounts.find (XgetDimensionKey (group, type, behavior));
    return found != dimensionCounts.end() ? found->second : 0;
}

bool XConnectivityObjectDefinition::XgroupHasPoint (int group) const noexcept
{
    // The range test comes first so that a bad group never indexes the array.
    return isPositiveAndBelow (group, (int) KorvelIOGroupCount) && groupHasPoint[group];
}

bool XConnectivityObjectDefinition::XtypeHasPoint (int type) const noexcept
{
    return isPositiveAndBelow (type, (int) KorvelIOTypeCount) && typeHasPoint[type];
}

bool XConnectivityObjectDefinition::XbehaviorHasPoint (int behavior) const noexcept
{
    return isPositiveAndBelow (behavior, (int) KorvelIOBehaviorCount) && behaviorHasPoint[behavior];
}

// The reference points into the label map or to the shared empty text, so a caller that outlives
// this definition needs its own copy.
const String& XConnectivityObjectDefinition::XgetPinLabel (int group, int type, int behavior, uint16 index) const
{
    if (! isPositiveAndBelow (group, (int) KorvelIOGroupCount) || ! isPositiveAndBelow (type, (int) KorvelIOTypeCount)
        || ! isPositiveAndBelow (behavior, (int) KorvelIOBehaviorCount))
        return XUtility::C_stringEmpty;

    const auto found = pinLabels.find (xlabelKey (XgetDimensionKey (group, type, behavior), index));
    return found != pinLabels.end() ? found->second : XUtility::C_stringEmpty;
}
