#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDSP/XDSPIOModuleComponent.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelID/XPropertyDataList.h"
#include "KorvelUtility/XDxfDocWriter.h"
#include "KorvelUtility/XLiteral.h"
#include "KorvelUtility/XLogger.h"

const String XDSPIOModuleComponent::C_activePhysicalIOText ("Active Physical IO");

namespace
{

    // The points of the device's hardware: a module that has them is wired to the IO cards,
    // which hand its labels over themselves.
    bool xisIOModuleHardwarePoint (XIO* point) noexcept
    {
        const int type = point->XgetIOIDPtr().XgetPointType();
        return type == KorvelIOTypeHWAudio || type == KorvelIOTypeHWLogic || type == KorvelIOTypeHWControl;
    }
}

//==============================================================================
void XDSPIOModuleComponent::XobjectInitialize()
{
    numberOfPhysicalInputs = 0;
    numberOfPhysicalOutputs = 0;
    XDSPCompilableComponent::XobjectInitialize();
}

void XDSPIOModuleComponent::XobjectClone (XBaseObject* target, bool flag)
{
    XDSPCompilableComponent::XobjectClone (target, flag);

    auto* module = dynamic_cast<XDSPIOModuleComponent*> (target);
    if (module == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XDSPIOModuleComponent::XobjectClone: Invalid object type!");
        return;
    }

    // The IO type belongs to the target's class.
    module->numberOfPhysicalInputs = numberOfPhysicalInputs;
    module->numberOfPhysicalOutputs = numberOfPhysicalOutputs;
}

bool XDSPIOModuleComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable)
{
    if (! XDSPCompilableComponent::XloadPropertyAttributes (list, editing, movable))
        return false;

    // A Cabrelon processor's IO modules take their channel counts from the device model.
    if (XgetDSPDeviceType() == KorvelDSPTypeCabrelon)
    {
        list.XremovePropertyData (C_inGroupProperty);
        list.XremovePropertyData (C_outGroupProperty);
    }
    return true;
}

//==============================================================================
KorvelIOBehavior XDSPIOModuleComponent::XgetIOBehaviour()
{
    const auto* definition = xgetDSPModuleDefinition();
    if (definition == nullptr)
        return C_noBehaviour;
    return definition->XisSource() ? KorvelIOBehaviorOutput : KorvelIOBehaviorInput;
}

void XDSPIOModuleComponent::XsetNumberOfPhysicalIO (int inputs, int outputs)
{
    numberOfPhysicalInputs = inputs;
    numberOfPhysicalOutputs = outputs;
    XinvokeDataModelUpdatedCallback();
}

void XDSPIOModuleComponent::XsetNumberOfPhysicalInput (int inputs)
{
    XsetNumberOfPhysicalIO (inputs, numberOfPhysicalOutputs);
}

void XDSPIOModuleComponent::XsetNumberOfPhysicalOutput (int outputs)
{
    XsetNumberOfPhysicalIO (numberOfPhysicalInputs, outputs);
}

void XDSPIOModuleComponent::xsetPointLabel (XIO* point, String& label)
{
    if (point == nullptr)
        return;
    point->XsetPointLabel (label);
    XinvokeDataModelUpdatedCallback();
}

int XDSPIOModuleComponent::xcount (bool inputs) const noexcept
{
    return jmin (inputs ? XgetNumberOfInputConnection() : XgetNumberOfOutputConnection(), (int) C_maxPoints);
}

XIO* XDSPIOModuleComponent::xpoint (bool inputs, int index) const noexcept
{
    return inputs ? XgetInputPoint (index) : XgetOutputPoint (index);
}

void XDSPIOModuleComponent::XsetInputPointLabel (int index, String& label)
{
    if (isPositiveAndBelow (index, xcount (true)))
        xsetPointLabel (xpoint (true, index), label);
}

void XDSPIOModuleComponent::XsetOutputPointLabel (int index, String& label)
{
    if (isPositiveAndBelow (index, xcount (false)))
        xsetPointLabel (xpoint (false, index), label);
}

//==============================================================================
bool XDSPIOModuleComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* point, XComponent* origin,
                                                                         String& label, String& message)
{
    // The inputs of the network output module are the device's Dante transmit channels: other
    // devices subscribe to them by label, so a label must exist and be unique among them.
    auto* relabelled = dynamic_cast<XIO*> (point);
    if (relabelled != nullptr && ioType == KorvelIOTypeNetworkAudio
        && relabelled->XgetIOIDPtr().XgetPointBehavior() == KorvelIOBehaviorInput)
    {
        if (! xcheckDanteChannelLabel (relabelled, true, KorvelIOTypeLocalAudio, label, message))
            return false;
    }

    // The origin goes in the place of the point, as the physical IO cards hand them on; for a
    // rename started on the point itself both are the same point.
    return XConnectivityComponent::XtriggerConnectivityComponentCheckLabelName (propagate, origin, point, label, message);
}

bool XDSPIOModuleComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* point, XComponent* origin,
                                                                                   String& label)
{
    auto* relabelled = dynamic_cast<XIO*> (point);
    if (relabelled == nullptr)
        return true;

    const int behaviour = relabelled->XgetIOIDPtr().XgetPointBehavior();

    // Is it one of this module's points, in the list of its direction?
    bool found = false;
    if (behaviour == KorvelIOBehaviorInput || behaviour == KorvelIOBehaviorOutput)
    {
        const bool input = behaviour == KorvelIOBehaviorInput;
        for (int index = 0; index < xcount (input) && ! found; ++index)
            found = xpoint (input, index) == relabelled;
    }

    for (bool input : { true, false })
        for (int index = 0; index < xcount (input); ++index)
            if (auto* candidate = xpoint (input, index); candidate != nullptr && xisIOModuleHardwarePoint (candidate))
                return true;

    auto* parentComponent = dynamic_cast<XComponent*> (XgetParent());
    if (! found || parentComponent == nullptr)
        return true;

    // The device-side point of the same index, seen from the device: the other direction and
    // the module's IO type.
    XIO devicePoint;
    relabelled->XobjectClone (&devicePoint, false);
    devicePoint.XsetBehavior (behaviour == KorvelIOBehaviorInput ? KorvelIOBehaviorOutput : KorvelIOBehaviorInput);
    devicePoint.XgetIOIDPtr().XsetPointType (ioType);
    parentComponent->XtriggerConnectivityComponentLabelChange (false, &devicePoint, origin, true, label);
    return true;
}

//==============================================================================
bool XDSPIOModuleComponent::XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                                                unsigned int& handle, unsigned int)
{
    // A count past the points it could mark stands for all of them; the bar stays within the
    // arithmetic however large the device's figure.
    const int active = jlimit (0, (int) C_maxPoints, jmax (numberOfPhysicalInputs, numberOfPhysicalOutputs));

    if (! XDSPCompilableComponent::XprintDXFAttribute (stream, origin, extent, handle, 0xFF000000u) || origin == nullptr)
        return false;

    if (active <= 0)
        return true;

    const int left = origin->x + XgetComponentX();
    const int top = origin->y - XgetComponentY();
    const int width = XgetComponentWidth();

    if (! XDxfDocWriter::XwriteString (stream, handle, C_activePhysicalIOText, Point<int> (left, top + XIO::C_ioHeight - 31), width,
                                       XIO::C_ioHeight, (float) (XIO::C_ioHeight - 1), KorvelDXFStringMiddleCentre,
                                       C_activeTextColour)
        || ! XDxfDocWriter::XwriteFillRectangle (stream, handle, Point<int> (left + 16, top - 35), width - 32, active * 10 - 1, 3,
                                                 C_activeBarColour))
        return false;

    // The points are drawn after the module: their labels then show the active channels.
    for (const auto& [inputs, physical] : { std::pair<bool, int> { true, numberOfPhysicalInputs },
                                            std::pair<bool, int> { false, numberOfPhysicalOutputs } })
        for (int index = 0; index < jmin (physical, xcount (inputs)); ++index)
            if (auto* point = xpoint (inputs, index))
                point->XsetLabelColor (C_activeLabelColour);
    return true;
}
