#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDragableDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"
#include <unordered_map>

/*  The definition of anything with IO points: counts per IO group, type and behaviour, with
    optional labels per point, read from the IO children of a DEFINITION element, and the input
    and output group counts that a component built from it may choose. The IO description is
    neither written nor cloned. */
class XConnectivityObjectDefinition : public XDragableDefinition
{
public:
    XConnectivityObjectDefinition() = default;
    ~XConnectivityObjectDefinition() override = default;

    // The draggable attributes, then every IO child; returns the definition ID, 0 when refused.
    unsigned int XloadXML (XmlElement* element) override;

    // The number of points of a dimension; 0 when it is not defined or out of range.
    int XgetDimension (int group, int type, int behavior) const;

    bool XgroupHasPoint (int group) const noexcept;
    bool XtypeHasPoint (int type) const noexcept;
    bool XbehaviorHasPoint (int behavior) const noexcept;

    // The label of point `index` of a dimension; the shared empty text when it has none.
    const String& XgetPinLabel (int group, int type, int behavior, uint16 index) const;

    const Array<int>& XgetPossibleInGroups() const noexcept             { return possibleInGroups; }
    const Array<int>& XgetPossibleOutGroups() const noexcept            { return possibleOutGroups; }
    const StringArray& XgetPossibleInGroupStrings() const noexcept      { return possibleInGroupTexts; }
    const StringArray& XgetPossibleOutGroupStrings() const noexcept     { return possibleOutGroupTexts; }
    bool XsupportPinLabelPropergation() const noexcept                  { return pinLabelPropagation; }
    int XgetInputOutputOffset() const noexcept                          { return ioOffset; }

    static constexpr int C_dimensionCount = KorvelIOGroupCount * KorvelIOTypeCount * KorvelIOBehaviorCount;  // 252
    static constexpr int C_groupNameSlots = 256;
    static constexpr int C_maxGroupNumber = 128;

    // "G_0_T_0_IN" ... "G_3_T_20_INOUT" in dimension-key order (group x 63 + type x 3 + behaviour).
    static const StringArray C_dimensionName;
    // "IN_1" ... "IN_128" / "OUT_1" ... "OUT_128" in the slots of the group counts, then empty slots.
    static const StringArray C_inGroupName;
    static const StringArray C_outGroupName;

    static int XgetDimensionKey (int group, int type, int behavior) noexcept
    {
        return group * (KorvelIOTypeCount * KorvelIOBehaviorCount) + type * KorvelIOBehaviorCount + behavior;
    }

private:
    void xloadIO (const XmlElement& io);

    int ioOffset = 0;
    bool pinLabelPropagation = true;
    std::unordered_map<int, int> dimensionCounts;   // dimension key -> number of points
    std::unordered_map<int64, String> pinLabels;    // key: dimension key << 16 | point index
    Array<int> possibleInGroups;
    Array<int> possibleOutGroups;
    StringArray possibleInGroupTexts;
    StringArray possibleOutGroupTexts;
    bool groupHasPoint[KorvelIOGroupCount] = {};
    bool typeHasPoint[KorvelIOTypeCount] = {};
    bool behaviorHasPoint[KorvelIOBehaviorCount] = {};

    JUCE_LEAK_DETECTOR (XConnectivityObjectDefinition)
};
