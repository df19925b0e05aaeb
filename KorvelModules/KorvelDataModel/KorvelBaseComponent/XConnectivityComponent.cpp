/*
 * Manages the input and output points of a component: it owns them in two lists, builds them from
 * XML or on request, and passes saving, drawing, wiring, label changes, cloning and modified-state
 * sweeps on to them. Each list has a separate count beside it, and many walks go only as far as
 * both allow, while clean-up walks cover the whole list. Entries can be null, so the walks test
 * each one. Loading accepts only element names from the allowed tables, which therefore have to be
 * set after initialisation and before points are read. During a save the write clears the marks of
 * written points and notes this, and the later modified-state pass relies on that note.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XModifiedMarkSweep.h"
#include "KorvelDataModel/KorvelSystem/XSystemIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelID/XBOMData.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XPrefetch.h"
#include "KorvelUtility/XXMLUtility.h"
#include <typeinfo>

namespace
{
    // The id given to the factory when xsetNumberOfPoints has to lengthen a list.
    constexpr KorvelObjectID C_plainPointID = 80000;

    // The lists of the points' own wires (the wires are asked for when a point is reached).
    void xprefetchLinkLists (const Array<XIO*>& inputs, const Array<XIO*>& outputs)
    {
        for (auto* list : { &inputs, &outputs })
            for (auto* point : *list)
                if (point != nullptr)
                    for (auto* links : { &point->XgetOutputLinks(), &point->XgetInOutSourceLinks() })
                        if (! links->isEmpty())
                            XPrefetch::XprefetchObject (links->begin(), (size_t) links->size() * sizeof (XLink*));
    }

    // Where the pins stand in a drawing: below the name bar, inside the box, one pin and a gap apart.
    constexpr int C_pinTop = 37;
    // Together these fix the columns and rows used in XprintDXF: the margin keeps a pin off the
    // left or right edge, the gap separates one pin from the next below it.
    constexpr int C_pinMargin = 2;
    constexpr int C_pinGap = 4;

    // How far a walk over a list goes: the count, the list's size and the limit, whichever is least.
    int xwalkEnd (const Array<XIO*>& list, int count)
    {
        // The result is an exclusive end that getUnchecked can be used below: a count of 10 with 8
        // entries gives 8. A count of zero or less gives an end at which the loops never start.
        return jmin (count, list.size(), XConnectivityComponent::C_maxPoints);
    }
}

// Each tag carries its leading space and opening quote, so a value and an end quote complete the
// attribute, as in NUM_IN_IO="8". The names must stay the same as those XloadXMLAttribute asks
// for, or saved values would read back as defaults.
const String XConnectivityComponent::C_numInPointTag (" NUM_IN_IO=\"");
const String XConnectivityComponent::C_numOutPointTag (" NUM_OUT_IO=\"");
const String XConnectivityComponent::C_inOffsetTag (" IN_OFFSET=\"");
const String XConnectivityComponent::C_outOffsetTag (" OUT_OFFSET=\"");
const String XConnectivityComponent::C_chOffsetDoneTag (" CH_OFFSET_DONE=\"");

XConnectivityComponent::~XConnectivityComponent()
{
    xdeletePoints (inputPoints);
    xdeletePoints (outputPoints);
}

void XConnectivityComponent::xdeletePoints (Array<XIO*>& list)
{
    // The list is emptied before the first delete, so code that looks at it while a point is being
    // destroyed finds no entries rather than pointers to points already gone. Wires are not
    // released here; callers that need that call XdisconnectComponent first.
    const auto owned = list;
    list.clear();
    for (auto* point : owned)
        delete point;
}

void XConnectivityComponent::XobjectInitialize()
{
    numberOfInputs = numberOfOutputs = 0;
    channelOffsetDone = false;
    inputOffset = outputOffset = 0;
    // The points belong to this component: an object initialised again after it was mapped to a
    // model (and so given points) would otherwise lose them.
    xdeletePoints (inputPoints);
    xdeletePoints (outputPoints);
    // Without the tables xlistForElement matches nothing, so xsetAllowedNames has to be called
    // again after this before a new-layout load can pick up points.
    allowedInputs = allowedOutputs = allowedInputOutputs = nullptr;
    allowedCount = 0;
    XNamedComponent::XobjectInitialize();
}

void XConnectivityComponent::xsetAllowedNames (const String* inputs, const String* outputs, const String* inputOutputs, int count) noexcept
{
    // Only the addresses are kept. The three arrays must outlive this component and each clone of
    // it, since XobjectClone hands the same addresses on, and each must hold at least count
    // entries because they are read with one shared index.
    allowedInputs = inputs;
    allowedOutputs = outputs;
    allowedInputOutputs = inputOutputs;
    allowedCount = count;
}

bool XConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XreConstructIOPointsFromDefinition: Function NOT IMPLEMENTED");
    return false;
}

//==============================================================================
bool XConnectivityComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    // The pieces are collected completely before writeTo runs, so a failure while gathering this
    // class's attributes skips that write. The two flags have no influence here.
    XXMLPieces pieces;
    return xgatherConnectivityAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XConnectivityComponent::xgatherConnectivityAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    if (! xgatherNamedAttributes (pieces, stream))
        return false;

    const auto appendNumber = [&pieces] (const String& tag, int value)
    {
        // A zero is skipped and reported as success, since loading takes an absent number as 0. An
        // input count of 8 with both offsets 0 therefore adds just the one numeric attribute for
        // the inputs.
        return value == 0 || pieces.appendTaggedNumber (tag, value);
    };

    // The chain fixes the order of the attributes and ends at the first piece that cannot be
    // appended. The flag is written only when true, because its absence already reads as false.
    return appendNumber (C_numInPointTag, numberOfInputs)
        && appendNumber (C_numOutPointTag, numberOfOutputs)
        && (! channelOffsetDone || pieces.appendTagged (C_chOffsetDoneTag, XXMLUtility::C_strue))
        && appendNumber (C_inOffsetTag, inputOffset)
        && appendNumber (C_outOffsetTag, outputOffset);
}

bool XConnectivityComponent::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    // The points are written one after the other: asked for together, they arrive together
    // while the component's own tag is written, and the lists of their wires after them.
    XPrefetch::XprefetchObjects (inputPoints, sizeof (XIO));
    XPrefetch::XprefetchObjects (outputPoints, sizeof (XIO));
    if (! XNamedComponent::XupdateXML (stream, first, second, third))
        return false;
    // Finding a point's link lists means reading the point itself, so this waits until the base
    // class has written its part and the points have had time to arrive.
    xprefetchLinkLists (inputPoints, outputPoints);

    // A point that was not written loses its wires on the next load: its failure is ours.
    // Within a save's sweep, a written point's marks are cleared while it is at hand.
    auto* sweep = XModifiedMarkSweep::XgetOpen();
    // The total is remembered so that the difference afterwards tells whether any point of this
    // component had marks to clear: 12 before and 14 after means yes, 12 and 12 means no.
    const size_t clearedBefore = sweep != nullptr ? sweep->XgetNumberOfCleared() : 0;
    for (const auto& [list, count] : { std::pair<Array<XIO*>*, int> { &inputPoints, numberOfInputs }, { &outputPoints, numberOfOutputs } })
        for (int i = 0; i < xwalkEnd (*list, count); ++i)
            if (auto* point = list->getUnchecked (i); point != nullptr)
            {
                // Leaving here skips XnotePointsCleared below, so a component whose write failed
                // is never noted as done and a later clearing pass still visits all its points.
                if (! point->XupdateXML (stream, first, second, third))
                    return false;
                if (sweep != nullptr)
                    sweep->XclearWrittenPoint (*point);
            }

    // The note is made even when nothing had to be cleared, because XpropagateChildModifiedState
    // needs to know both that the points were handled and whether any had been modified.
    if (sweep != nullptr)
        sweep->XnotePointsCleared (*this, sweep->XgetNumberOfCleared() != clearedBefore);
    return true;
}

bool XConnectivityComponent::XloadXMLAttribute (XmlElement* element)
{
    if (! XNamedComponent::XloadXMLAttribute (element))
        return false;

    // Counts come from files that reach us over the network: check them before anything is built.
    const int inputs = element->getIntAttribute ("NUM_IN_IO", 0);
    const int outputs = element->getIntAttribute ("NUM_OUT_IO", 0);
    // A count equal to C_maxPoints is accepted and one more is refused. The members are assigned
    // only after this test, so a refused element leaves the earlier counts and offsets of this
    // class in place.
    if (inputs < 0 || inputs > C_maxPoints || outputs < 0 || outputs > C_maxPoints)
    {
        XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XloadXMLAttribute: point count out of range :" + String (inputs) + " "
                                           + String (outputs));
        return false;
    }

    numberOfInputs = inputs;
    numberOfOutputs = outputs;
    inputOffset = element->getIntAttribute ("IN_OFFSET", 0);
    outputOffset = element->getIntAttribute ("OUT_OFFSET", 0);
    // Only the exact text TRUE sets the flag; a missing attribute or any other spelling reads as
    // false and sends XloadXML on to XreConstructIOPointsFromDefinition.
    channelOffsetDone = element->getStringAttribute ("CH_OFFSET_DONE") == "TRUE";
    return true;
}

bool XConnectivityComponent::XloadXML (XmlElement* element)
{
    if (! XNamedComponent::XloadXML (element))
        return false;

    // A single IN or OUT child is enough to choose the old layout for the whole element. The two
    // layouts are never mixed: the old one fills points that already exist, the new one creates a
    // point for each accepted child.
    const bool oldLayout = element->getChildByName ("IN") != nullptr || element->getChildByName ("OUT") != nullptr;
    if (! (oldLayout ? xloadOldLayout (element) : xloadNewLayout (element)))
        return false;

    // Duplicates can only be recognised once the points and their links have been read, so this
    // runs after either layout has loaded.
    for (int i = 0; i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
        if (auto* point = outputPoints.getUnchecked (i))
            point->XremoveDuplicateOutputLinks();

    xnumberNetworkAudioPorts();
    // When the offsets are marked as done the right side is not called at all. Otherwise the
    // result of rebuilding the points becomes the result of the whole load.
    return channelOffsetDone || XreConstructIOPointsFromDefinition();
}

void XConnectivityComponent::xnumberNetworkAudioPorts()
{
    for (const auto& [list, count] : { std::pair<Array<XIO*>*, int> { &inputPoints, numberOfInputs }, { &outputPoints, numberOfOutputs } })
    {
        // The number restarts at 0 for each list and moves on only at a network audio point, so a
        // list of network, other, network gives 0 and 1. The first null entry ends the walk for
        // that list.
        int danteIndex = 0;
        for (int i = 0; i < xwalkEnd (*list, count) && list->getUnchecked (i) != nullptr; ++i)
            if (auto* port = dynamic_cast<XSystemNetworkAudioIO*> (list->getUnchecked (i)))
                port->XsetPointDanteIndex (danteIndex++);
    }
}

bool XConnectivityComponent::xcheckDanteChannelLabel (const XIO* relabelled, bool amongInputs, int siblingType,
                                                      const String& label, String& message) const
{
    constexpr XLiteralID C_emptyDanteLabelMessage = 224;       // "Dante Output label cannot be empty. Please retry."
    constexpr XLiteralID C_duplicateDanteLabelMessage = 225;   // "Detected duplicate label name for Dante output channels :"

    // The message is written only when the answer is false, so a caller should read it only then.
    // An empty label is refused before the neighbours are looked at.
    if (label.isEmpty())
    {
        message = XLiteral::XgetString (C_emptyDanteLabelMessage);
        return false;
    }

    const auto& list = amongInputs ? inputPoints : outputPoints;
    for (int i = 0; i < xwalkEnd (list, amongInputs ? numberOfInputs : numberOfOutputs); ++i)
    {
        // The point being relabelled is passed over by address, so giving it the label it already
        // has is no duplicate. A negative siblingType compares against points of every type, any
        // other value only against points of that type. The comparison respects upper and lower
        // case.
        auto* other = list.getUnchecked (i);
        if (other != nullptr && other != relabelled
            && (siblingType < 0 || other->XgetIOIDPtr().XgetPointType() == siblingType)
            && other->XgetPointLabel() == label)
        {
            message = XLiteral::XgetString (C_duplicateDanteLabelMessage) + label;
            return false;
        }
    }
    return true;
}

void XConnectivityComponent::XgetInputPointLabelList (int first, Array<const String*>& labels) const
{
    // A negative first is treated as 0. A null point adds a null entry instead of being skipped,
    // so the entry at k, counted from where this call began to add, belongs to point first + k.
    // The array receives addresses of strings, not copies, and callers must check for null.
    for (int i = jmax (0, first); i < xwalkEnd (inputPoints, numberOfInputs); ++i)
        labels.add (inputPoints.getUnchecked (i) != nullptr ? &inputPoints.getUnchecked (i)->XgetPointLabelPointer() : nullptr);
}

void XConnectivityComponent::XgetOutputPointLabelList (int first, Array<const String*>& labels) const
{
    // Follows the same rules as the input list: one entry per position, null where there is no
    // point, and nothing added when first lies at or beyond the end.
    for (int i = jmax (0, first); i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
        labels.add (outputPoints.getUnchecked (i) != nullptr ? &outputPoints.getUnchecked (i)->XgetPointLabelPointer() : nullptr);
}

//==============================================================================
bool XConnectivityComponent::XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle)
{
    // The base class has already drawn its part when a null origin is refused, so a false result
    // does not mean that the stream is untouched.
    if (! XNamedComponent::XprintDXF (stream, origin, extent, handle) || origin == nullptr)
        return false;

    // Each pin is drawn with the component's size; the anchors step down one pin and a gap at a time.
    Point<int> size (XgetComponentWidth(), XgetComponentHeight());
    // Drawing heights grow upwards while component positions grow downwards, so y is subtracted:
    // an origin y of 1000 and a component y of 100 put the first pin at 1000 - 100 - 37 = 863.
    const int top = origin->y - XgetComponentY() - C_pinTop;
    const int left = origin->x + XgetComponentX() + C_pinMargin;
    // The pin's own width is taken off as well, because the anchor is its left side: with origin x
    // 0, component x 50 and width 120 the output column starts at 168 minus C_ioWidth.
    const int right = origin->x + XgetComponentX() + XgetComponentWidth() - XIO::C_ioWidth - C_pinMargin;

    for (const auto& [list, count, x] : { std::tuple<Array<XIO*>*, int, int> { &inputPoints, numberOfInputs, left },
                                          { &outputPoints, numberOfOutputs, right } })
    {
        // Both columns start again at the same top. The step down belongs to the loop header, so a
        // null entry leaves an empty slot and the pins after it keep the height that matches their
        // index.
        Point<int> anchor (x, top);
        for (int i = 0; i < xwalkEnd (*list, count); ++i, anchor.y -= XIO::C_ioHeight + C_pinGap)
            if (auto* point = list->getUnchecked (i); point != nullptr && ! point->XprintDXF (stream, &anchor, &size, handle))
                return false;
    }

    return true;
}

bool XConnectivityComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                                                 unsigned int)
{
    // The last argument from the caller is ignored and this fixed value goes to the base class
    // instead.
    return XNamedComponent::XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u);
}

bool XConnectivityComponent::xloadOldLayout (XmlElement* element)
{
    // The old layout describes points that must already stand in the lists, so they are built
    // first and the children then fill them in order.
    if (! XreConstructIOPointsFromDefinition())
        return false;

    struct Side { const char* tag; Array<XIO*>& list; int count; const char* loadError; const char* countError; };
    // The table copies the counts, so it has to be set up after the rebuild above, which may
    // change them. The lists are held by reference.
    const Side sides[] = {
        { "IN", inputPoints, numberOfInputs, "XConnectivityComponent::XloadXML: Error loading OLD Input point #",
          "XConnectivityComponent::XloadXML: Number of IO IN points not match with definition " },
        { "OUT", outputPoints, numberOfOutputs, "XConnectivityComponent::XloadXML: Error loading OLD Output point #",
          "XConnectivityComponent::XloadXML: Number of IO OUT points not match with definition " },
    };

    for (const auto& side : sides)
    {
        int i = 0;
        for (auto* child : element->getChildWithTagNameIterator (side.tag))
        {
            // Indexing a JUCE Array this way gives null beyond its end, so a file with more
            // children than points ends in the load error rather than reading outside the list.
            auto* point = side.list[i];
            if (point == nullptr || ! point->XloadXML (child))
            {
                XLogger::Xlog (XLogLevelError, side.loadError + String (i));
                return false;
            }
            // Set after the point has loaded, so that its position among the children decides the
            // index, whatever the load itself stored.
            point->XsetPointIndex (i);
            ++i;
        }

        // The loop can also end early: with a count of 8 and only 6 children, i is 6 and the load
        // is refused, as the last two points would have kept the definition's state.
        if (i != side.count)
        {
            XLogger::Xlog (XLogLevelError, side.countError + String (side.count) + " vs " + String (i));
            return false;
        }
    }

    return true;
}

bool XConnectivityComponent::xloadNewLayout (XmlElement* element)
{
    // The points read here replace any the component had: they let go of their wires first.
    for (auto* list : { &inputPoints, &outputPoints })
    {
        for (auto* point : *list)
            if (point != nullptr)
                point->XdisconnectComponent();
        xdeletePoints (*list);
    }
    // The counts are built up again from the points actually accepted, so the numbers given as
    // attributes do not decide how many points the component has.
    numberOfInputs = numberOfOutputs = 0;

    for (auto* child : element->getChildIterator())
    {
        const String& name = child->getTagName();
        bool inputOnlyTag = false;
        Array<XIO*>* list = xlistForElement (name, inputOnlyTag);
        // Children with other names are not errors; they may belong to another part of the
        // component and are passed over. The same holds below for a child without an object type.
        if (list == nullptr)
            continue;

        const KorvelObjectID id = XgetXMLObjectType (child);
        if (id == C_noObjectID)
            continue;

        // Tested before the object is created, so a list never grows past the limit. Points
        // accepted earlier stay in the lists with matching counts when the load stops here or at a
        // later refusal.
        if (list->size() >= C_maxPoints)
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XloadXML: more than 256 points in one list");
            return false;
        }

        // Only an IO point kind may become a point; anything else named by the file is refused.
        // The plain point is no kind: it writes no element of its own, so a file holding it
        // could not be read again after the next save.
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
        // The smart pointer keeps ownership through all the checks, so each refusal below also
        // deletes the object. The typeid test catches an object that is exactly XIO, while classes
        // derived from it pass.
        auto* point = dynamic_cast<XIO*> (object.get());
        if (point == nullptr || typeid (*point) == typeid (XIO) || ! point->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XloadXML: Error loading point " + name);
            return false;
        }

        // A point writes its element from its behaviour: an input element holding an output
        // point (or the reverse) would come back in the other list after the next save, with
        // the counts and the wires of the component changed.
        // Nor may a point whose own kind writes an element that this component does not read
        // into the same list (a control-logic point in a processor's card, say): it would be
        // dropped by the next load.
        const bool outputBehaviour = point->XgetPointBehavior() == KorvelIOBehaviorOutput;
        bool writtenInputOnly = false;
        // Three mismatches are refused: an output element with a point of another behaviour, an
        // input-only element with an output point, and a point whose own element name leads to the
        // other list or to none. An in/out element is not input-only, so the second test does not
        // apply to it.
        if ((list == &outputPoints && ! outputBehaviour) || (inputOnlyTag && outputBehaviour)
            || xlistForElement (point->XgetElementName(), writtenInputOnly) != list)
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XloadXML: point " + name + " of behaviour "
                                               + String (point->XgetPointBehavior()) + " refused");
            return false;
        }

        list->add (point);
        // The list holds the point from here on. Without the release the smart pointer would
        // delete it at the end of this turn and leave a dangling entry.
        object.release();
        // List and count grow together, which keeps the count equal to the list's size after a
        // new-layout load.
        ++(list == &inputPoints ? numberOfInputs : numberOfOutputs);
    }

    return true;
}

Array<XIO*>* XConnectivityComponent::xlistForElement (const String& name, bool& inputOnly)
{
    inputOnly = false;
    // The tables are searched entry by entry and the first match wins, with the input names of an
    // entry tested before its output name. An empty name matches nothing, even where a table has
    // empty entries.
    for (int k = 0; k < allowedCount && name.isNotEmpty(); ++k)
    {
        if (name == allowedInputs[k] || (allowedInputOutputs[k].isNotEmpty() && name == allowedInputOutputs[k]))
        {
            // A name found in both the input and the in/out table counts as input-only. The flag
            // matters to the caller because only an input-only element rules out an output point.
            inputOnly = name == allowedInputs[k];
            return &inputPoints;
        }
        if (name == allowedOutputs[k])
            return &outputPoints;
    }
    return nullptr;
}

// Takes the wires off every point but keeps the points, so the component can be wired again. It
// covers the whole lists, including entries beyond the counts.
void XConnectivityComponent::XdisconnectComponent()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                point->XdisconnectComponent();
}

void XConnectivityComponent::XupdateParentContainer (XComponent* container)
{
    XNamedComponent::XupdateParentContainer (container);
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                point->XupdateParentContainer (container);
}

//==============================================================================
void XConnectivityComponent::XsetNumberOfInputConnection (int count)
{
    xsetNumberOfPoints (inputPoints, numberOfInputs, count,
                        "XConnectivityComponent->XsetNumberOfInputConnection: Trying to set Number of Input to ");
}

void XConnectivityComponent::XsetNumberOfOutputConnection (int count)
{
    xsetNumberOfPoints (outputPoints, numberOfOutputs, count,
                        "XConnectivityComponent->XsetNumberOfOutput: Trying to set Number of Output to ");
}

// Brings a list to the wanted length and then sets its count; list and number must belong to the
// same side. From 2 to 5 adds three plain points, from 5 to 3 removes the last two, and -3 is
// treated as 0 and removes all. Existing points below the new length are kept with their wires.
void XConnectivityComponent::xsetNumberOfPoints (Array<XIO*>& list, int& number, int count, const String& warning)
{
    if (count == number)
        return;

    if (count > C_maxPoints)
    {
        XLogger::Xlog (XLogLevelWarning, warning + String (count) + ", set to max " + String (C_maxPoints) + " instead!");
        count = C_maxPoints;
    }
    count = jmax (0, count);

    // An entry is added even if the cast gives null, so the loop always comes to its end; this is
    // one reason why the walks over the lists test for null.
    while (list.size() < count)
        list.add (dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_plainPointID, this, nullptr)));

    xremovePointsFrom (list, count);
    number = count;
}

// Works from the end towards first, so the positions still to be visited do not shift: with five
// points and first 3, index 4 goes and then index 3. A negative first removes everything, and one
// at or beyond the size removes nothing.
void XConnectivityComponent::xremovePointsFrom (Array<XIO*>& list, int first)
{
    // A removed point first lets go of every wire at it, so that no source point keeps a link
    // that ends at a deleted point; it does so while it still stands at its position, where
    // the wires find their ends.
    for (int k = list.size(); --k >= jmax (0, first);)
    {
        if (auto* point = list.getUnchecked (k))
            point->XdisconnectComponent();
        delete list.removeAndReturn (k);
    }
}

//==============================================================================
bool XConnectivityComponent::xapplyToPoint (const Array<XIO*>& list, int index, bool needInOut, XPointOperation operation,
                                            XLink* link, bool logRefusal, const String& message)
{
    // An index outside the list gives null here, so the callers need no range check of their own.
    // A point that is not in/out is treated as missing when the operation needs one, and ends in
    // the same error.
    auto* point = list[index];
    if (point != nullptr && needInOut && point->XgetPointBehavior() != KorvelIOBehaviorInOut)
        point = nullptr;

    if (point != nullptr)
    {
        // A refused connect is logged by the point; a refused disconnect is logged here as well.
        const bool done = (point->*operation) (link);
        // Control goes on to the log only for a missing point or for a refused disconnect, and the
        // result is false in both cases.
        if (done || ! logRefusal)
            return done;
    }

    // The number of points is added only when an input connect finds no point, where it shows
    // whether the index lay beyond the list.
    XLogger::Xlog (XLogLevelError, message + String (index) + (point == nullptr && operation == &XIO::XaddInputLink
                                                                   ? " Available Points:" + String (list.size()) : String()));
    return false;
}

bool XConnectivityComponent::XconnectInputPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, false, &XIO::XaddInputLink, link, false,
                          "XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:");
}

bool XConnectivityComponent::XconnectOutputPoint (int index, XLink* link)
{
    return xapplyToPoint (outputPoints, index, false, &XIO::XaddOutputLink, link, false,
                          "XConnectivityComponent::XconnectOutputPoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XconnectInOutSourcePoint (int index, XLink* link)
{
    // In/out points are kept among the inputs, so both ends of such a wire are looked up in
    // inputPoints. The true argument turns away a point there that is a plain input.
    return xapplyToPoint (inputPoints, index, true, &XIO::XaddInOutSourceLink, link, false,
                          "XConnectivityComponent::XconnectInOutSourcePoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XconnectInOutDestPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XaddInOutDestLink, link, false,
                          "XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XdisconnectInputPoint (int index, XLink* link)
{
    // The disconnect calls ask for refusals to be logged, unlike the connect calls above, so a
    // wire that the point would not remove leaves a message naming the index.
    return xapplyToPoint (inputPoints, index, false, &XIO::XremoveInputLink, link, true,
                          "XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:");
}

bool XConnectivityComponent::XdisconnectOutputPoint (int index, XLink* link)
{
    return xapplyToPoint (outputPoints, index, false, &XIO::XremoveOutputLink, link, true,
                          "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:");
}

bool XConnectivityComponent::XdisconnectInOutSourcePoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XremoveInOutSourceLink, link, true,
                          "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:");
}

bool XConnectivityComponent::XdisconnectInOutDestPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XremoveInOutDestLink, link, true,
                          "XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Source Point index:");
}

//==============================================================================
bool XConnectivityComponent::XreConnectComponentLinks()
{
    // A failed point is logged and remembered, but the walk goes on, so one broken link does not
    // keep the others from being connected. A false result therefore means that some points may
    // still have been connected.
    bool result = true;

    for (int i = 0; i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
    {
        auto* point = outputPoints.getUnchecked (i);
        if (point != nullptr && ! point->XreConnectIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Output Point index:" + String (i));
            result = false;
        }
    }

    for (int i = 0; i < xwalkEnd (inputPoints, numberOfInputs); ++i)
    {
        auto* point = inputPoints.getUnchecked (i);
        if (point != nullptr && ! point->XreConnectIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Input Point index:" + String (i));
            result = false;
        }
    }

    return result;
}

XComponent* XConnectivityComponent::XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    // The question is answered only by the component the wire starts from. The index itself is
    // guarded by the list access below, which gives null outside the list.
    if (sourceID != XgetComponentID() || sourceIndex > numberOfOutputs)
        return nullptr;

    auto* point = outputPoints[sourceIndex];
    return point != nullptr ? point->XgetOutputLinkComponent (destID, destIndex) : nullptr;
}

XComponent* XConnectivityComponent::XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID,
                                                                     int destIndex)
{
    if (sourceID != XgetComponentID() || sourceIndex > numberOfInputs)
        return nullptr;

    // A wire between in/out points starts at an entry of inputPoints, which is why the inputs are
    // searched here and not the outputs.
    auto* point = inputPoints[sourceIndex];
    return point != nullptr ? point->XgetInputAndOutputLinkComponent (destID, destIndex) : nullptr;
}

bool XConnectivityComponent::XcheckLinkTagName (String& tag, XComponent* point)
{
    for (int i = 0; i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
    {
        // The given point is left out, so a tag does not clash with the point that already bears
        // it. The first output that refuses the tag decides the answer.
        auto* output = outputPoints.getUnchecked (i);
        if (output != nullptr && output != point && ! output->XcheckLinkTagName (tag))
            return false;
    }

    return true;
}

bool XConnectivityComponent::XcheckLinkLoop (XComponent*, bool, int)
{
    return true;
}

//==============================================================================
namespace
{
    // The output point that carries on a label arriving at input point `arrival`: the first,
    // other than the origin, with the same IO type, group, group index and point index.
    XIO* xmatchingOutput (const Array<XIO*>& outputs, XComponent* arrival, XComponent* origin)
    {
        // The arrival comes as a general component. If it is no point, null is returned, and the
        // three label methods below take that as nothing to carry on, not as an error.
        auto* input = dynamic_cast<XIO*> (arrival);
        if (input == nullptr)
            return nullptr;

        for (auto* point : outputs)
            if (point != nullptr && point != origin
                && point->XgetIOIDPtr().XgetPointType() == input->XgetIOIDPtr().XgetPointType()
                && point->XgetGroupType() == input->XgetGroupType() && point->XgetGroupIndex() == input->XgetGroupIndex()
                && point->XgetPointIndex() == input->XgetPointIndex())
                return point;

        return nullptr;
    }
}

bool XConnectivityComponent::xcarriesLabels()
{
    // Labels pass through only when the cached definition is of the connectivity kind and supports
    // it; a missing definition counts as no.
    auto* definition = dynamic_cast<XConnectivityObjectDefinition*> (XgetObjectDefinitionCache());
    return definition != nullptr && definition->XsupportPinLabelPropergation();
}

bool XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* component, XComponent* origin,
                                                                          String& label, String& message)
{
    // True means that nothing objects, so a component that does not pass labels on, or has no
    // matching output, ends the chain with success.
    if (! propagate || ! xcarriesLabels())
        return true;

    auto* output = xmatchingOutput (outputPoints, component, origin);
    // The origin is handed on unchanged along the chain, so xmatchingOutput can leave out the
    // point where the change began when the label comes round to its component again.
    return output == nullptr || output->XtriggerConnectivityComponentCheckLabelName (true, nullptr, origin, label, message);
}

bool XConnectivityComponent::XtriggerConnectivityComponentLabelChange (bool propagate, XComponent* component, XComponent* origin,
                                                                       bool flag, String& label)
{
    if (! propagate || ! xcarriesLabels())
        return true;

    auto* output = xmatchingOutput (outputPoints, component, origin);
    // This call names the output itself as the component, whereas the check before it and the
    // processing after it pass null in that place.
    return output == nullptr || output->XtriggerConnectivityComponentLabelChange (true, output, origin, flag, label);
}

bool XConnectivityComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool propagate, XComponent* component,
                                                                                     XComponent* origin, String& label)
{
    // The base class step runs even when nothing is to be passed on, and its failure ends the
    // processing before any output is reached.
    if (! XNamedComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (propagate, component, origin, label))
        return false;

    if (! propagate || ! xcarriesLabels())
        return true;

    auto* output = xmatchingOutput (outputPoints, component, origin);
    return output == nullptr || output->XtriggerConnectivityComponentPostLabelChangeProcessing (true, nullptr, origin, label);
}

//==============================================================================
void XConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    // The base part is copied before the target's type is tested, so a target of another kind is
    // logged only after that step.
    XNamedComponent::XobjectClone (target, deep);

    auto* copy = dynamic_cast<XConnectivityComponent*> (target);
    if (copy == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The name tables, counts and flag are in place before the copy builds its own points, as the
    // rebuild may depend on them.
    copy->xsetAllowedNames (allowedInputs, allowedOutputs, allowedInputOutputs, allowedCount);
    copy->numberOfInputs = numberOfInputs;
    copy->numberOfOutputs = numberOfOutputs;
    copy->channelOffsetDone = channelOffsetDone;
    copy->XreConstructIOPointsFromDefinition();

    // No point is created here: the contents go into points the copy already has. With 8 points on
    // this side and 6 in the copy, the first 6 are filled, and pairs with a null on either side
    // are passed over.
    for (const auto& [from, to, count] : { std::tuple<Array<XIO*>*, Array<XIO*>*, int> { &inputPoints, &copy->inputPoints, numberOfInputs },
                                           { &outputPoints, &copy->outputPoints, numberOfOutputs } })
        for (int k = 0; k < jmin (xwalkEnd (*from, count), to->size()); ++k)
            if (auto* point = from->getUnchecked (k); point != nullptr && to->getUnchecked (k) != nullptr)
                point->XobjectClone (to->getUnchecked (k), deep);
}

void XConnectivityComponent::XreMapObjectID (KorvelObjectID id)
{
    // The base class takes the new id first, so that the points are rebuilt afterwards for the new
    // object kind and not for the old one. The result of the rebuild is not reported to the
    // caller.
    XNamedComponent::XreMapObjectID (id);
    XreConstructIOPointsFromDefinition();
}

bool XConnectivityComponent::XpropagateChildModifiedState (bool modified)
{
    // The points that a save's write already cleared are passed by; any beyond them (past the
    // counts the write keeps to) are cleared here.
    bool any = false;
    // The short way exists only for clearing. When marks are being set no sweep is consulted, and
    // every point is visited.
    const auto* sweep = modified ? nullptr : XModifiedMarkSweep::XgetOpen();
    if (sweep != nullptr && sweep->XarePointsCleared (*this, any))
    {
        // The call stands to the left of the || here and in the loops below. The other way round,
        // the first true result would keep the remaining points from being visited and their marks
        // would stay.
        any = XNamedComponent::XpropagateChildModifiedState (modified) || any;
        // Starts where the write stopped: with a count of 4 and 6 entries, the points at 4 and 5
        // are still to be cleared.
        for (const auto& [list, count] : { std::pair<Array<XIO*>*, int> { &inputPoints, numberOfInputs }, { &outputPoints, numberOfOutputs } })
            for (int i = xwalkEnd (*list, count); i < list->size(); ++i)
                if (auto* point = list->getUnchecked (i))
                    any = point->XpropagateChildModifiedState (modified) || any;
        return any;
    }

    XPrefetch::XprefetchObjects (inputPoints, sizeof (XIO));
    XPrefetch::XprefetchObjects (outputPoints, sizeof (XIO));
    any = XNamedComponent::XpropagateChildModifiedState (modified);
    // As in XupdateXML, the lists of wires are asked for only after the points themselves, with
    // the base class step in between.
    xprefetchLinkLists (inputPoints, outputPoints);
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                any = point->XpropagateChildModifiedState (modified) || any;
    return any;
}

// Called on a pasted component with the component it was copied from. Points are paired by index,
// and each one rebuilds its links from its original with the help of the old and new ids.
bool XConnectivityComponent::XreConnectComponentLinksFromPastedObjects (XConnectivityComponent* copied, const Array<unsigned short>& oldIDs,
                                                                        const Array<unsigned short>& newIDs, int dx, int dy)
{
    if (copied == nullptr)
        return false;

    bool result = true;
    struct Side { Array<XIO*>& mine; int myCount; Array<XIO*>& theirs; int theirCount; const char* message; };
    const Side sides[] = {
        { outputPoints, numberOfOutputs, copied->outputPoints, copied->numberOfOutputs,
          "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Output Point index:" },
        { inputPoints, numberOfInputs, copied->inputPoints, copied->numberOfInputs,
          "XConnectivityComponent::XreConnectComponentLinksFromPastedObjects: Error conencting Input Point index:" },
    };

    for (const auto& side : sides)
    {
        // The shorter side sets the end, so both getUnchecked calls stay inside their lists when
        // the two components differ in their number of points.
        for (int i = 0; i < jmin (xwalkEnd (side.mine, side.myCount), xwalkEnd (side.theirs, side.theirCount)); ++i)
        {
            auto* point = side.mine.getUnchecked (i);
            auto* original = side.theirs.getUnchecked (i);
            // An original without connections needs no work and is no failure. A failed pair is
            // logged and the rest are still tried, so the result tells only whether all went well.
            if (point != nullptr && original != nullptr && original->XisConnected()
                && ! point->XreConnectIOLinksFromPastedObjects (original, oldIDs, newIDs, dx, dy))
            {
                XLogger::Xlog (XLogLevelError, side.message + String (i));
                result = false;
            }
        }
    }

    return result;
}

void XConnectivityComponent::XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list, bool mainItem,
                                           int& mainCount, int& subCount)
{
    if (entry == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XfillBOMList: null bomData");
        return;
    }

    XNamedComponent::XfillBOMList (entry, addToList, added, list, mainItem, mainCount, subCount);

    // The first arriving wire fills the component's own row; every further wire gets a row of its own.
    bool wireWritten = false;
    for (int i = 0; i < xwalkEnd (inputPoints, numberOfInputs); ++i)
    {
        if (auto* point = inputPoints.getUnchecked (i))
        {
            // The flag plays two parts: it goes in as the choice to add a row and comes back set
            // once a wire has been written. Until then each point is offered the component's own
            // row, so with the first two inputs unconnected the third can still fill it. Later
            // points get null and add rows of their own.
            point->XfillBOMList (wireWritten ? nullptr : entry, wireWritten, wireWritten, list, false, mainCount, subCount);
        }
    }

    // Reached with the flag still false when no input reported a wire, including when there are no
    // inputs, so the component's row does not keep an empty connection.
    if (! wireWritten)
        entry->inputConnection = "None";
}
