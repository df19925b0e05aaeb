/*
 * Builds and keeps the input and output point lists of a module from its object definition, or
 * from per-type user counts when user point mode is on. Group counts and user counts are the
 * shared state: setters, cloning and XML loading store them, and
 * XreConstructIOPointsFromDefinition turns them into points, reusing those that still match. A
 * group count change checks the new totals against C_maxPoints first, then stores the count and
 * rebuilds at once. The user count setters and the XML loader only store, so the points follow at
 * the next rebuild. Saving writes the same counts back, leaving out zeros.
 */
#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XModuleConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XConnectivityObjectDefinition.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

// The order matters as well as the content: a rebuild in user point mode walks this table, so it
// decides which index each point gets. Links refer to their points by index, so reordering the
// entries would make stored indexes meet other points.
const int XModuleConnectivityComponent::C_userPointTypes[C_userPointTypeCount] = {
    KorvelIOTypeLocalAudio, KorvelIOTypeLocalLogic, KorvelIOTypeLocalControl,
    KorvelIOTypeCTLLogic, KorvelIOTypeCTLNumeric, KorvelIOTypeCTLByteStream
};

// The leading space separates the attribute from the one before it, and the loader reads the same
// name without the space and the quote.
const String XModuleConnectivityComponent::C_numInGroupTag (" NUM_IN=\"");
const String XModuleConnectivityComponent::C_numOutGroupTag (" NUM_OUT=\"");
// Only the front of an attribute name: the type number and C_equalQuote follow it. Type number 3
// with five inputs gives U_IN_3="5", which the loader looks up as "U_IN_" plus the type.
const String XModuleConnectivityComponent::C_numUserInTag (" U_IN_");
const String XModuleConnectivityComponent::C_numUserOutTag (" U_OUT_");

namespace
{
    // The repetitions of each dimension group: groups 0 and 3 once, group 1 per input group and
    // group 2 per output group.
    int xrepetitions (int group, int inputGroups, int outputGroups) noexcept
    {
        return group == KorvelIOGroupInput ? inputGroups : group == KorvelIOGroupOutput ? outputGroups : 1;
    }

    bool xisUserPointType (int type) noexcept
    {
        const auto* end = XModuleConnectivityComponent::C_userPointTypes + XModuleConnectivityComponent::C_userPointTypeCount;
        return std::find (XModuleConnectivityComponent::C_userPointTypes, end, type) != end;
    }

    int xsumOfUserCounts (const int* counts) noexcept
    {
        // Only the user point types are added up; a count stored under another type would not show
        // in the sum.
        int sum = 0;
        for (int type : XModuleConnectivityComponent::C_userPointTypes)
            sum += counts[type];
        return sum;
    }
}

// One list being rebuilt: its entries, its number of points before the rebuild and the position
// the next point goes to.
struct XModuleConnectivityComponent::XPointCursor
{
    Array<XIO*>& list;
    // Entries below this index may be reused or replaced. Those at or above it were added during
    // the current rebuild and are never taken for old points.
    int oldCount;
    int position = 0;
};

//==============================================================================
XConnectivityObjectDefinition* XModuleConnectivityComponent::xgetConnectivityDefinition() const
{
    // Null both when no definition is cached and when the cached one is of another kind, so each
    // caller has to handle a missing definition.
    return dynamic_cast<XConnectivityObjectDefinition*> (XgetObjectDefinitionCache());
}

void XModuleConnectivityComponent::XobjectInitialize()
{
    // The whole arrays are reset, not just the user types, so a count left from earlier use cannot
    // return when user point mode is switched on.
    std::fill (std::begin (userInputs), std::end (userInputs), 0);
    std::fill (std::begin (userOutputs), std::end (userOutputs), 0);
    userPointMode = false;
    XConnectivityComponent::XobjectInitialize();

    inGroups = outGroups = 0;
    if (const auto* definition = xgetConnectivityDefinition())
    {
        // The first choice offered is the default. With the choices 2, 4 and 8 a new module starts
        // with 2 groups; without choices it has none, and the points repeated per group are left
        // out.
        inGroups = definition->XgetPossibleInGroups().isEmpty() ? 0 : definition->XgetPossibleInGroups().getFirst();
        outGroups = definition->XgetPossibleOutGroups().isEmpty() ? 0 : definition->XgetPossibleOutGroups().getFirst();
    }
}

int XModuleConnectivityComponent::XgetUserInputCount (int type) const noexcept
{
    return isPositiveAndBelow (type, (int) KorvelIOTypeCount) ? userInputs[type] : 0;
}

int XModuleConnectivityComponent::XgetUserOutputCount (int type) const noexcept
{
    return isPositiveAndBelow (type, (int) KorvelIOTypeCount) ? userOutputs[type] : 0;
}

bool XModuleConnectivityComponent::XsetUserInputCount (int type, int count)
{
    return xsetUserCount (userInputs, type, count);
}

bool XModuleConnectivityComponent::XsetUserOutputCount (int type, int count)
{
    return xsetUserCount (userOutputs, type, count);
}

bool XModuleConnectivityComponent::xsetUserCount (int* counts, int type, int count)
{
    // The type test has to come first, since it guards the index into counts. The total is tested
    // as it would be after the change: with 3 and 5 stored, setting the 5 to 2 tests 3 + 5 - 5 + 2
    // = 5. A refused count leaves the old one in place.
    if (! xisUserPointType (type) || ! isPositiveAndNotGreaterThan (count, C_maxPoints)
        || xsumOfUserCounts (counts) - counts[type] + count > C_maxPoints)
        return false;

    counts[type] = count;
    return true;
}

bool XModuleConnectivityComponent::xisGroupCountAllowed (bool input, int count)
{
    // Zero is accepted even when the definition does not list it, or when there is no definition.
    if (count == 0)
        return true;

    const auto* definition = xgetConnectivityDefinition();
    return definition != nullptr && (input ? definition->XgetPossibleInGroups() : definition->XgetPossibleOutGroups()).contains (count);
}

bool XModuleConnectivityComponent::xfitsLimits (const XConnectivityObjectDefinition* definition, int inputGroups, int outputGroups,
                                                const int* inputs, const int* outputs) const
{
    // In user point mode the definition's dimensions play no part in the rebuild, so the group
    // counts are not looked at here.
    if (userPointMode)
        return xsumOfUserCounts (inputs) <= C_maxPoints && xsumOfUserCounts (outputs) <= C_maxPoints;

    // Without a definition there are no dimensions to add up; the rebuild itself refuses that
    // case.
    if (definition == nullptr)
        return true;

    // Wide sums: a definition's dimension may be any positive number.
    int64 inputTotal = 0, outputTotal = 0;
    for (int group = 0; group < KorvelIOGroupCount; ++group)
    {
        if (! definition->XgroupHasPoint (group))
            continue;

        const int64 repetitions = xrepetitions (group, inputGroups, outputGroups);
        for (int type = 0; type < KorvelIOTypeCount; ++type)
        {
            // Input-output points count as inputs because the rebuild puts them in the input list.
            // A fixed group with 2 inputs and an input group with 1 input and 1 input-output
            // point, repeated 4 times, give 2 + 4 * 2 = 10 entries.
            inputTotal += repetitions * (definition->XgetDimension (group, type, KorvelIOBehaviorInput)
                                         + (int64) definition->XgetDimension (group, type, KorvelIOBehaviorInOut));
            outputTotal += repetitions * definition->XgetDimension (group, type, KorvelIOBehaviorOutput);
        }
    }

    return inputTotal <= C_maxPoints && outputTotal <= C_maxPoints;
}

//==============================================================================
XIO* XModuleConnectivityComponent::xcreatePoint (int type)
{
    // The unique_ptr owns the new object until the cast has succeeded, so an object that is no XIO
    // is destroyed here. On success ownership passes to the caller. The type indexes a table
    // directly and must be a valid point type.
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XIO::C_IOTypeToObjectID[type], this, nullptr));
    auto* point = dynamic_cast<XIO*> (object.get());
    if (point != nullptr)
        object.release();
    return point;
}

void XModuleConnectivityComponent::xplacePoint (XPointCursor& cursor, int type, int behaviour, const String& label, int group,
                                                int repetition)
{
    auto& list = cursor.list;
    const int i = cursor.position;

    if (auto* existing = i < cursor.oldCount ? list[i] : nullptr)
    {
        // A point of the same type and behaviour stays the same object, and only its label is
        // refreshed. This is why a rebuild does not need to disconnect points that still fit their
        // position.
        if (existing->XgetIOIDPtr().XgetPointType() == type && existing->XgetPointBehavior() == behaviour)
        {
            existing->XsetPointBaseLabel (label);
            ++cursor.position;
            return;
        }

        // The old point is disconnected while it is still alive and in the list, then its entry is
        // emptied, and only then is it deleted, so the list never holds a pointer to a deleted
        // point.
        existing->XdisconnectComponent();
        list.set (i, nullptr);
        delete existing;
    }

    auto* point = xcreatePoint (type);
    // The cursor stays where it is when no point could be created, so the next point takes this
    // position and the indexes stay without a gap.
    if (point == nullptr)
        return;

    point->XgetIOIDPtr().XsetPointType (type);
    point->XsetBehavior (behaviour);
    point->XsetPointBaseLabel (label);
    // The index is the position in the point's own list, so inputs and outputs are both numbered
    // from 0.
    point->XsetPointIndex (i);
    point->XsetGroupType (static_cast<KorvelIOGroupType> (group));
    point->XsetGroupIndex (repetition);

    // The cursor never passes the end of the list, so this replaces or appends at i.
    if (i < list.size())
        list.set (i, point);
    else
        list.add (point);
    ++cursor.position;
}

bool XModuleConnectivityComponent::XreConstructIOPointsFromDefinition()
{
    const auto* definition = xgetConnectivityDefinition();
    if (definition == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: no defintion found!");
        return false;
    }

    // Checked before either list is touched, so a refusal leaves the existing points as they were.
    if (! xfitsLimits (definition, inGroups, outGroups, userInputs, userOutputs))
    {
        XLogger::Xlog (XLogLevelError, "XModuleConnectivityComponent::XreConstructIOPointsFromDefinition: more than "
                                           + String (C_maxPoints) + " points in a list");
        return false;
    }

    // Both cursors start at 0 and move independently; the old counts are read here, before
    // xsetCounts replaces them at the end.
    XPointCursor inputs { xgetInputPoints(), XgetNumberOfInputConnection() };
    XPointCursor outputs { xgetOutputPoints(), XgetNumberOfOutputConnection() };

    // Entries beyond the counts are no points of this component: they go before anything is reused.
    for (auto* cursor : { &inputs, &outputs })
        xremovePointsFrom (cursor->list, cursor->oldCount);

    if (userPointMode)
    {
        for (int type : C_userPointTypes)
        {
            for (int n = 0; n < userInputs[type]; ++n)
                xplacePoint (inputs, type, KorvelIOBehaviorInput, {}, KorvelIOGroupFixed, 0);
            for (int n = 0; n < userOutputs[type]; ++n)
                xplacePoint (outputs, type, KorvelIOBehaviorOutput, {}, KorvelIOGroupFixed, 0);
        }
    }
    else
    {
        for (int group = 0; group < KorvelIOGroupCount; ++group)
        {
            // One pass per repetition places all types of the group, so the points of one channel
            // stay together instead of being sorted by type across channels.
            const int repetitions = xrepetitions (group, inGroups, outGroups);
            for (int m = 0; m < repetitions && definition->XgroupHasPoint (group); ++m)
            {
                // Numbering starts only with two repetitions: a pin "In" stays "In" for one group
                // and becomes "In 1" and "In 2" for two. A reused point therefore needs its label
                // set again.
                const String suffix = repetitions >= 2 ? " " + String (m + 1) : String();
                for (int type = 0; type < KorvelIOTypeCount; ++type)
                {
                    if (! definition->XtypeHasPoint (type))
                        continue;

                    struct Pins { int behaviour; XPointCursor& cursor; };
                    // Within a type the inputs come before the input-output points, and both
                    // advance the same cursor. With 2 inputs and 1 input-output point at the start
                    // of the list, the latter gets index 2.
                    for (const auto& pins : { Pins { KorvelIOBehaviorInput, inputs }, Pins { KorvelIOBehaviorInOut, inputs },
                                              Pins { KorvelIOBehaviorOutput, outputs } })
                    {
                        const int count = definition->XgetDimension (group, type, pins.behaviour);
                        for (int p = 0; p < count; ++p)
                            xplacePoint (pins.cursor, type, pins.behaviour,
                                         definition->XgetPinLabel (group, type, pins.behaviour, (uint16) p) + suffix, group, m);
                    }
                }
            }

            if (group == KorvelIOGroupFixed)
            {
                // Recorded directly after the fixed group, while the cursors still show how many
                // points have been placed up to its end; later groups move them on.
                XsetNumberOfChannelInputConnectionOffset (inputs.position);
                XsetNumberOfChannelOutputConnectionOffset (outputs.position);
                XsetChannelOffsetDone (true);
            }
        }
    }

    // Old points that no new one has replaced are still behind the cursor. If 6 inputs shrink to
    // 4, entries 4 and 5 go here, before the counts are set to the new positions.
    xremovePointsFrom (inputs.list, inputs.position);
    xremovePointsFrom (outputs.list, outputs.position);
    xsetCounts (inputs.position, outputs.position);
    xnumberNetworkAudioPorts();
    return true;
}

//==============================================================================
bool XModuleConnectivityComponent::XsetNumberOfInGroup (int count)
{
    return xchangeGroupCount (true, count);
}

bool XModuleConnectivityComponent::XsetNumberOfOutGroup (int count)
{
    return xchangeGroupCount (false, count);
}

bool XModuleConnectivityComponent::xchangeGroupCount (bool input, int count)
{
    // Only one side changes, but the limits are tested with both, because a definition may put
    // inputs and outputs in either repeated group.
    const int newIn = input ? count : inGroups;
    const int newOut = input ? outGroups : count;
    if (! isPositiveAndNotGreaterThan (count, C_maxPoints) || ! xfitsLimits (xgetConnectivityDefinition(), newIn, newOut, userInputs, userOutputs))
    {
        XLogger::Xlog (XLogLevelError, "XModuleConnectivityComponent: group count refused :" + String (count));
        return false;
    }

    // Stored before the rebuild, which reads the group counts from the members.
    inGroups = newIn;
    outGroups = newOut;
    return XreConstructIOPointsFromDefinition();
}

//==============================================================================
void XModuleConnectivityComponent::XobjectClone (XBaseObject* target, bool deep)
{
    if (auto* copy = dynamic_cast<XModuleConnectivityComponent*> (target))
    {
        // The counts are set on the copy before the base class clones its part. The user counts
        // are copied only in user point mode; otherwise the copy keeps its own.
        copy->inGroups = inGroups;
        copy->outGroups = outGroups;
        if (userPointMode)
        {
            for (int type : C_userPointTypes)
            {
                copy->userInputs[type] = userInputs[type];
                copy->userOutputs[type] = userOutputs[type];
            }
        }
        copy->userPointMode = userPointMode;
    }
    else
    {
        XLogger::Xlog (XLogLevelError, "XModuleConnectivityComponent::XobjectClone: Invalid object type!");
    }

    XConnectivityComponent::XobjectClone (target, deep);
}

//==============================================================================
bool XModuleConnectivityComponent::XupdateXMLAttribute (FileOutputStream* stream, bool, bool)
{
    XXMLPieces pieces;
    // Nothing from the pieces is written unless all of them could be gathered.
    return xgatherModuleConnectivityAttributes (pieces, stream) && pieces.writeTo (stream);
}

bool XModuleConnectivityComponent::xgatherModuleConnectivityAttributes (XXMLPieces& pieces, FileOutputStream* stream)
{
    if (! xgatherConnectivityAttributes (pieces, stream))
        return false;

    // A zero is left out because the loader takes a missing attribute as 0, so both forms load
    // alike.
    if ((inGroups != 0 && ! pieces.appendTaggedNumber (C_numInGroupTag, inGroups))
        || (outGroups != 0 && ! pieces.appendTaggedNumber (C_numOutGroupTag, outGroups)))
        return false;

    if (userPointMode)
    {
        for (int type : C_userPointTypes)
        {
            if (userInputs[type] > 0 && ! pieces.appendIndexedNumber (C_numUserInTag, type, C_equalQuote, userInputs[type]))
                return false;
            if (userOutputs[type] > 0 && ! pieces.appendIndexedNumber (C_numUserOutTag, type, C_equalQuote, userOutputs[type]))
                return false;
        }
    }

    return true;
}

bool XModuleConnectivityComponent::XloadXMLAttribute (XmlElement* element)
{
    // Everything is checked before anything is stored: the counts come from files that reach
    // us over the network. A file holds whatever count the module had, and the schematic sets
    // counts that the definition does not offer as choices (the hardware module takes the
    // processor's channel count), so a count is held to the bounds that setting it obeys, not
    // to the choices of the property sheet.
    const int newIn = element->getIntAttribute ("NUM_IN", 0);
    const int newOut = element->getIntAttribute ("NUM_OUT", 0);
    // Zero-filled because only the user types are read below, while the whole arrays are copied
    // into the members at the end.
    int inputs[KorvelIOTypeCount] = {};
    int outputs[KorvelIOTypeCount] = {};
    bool valid = isPositiveAndNotGreaterThan (newIn, C_maxPoints) && isPositiveAndNotGreaterThan (newOut, C_maxPoints);

    // The mode is not read from the element, so it has to be set before loading for the user
    // counts to be taken in.
    if (userPointMode)
    {
        for (int type : C_userPointTypes)
        {
            inputs[type] = element->getIntAttribute ("U_IN_" + String (type), 0);
            outputs[type] = element->getIntAttribute ("U_OUT_" + String (type), 0);
            valid = valid && isPositiveAndNotGreaterThan (inputs[type], C_maxPoints) && isPositiveAndNotGreaterThan (outputs[type], C_maxPoints);
        }
    }

    if (! valid || ! xfitsLimits (xgetConnectivityDefinition(), newIn, newOut, inputs, outputs))
    {
        XLogger::Xlog (XLogLevelError, "XModuleConnectivityComponent::XloadXMLAttribute: group or point counts refused :" + String (newIn)
                                           + " " + String (newOut));
        return false;
    }

    // The base class loads before the counts are stored, so when it fails the members of this
    // class keep their old values.
    if (! XConnectivityComponent::XloadXMLAttribute (element))
        return false;

    inGroups = newIn;
    outGroups = newOut;
    if (userPointMode)
    {
        std::copy (std::begin (inputs), std::end (inputs), userInputs);
        std::copy (std::begin (outputs), std::end (outputs), userOutputs);
    }
    return true;
}

//==============================================================================
bool XModuleConnectivityComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XNamedComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    if (! userPointMode)
    {
        // The group counts can be changed only when the list is loaded for editing, the component
        // is movable and it is editable; otherwise the rows are shown read-only.
        const bool readOnly = (editing && movable) ? ! XisEditable() : true;
        list.XaddPropertyData (C_inGroupProperty, readOnly, inGroups);
        list.XaddPropertyData (C_outGroupProperty, readOnly, outGroups);
        if (const auto* definition = xgetConnectivityDefinition())
        {
            // The texts and the values are handed over as parallel lists, so both have to come
            // from the same definition and the same side.
            list.XsetPropertyOptions (C_inGroupProperty, definition->XgetPossibleInGroupStrings(), definition->XgetPossibleInGroups());
            list.XsetPropertyOptions (C_outGroupProperty, definition->XgetPossibleOutGroupStrings(), definition->XgetPossibleOutGroups());
        }
    }
    return true;
}

bool XModuleConnectivityComponent::XupdatePropertyAttributes (KorvelPropertyID id, var& value)
{
    // The base class gets the first chance at the property; only one it does not take is compared
    // with the two group properties.
    if (XNamedComponent::XupdatePropertyAttributes (id, value))
        return true;

    if (id != C_inGroupProperty && id != C_outGroupProperty)
        return false;

    const bool input = id == C_inGroupProperty;
    const int count = static_cast<int> (value);
    // A value from the property sheet must be one of the offered choices or 0, which is stricter
    // than XsetNumberOfInGroup and XsetNumberOfOutGroup: those take a count that merely fits the
    // limits.
    if (! xisGroupCountAllowed (input, count) || ! xchangeGroupCount (input, count))
        return false;

    // Reached only after a successful rebuild, so a refused value does not mark the parent as
    // modified.
    XpropagateParentModifiedState (true);
    return true;
}
