#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/KorvelDefinitionTypes.h"

class XConnectivityObjectDefinition;

/*  A connectivity component whose IO points its own definition lays out in dimension groups:
    group 0 once, group 1 once per input group, group 2 once per output group, group 3 once.
    The two group counts give modules with a variable number of channels their points. A
    user-defined block instead takes its points from counts per IO type that it sets itself
    (user point mode). Rebuilding works in place: a point that already sits at the right
    position with the right IO type and behaviour stays, with its links. */
class XModuleConnectivityComponent : public XConnectivityComponent
{
public:
    // The IO types that user point mode builds, in the order their points are laid out.
    static constexpr int C_userPointTypeCount = 6;
    static const int C_userPointTypes[C_userPointTypeCount];

    static const String C_numInGroupTag;     // " NUM_IN=\""
    static const String C_numOutGroupTag;    // " NUM_OUT=\""
    static const String C_numUserInTag;      // " U_IN_", followed by the IO type
    static const String C_numUserOutTag;     // " U_OUT_"

    // The rows of the two group counts.
    static constexpr KorvelPropertyID C_inGroupProperty = static_cast<KorvelPropertyID> (10);
    static constexpr KorvelPropertyID C_outGroupProperty = static_cast<KorvelPropertyID> (11);

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    // Builds or rebuilds both point lists; false (logged, lists untouched) without a
    // connectivity definition or when a list would hold more than 256 points.
    bool XreConstructIOPointsFromDefinition() override;

    //==============================================================================
    int XgetNumberOfInGroup() const noexcept     { return inGroups; }
    int XgetNumberOfOutGroup() const noexcept    { return outGroups; }
    // Takes the count and rebuilds; a negative count, or one that would make more than 256
    // points in a list, is refused and changes nothing.
    bool XsetNumberOfInGroup (int count);
    bool XsetNumberOfOutGroup (int count);

    bool XisUserPointMode() const noexcept    { return userPointMode; }
    // The user counts by IO type; 0 for any other type.
    int XgetUserInputCount (int type) const noexcept;
    int XgetUserOutputCount (int type) const noexcept;
    // Stores one count without rebuilding; refused for a type that user point mode does not
    // build, a negative count or a total above 256 in that list.
    bool XsetUserInputCount (int type, int count);
    bool XsetUserOutputCount (int type, int count);

protected:
    XModuleConnectivityComponent() = default;

    // The attributes XupdateXMLAttribute writes, gathered as XSizableComponent gathers them.
    bool xgatherModuleConnectivityAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    // Set by the user-defined block in its initialisation, before anything is loaded.
    void xsetUserPointMode (bool on) noexcept    { userPointMode = on; }

    // Whether a group count read from a file or chosen in a property row may be used: 0 (no
    // repetition) or a count that the definition offers. Kinds whose counts the schematic sets
    // from their hardware may widen it.
    virtual bool xisGroupCountAllowed (bool input, int count);

    // Makes a new point of the IO type through the object factory; null when none is made.
    virtual XIO* xcreatePoint (int type);

private:
    int inGroups = 0;
    int outGroups = 0;
    int userInputs[KorvelIOTypeCount] = {};
    int userOutputs[KorvelIOTypeCount] = {};
    bool userPointMode = false;

    struct XPointCursor;
    XConnectivityObjectDefinition* xgetConnectivityDefinition() const;
    bool xfitsLimits (const XConnectivityObjectDefinition* definition, int inputGroups, int outputGroups,
                      const int* inputs, const int* outputs) const;
    bool xchangeGroupCount (bool input, int count);
    bool xsetUserCount (int* counts, int type, int count);
    void xplacePoint (XPointCursor& cursor, int type, int behaviour, const String& label, int group, int repetition);

    JUCE_LEAK_DETECTOR (XModuleConnectivityComponent)
};
