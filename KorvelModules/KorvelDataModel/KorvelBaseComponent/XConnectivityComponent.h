#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"

class XIO;
class XLink;
class XCompilableComponent;

/*  A named component that owns IO points: an input list (input and input-output points) and
    an output list. The links between components go through these points; the component
    connects and disconnects its points for the links, re-connects them after a load and
    answers the loop and wire-tag checks. Subclasses build the points from their definitions. */
class XConnectivityComponent : public XNamedComponent
{
public:
    ~XConnectivityComponent() override;

    // Every point list holds at most this many points; every walk stops there.
    static constexpr int C_maxPoints = 256;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool deep) override;
    void XreMapObjectID (KorvelObjectID id) override;
    bool XpropagateChildModifiedState (bool modified) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem, int& mainCount,
                       int& subCount) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    void XdisconnectComponent() override;
    bool XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin, String& label,
                                                      String& message) override;
    bool XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin, bool flag,
                                                   String& label) override;
    bool XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component, XComponent* origin,
                                                                 String& label) override;
    void XupdateParentContainer (XComponent* container) override;
    // The component's drawing, then its points: inputs down its left edge, outputs down its right.
    bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;

    //==============================================================================
    int XgetNumberOfInputConnection() const noexcept     { return numberOfInputs; }
    int XgetNumberOfOutputConnection() const noexcept    { return numberOfOutputs; }
    // The point at that position; null outside the list.
    XIO* XgetInputPoint (int index) const noexcept       { return inputPoints[index]; }
    XIO* XgetOutputPoint (int index) const noexcept      { return outputPoints[index]; }

    int XgetNumberOfChannelInputConnectionOffset() const noexcept     { return inputOffset; }
    int XgetNumberOfChannelOutputConnectionOffset() const noexcept    { return outputOffset; }
    // Set by the rebuilds: the number of points of the first group built, and whether the lists
    // and offsets were built from the definition (a load then keeps the points it reads).
    void XsetNumberOfChannelInputConnectionOffset (int offset) noexcept     { inputOffset = offset; }
    void XsetNumberOfChannelOutputConnectionOffset (int offset) noexcept    { outputOffset = offset; }
    bool XisChannelOffsetDone() const noexcept                              { return channelOffsetDone; }
    void XsetChannelOffsetDone (bool done) noexcept                         { channelOffsetDone = done; }

    // Appends the shown label of every point from position `first` up to the count (null for a
    // missing point); the labels stay owned by the points.
    void XgetInputPointLabelList (int first, Array<const String*>& labels) const;
    void XgetOutputPointLabelList (int first, Array<const String*>& labels) const;

    // Builds or rebuilds both lists from the definition; every concrete kind overrides it.
    virtual bool XreConstructIOPointsFromDefinition();

    // Grows with new plain points or shrinks the list; counts above 256 are clamped with a warning.
    void XsetNumberOfInputConnection (int count);
    void XsetNumberOfOutputConnection (int count);

    //==============================================================================
    // Registering one link at one point, for the links; false (logged) when the point is
    // missing, has the wrong behaviour or refuses.
    bool XconnectInputPoint (int index, XLink* link);
    bool XconnectOutputPoint (int index, XLink* link);
    bool XconnectInOutSourcePoint (int index, XLink* link);
    bool XconnectInOutDestPoint (int index, XLink* link);
    bool XdisconnectInputPoint (int index, XLink* link);
    bool XdisconnectOutputPoint (int index, XLink* link);
    bool XdisconnectInOutSourcePoint (int index, XLink* link);
    bool XdisconnectInOutDestPoint (int index, XLink* link);

    // Re-connects the links of the output points, then of the input points; true when none failed.
    virtual bool XreConnectComponentLinks();
    // On a pasted copy: recreates the wires of `copied` that join two pasted components, by the
    // parallel lists of old and new component IDs, with their routes moved by (dx, dy).
    bool XreConnectComponentLinksFromPastedObjects (XConnectivityComponent* copied, const Array<unsigned short>& oldIDs,
                                                    const Array<unsigned short>& newIDs, int dx, int dy);

    // The link from output (or in-out) point `sourceIndex` of this component, whose ID must be
    // `sourceID`, to point `destIndex` of component `destID`; null when there is none.
    virtual XComponent* XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex,
                                                 unsigned short destID, int destIndex);
    virtual XComponent* XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex,
                                                         unsigned short destID, int destIndex);

    // False when an output point other than `point` already has a wire-tag link named `tag`.
    virtual bool XcheckLinkTagName (String& tag, XComponent* point);

    // True when no loop: the base answers true without walking. Kinds that pass signals through
    // walk on and answer true at once for a pass number already seen, false when they are the target.
    virtual bool XcheckLinkLoop (XComponent* target, bool flag, int passNumber);

    // The component as a compilable module, or null: the compile reaches a module over every
    // wire at every step and asks this instead of casting through the module hierarchy.
    virtual XCompilableComponent* XasCompilableComponent() noexcept    { return nullptr; }

protected:
    XConnectivityComponent() = default;

    // The attributes XupdateXMLAttribute writes, gathered as XSizableComponent gathers them.
    bool xgatherConnectivityAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    Array<XIO*>& xgetInputPoints() noexcept     { return inputPoints; }
    Array<XIO*>& xgetOutputPoints() noexcept    { return outputPoints; }
    void xsetCounts (int inputs, int outputs) noexcept    { numberOfInputs = inputs; numberOfOutputs = outputs; }
    // Gives the network-audio ports of each list their Dante index in list order, counting
    // inputs and outputs apart; each walk ends at the count or at the first missing point.
    void xnumberNetworkAudioPorts();
    // Other devices subscribe to a Dante channel by its label, so a new label must not be empty
    // nor repeat the label of another point of the same list (`amongInputs`). With `siblingType`
    // at 0 or more only the points of that type are compared. False sets message 224 or 225.
    bool xcheckDanteChannelLabel (const XIO* relabelled, bool amongInputs, int siblingType, const String& label,
                                  String& message) const;
    // Disconnects and deletes every point from position `first` to the end of the list.
    void xremovePointsFrom (Array<XIO*>& list, int first);
    // The element names this kind reads as points; the three tables have `count` entries each.
    void xsetAllowedNames (const String* inputs, const String* outputs, const String* inputOutputs, int count) noexcept;

    static const String C_numInPointTag;
    static const String C_numOutPointTag;
    static const String C_inOffsetTag;
    static const String C_outOffsetTag;
    static const String C_chOffsetDoneTag;

private:
    Array<XIO*> inputPoints;    // owned
    Array<XIO*> outputPoints;   // owned
    int numberOfInputs = 0;
    int numberOfOutputs = 0;
    bool channelOffsetDone = false;
    int inputOffset = 0;
    int outputOffset = 0;
    const String* allowedInputs = nullptr;
    const String* allowedOutputs = nullptr;
    const String* allowedInputOutputs = nullptr;
    int allowedCount = 0;

    bool xcarriesLabels();
    // The list an element of this name is read into (null when it names no point here);
    // inputOnly tells an input-only name from an input-output one.
    Array<XIO*>* xlistForElement (const String& name, bool& inputOnly);
    bool xloadOldLayout (XmlElement* element);
    bool xloadNewLayout (XmlElement* element);

    void xsetNumberOfPoints (Array<XIO*>& list, int& number, int count, const String& warning);
    static void xdeletePoints (Array<XIO*>& list);
    using XPointOperation = bool (XIO::*) (XLink*);
    bool xapplyToPoint (const Array<XIO*>& list, int index, bool needInOut, XPointOperation operation, XLink* link,
                        bool logRefusal, const String& message);

    JUCE_LEAK_DETECTOR (XConnectivityComponent)
};
