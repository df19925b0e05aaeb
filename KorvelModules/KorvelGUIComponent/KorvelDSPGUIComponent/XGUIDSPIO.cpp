/*
 * Draws the pins of a DSP schematic and decides which links the physical pins accept. Each pin
 * class is a thin shell: its paint packs the model, the drop highlight and the selection into a
 * State and hands it, with its own shapes or letter, to XGUIDSPPinStyle. A false result means
 * nothing was drawn, and the class then falls back to its base paint. The physical kinds send both
 * of their drop checks through the same helper, so a change to a rule there reaches all of them.
 */
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPIO.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

//==============================================================================
Colour XGUIDSPPinStyle::XchooseColour (const State& state, Colour connected, Colour free)
{
    if (state.showAllowDrop)
        return XGUIConstant::C_allowDropIOColour;
    if (state.selected)
        return XGUIConstant::C_highlightedIOColour;
    // The model is used here without a null test, so a caller must rule out a missing model first,
    // as both paint helpers do.
    return state.model->XisConnected() ? connected : free;
}

bool XGUIDSPPinStyle::XpaintLocal (Graphics& g, const State& state, const Shapes& shapes)
{
    if (state.model == nullptr)
        return false;

    const Path* shape = nullptr;
    switch (state.model->XgetPointBehavior())
    {
        case KorvelIOBehaviorInput:     shape = shapes.input; break;
        case KorvelIOBehaviorOutput:    shape = shapes.output; break;
        case KorvelIOBehaviorInOut:     shape = shapes.inputOutput; break;
        // Leaves before anything is drawn, so the caller's base paint starts on an untouched
        // context.
        default:                        return false;
    }

    g.setColour (XchooseColour (state, XGUIConstant::C_localIOConnectedColour, XGUIConstant::C_localIOColour));
    // A missing path still counts as painted: true goes back, the base paint does not run and the
    // pin stays blank.
    if (shape != nullptr)
        g.fillPath (*shape);
    return true;
}

bool XGUIDSPPinStyle::XpaintPhysical (Graphics& g, const State& state, const String& letter, const PathStrokeType& stroke)
{
    if (state.model == nullptr)
        return false;

    // Only the input behaviour is singled out. Output, in-out and any other value share the second
    // shape, so unlike the local pins there is no fallback for an unknown behaviour.
    const bool input = state.model->XgetPointBehavior() == KorvelIOBehaviorInput;
    const Path* shape = input ? XGUIConstant::C_physicalInputPath : XGUIConstant::C_physicalOutputPath;
    // The letter is centred in x 0 to 13 for an input and in x 1 to 15 for the others, both 8
    // pixels high.
    const Rectangle<int> letterBox = input ? Rectangle<int> (0, 0, C_letterInputWidth, C_letterHeight)
                                           : Rectangle<int> (C_letterOtherX, 0, C_letterOtherWidth, C_letterHeight);

    if (shape != nullptr)
    {
        g.setColour (XchooseColour (state, XGUIConstant::C_physicalIOConnectedColour, XGUIConstant::C_physicalIOColour));
        g.fillPath (*shape);
        // The outline comes after the fill because a stroke is centred on the path's edge; filling
        // later would cover its inner half.
        g.setColour (Colours::black);
        g.strokePath (*shape, stroke);
    }

    // Outside the shape test on purpose of order: the letter goes on top of the box, and it is
    // drawn even when there is no path.
    g.setColour (Colours::lightgrey);
    g.setFont (C_letterFontHeight);
    g.drawText (letter, letterBox, Justification::centred, true);
    return true;
}

bool XGUIDSPPinStyle::XisPhysicalDropOkay (XIO* model, XIODescription* own, int cachedBehaviour, const XIODescription* offered)
{
    if (model == nullptr || model->XisConnected())
        return false;
    // A missing description on either side refuses the drop before the types are compared.
    if (own == nullptr || offered == nullptr || own->XgetPointType() != offered->XgetPointType())
        return false;

    const int other = offered->XgetPointBehavior();
    // An input offered an output or an in-out pin accepts; offered another input it refuses. A pin
    // whose own behaviour is in-out ends in the default and refuses every offer.
    switch (cachedBehaviour)
    {
        case KorvelIOBehaviorInput:     return other == KorvelIOBehaviorOutput || other == KorvelIOBehaviorInOut;
        case KorvelIOBehaviorOutput:    return other == KorvelIOBehaviorInput || other == KorvelIOBehaviorInOut;
        default:                        return false;
    }
}

bool XGUIDSPPinStyle::XisCardToCard (XBaseObject* otherComponent, XBaseObject* thisComponent)
{
    // dynamic_cast yields null for a null pointer, so a missing component counts as no card and
    // the answer is false.
    return dynamic_cast<XDSPPhysicalIOCardComponent*> (otherComponent) != nullptr
        && dynamic_cast<XDSPPhysicalIOCardComponent*> (thisComponent) != nullptr;
}

//==============================================================================
// Local pins.
XGUIDSPLocalAudioIO::XGUIDSPLocalAudioIO (XComponent* model) : XGUIDSPIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
}

void XGUIDSPLocalAudioIO::paint (Graphics& g)
{
    // Both brace lists fill their structs by position. The paths must stay in the order input,
    // output, in-out, since two swapped ones would still compile and draw the wrong shape.
    if (! XGUIDSPPinStyle::XpaintLocal (g, { xgetIOModel(), showAllowDrop, XisSelected() },
                                        { XGUIConstant::C_audioInputPath, XGUIConstant::C_audioOutputPath,
                                          XGUIConstant::C_audioInputOutputPath }))
        XGUIDSPIO::paint (g);
}

XGUIDSPLocalLogicIO::XGUIDSPLocalLogicIO (XComponent* model) : XGUIDSPIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
}

void XGUIDSPLocalLogicIO::paint (Graphics& g)
{
    if (! XGUIDSPPinStyle::XpaintLocal (g, { xgetIOModel(), showAllowDrop, XisSelected() },
                                        { XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath,
                                          XGUIConstant::C_logicInputOutputPath }))
        XGUIDSPIO::paint (g);
}

XGUIDSPLocalControlIO::XGUIDSPLocalControlIO (XComponent* model) : XGUIDSPIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
}

void XGUIDSPLocalControlIO::paint (Graphics& g)
{
    if (! XGUIDSPPinStyle::XpaintLocal (g, { xgetIOModel(), showAllowDrop, XisSelected() },
                                        { XGUIConstant::C_controlInputPath, XGUIConstant::C_controlOutputPath,
                                          XGUIConstant::C_controlInputOutputPath }))
        XGUIDSPIO::paint (g);
}

//==============================================================================
// Physical pins.
const String XGUIDSPPhysicalAudioIO::C_labelName ("A");
// The thickness is a compile-time constant, so these strokes do not depend on the order in which
// static objects are initialised.
const PathStrokeType XGUIDSPPhysicalAudioIO::C_strokeType (XGUIDSPPinStyle::C_outlineThickness);
const String XGUIDSPPhysicalLogicIO::C_labelName ("G");
const PathStrokeType XGUIDSPPhysicalLogicIO::C_strokeType (XGUIDSPPinStyle::C_outlineThickness);
const String XGUIDSPPhysicalControlIO::C_labelName ("GC");
const PathStrokeType XGUIDSPPhysicalControlIO::C_strokeType (XGUIDSPPinStyle::C_outlineThickness);

XGUIDSPPhysicalAudioIO::XGUIDSPPhysicalAudioIO (XComponent* model) : XGUIIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
    setTooltip ("Physical Audio I/O");
}

bool XGUIDSPPhysicalAudioIO::XisDropOkay (XIODescription* offered)
{
    // The base class's own check is not called, so the helper's rules are the whole test for an
    // offered point.
    return XGUIDSPPinStyle::XisPhysicalDropOkay (xgetIOModel(), XgetIOIDPtr(), ioBehavior, offered);
}

bool XGUIDSPPhysicalAudioIO::XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent)
{
    // Here the base check does run, and the helper can only narrow it: a card-to-card link is
    // refused even where the base would allow it.
    return XGUIIO::XisDropParentOkay (otherComponent, thisComponent)
        && ! XGUIDSPPinStyle::XisCardToCard (otherComponent, thisComponent);
}

void XGUIDSPPhysicalAudioIO::paint (Graphics& g)
{
    if (! XGUIDSPPinStyle::XpaintPhysical (g, { xgetIOModel(), showAllowDrop, XisSelected() }, C_labelName, C_strokeType))
        XGUIIO::paint (g);
}

XGUIDSPPhysicalLogicIO::XGUIDSPPhysicalLogicIO (XComponent* model) : XGUIIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
    setTooltip ("Physical GPIO I/O");
}

bool XGUIDSPPhysicalLogicIO::XisDropOkay (XIODescription* offered)
{
    // The signal kind is not tested by class; an offer of another kind is refused only as far as
    // its point type differs.
    return XGUIDSPPinStyle::XisPhysicalDropOkay (xgetIOModel(), XgetIOIDPtr(), ioBehavior, offered);
}

bool XGUIDSPPhysicalLogicIO::XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent)
{
    return XGUIIO::XisDropParentOkay (otherComponent, thisComponent)
        && ! XGUIDSPPinStyle::XisCardToCard (otherComponent, thisComponent);
}

void XGUIDSPPhysicalLogicIO::paint (Graphics& g)
{
    if (! XGUIDSPPinStyle::XpaintPhysical (g, { xgetIOModel(), showAllowDrop, XisSelected() }, C_labelName, C_strokeType))
        XGUIIO::paint (g);
}

XGUIDSPPhysicalControlIO::XGUIDSPPhysicalControlIO (XComponent* model) : XGUIIO (model)
{
    pointWidth = C_defaultPointWidth;
    pointHeight = C_defaultPointHeight;
    setTooltip ("Physical GPIO Voltage I/O");
}

bool XGUIDSPPhysicalControlIO::XisDropOkay (XIODescription* offered)
{
    return XGUIDSPPinStyle::XisPhysicalDropOkay (xgetIOModel(), XgetIOIDPtr(), ioBehavior, offered);
}

bool XGUIDSPPhysicalControlIO::XisDropParentOkay (XBaseObject* otherComponent, XBaseObject* thisComponent)
{
    return XGUIIO::XisDropParentOkay (otherComponent, thisComponent)
        && ! XGUIDSPPinStyle::XisCardToCard (otherComponent, thisComponent);
}

void XGUIDSPPhysicalControlIO::paint (Graphics& g)
{
    if (! XGUIDSPPinStyle::XpaintPhysical (g, { xgetIOModel(), showAllowDrop, XisSelected() }, C_labelName, C_strokeType))
        XGUIIO::paint (g);
}
