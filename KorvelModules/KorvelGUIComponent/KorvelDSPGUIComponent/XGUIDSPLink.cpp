/*
 * Colours and thickens the local wires of a DSP schematic when they are selected or shown in a
 * loop. The stroke helpers are statics of the audio class, and the logic and control classes call
 * them too, so a change there restyles all three. Both helpers set colour and thickness together,
 * so the one that ran last decides the look.
 */
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPLink.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

void XGUIDSPLocalAudioLink::XapplySelectStroke (XGUILink& link, bool wasSelected)
{
    // An unchanged selection leaves the stroke alone, so a repeated select call does not wipe out
    // a loop stroke.
    if (wasSelected == link.XisSelected())
        return;

    // Being selected is not enough: a wire with one of its points left out gets the normal stroke.
    const bool highlighted = link.XisAllPointsSelected();
    link.setStrokeFill (highlighted ? XGUIConstant::C_highlightedLinkColour : XGUIConstant::C_localLinkColour);
    link.setStrokeThickness (highlighted ? C_highlightThickness : C_normalThickness);
    link.repaint();
}

void XGUIDSPLocalAudioLink::XapplyLoopStroke (XGUILink& link, bool show)
{
    link.setStrokeFill (show ? Colours::red : XGUIConstant::C_localLinkColour);
    link.setStrokeThickness (show ? C_highlightThickness : C_normalThickness);
    link.repaint();
}

//==============================================================================
XGUIDSPLocalAudioLink::XGUIDSPLocalAudioLink (XComponent* model) : XGUIDSPLink (model)
{
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalAudioLink::XobjectInitialize()
{
    XGUIDSPLink::XobjectInitialize();
    // Must follow the base call, so that this colour has the last word.
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalAudioLink::XsetSelectState (bool selected)
{
    // Read before the base call changes it; read afterwards, it would equal the new state and the
    // helper would never restroke the wire.
    const bool was = XisSelected();
    XGUIDSPLink::XsetSelectState (selected);
    XapplySelectStroke (*this, was);
}

void XGUIDSPLocalAudioLink::XshowLinkLoop (bool show)    { XapplyLoopStroke (*this, show); }

XGUIDSPLocalLogicLink::XGUIDSPLocalLogicLink (XComponent* model) : XGUIDSPLink (model)
{
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalLogicLink::XobjectInitialize()
{
    XGUIDSPLink::XobjectInitialize();
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalLogicLink::XsetSelectState (bool selected)
{
    const bool was = XisSelected();
    XGUIDSPLink::XsetSelectState (selected);
    XGUIDSPLocalAudioLink::XapplySelectStroke (*this, was);
}

void XGUIDSPLocalLogicLink::XshowLinkLoop (bool show)    { XGUIDSPLocalAudioLink::XapplyLoopStroke (*this, show); }

XGUIDSPLocalControlLink::XGUIDSPLocalControlLink (XComponent* model) : XGUIDSPLink (model)
{
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalControlLink::XobjectInitialize()
{
    XGUIDSPLink::XobjectInitialize();
    setStrokeFill (XGUIConstant::C_localLinkColour);
}

void XGUIDSPLocalControlLink::XsetSelectState (bool selected)
{
    const bool was = XisSelected();
    XGUIDSPLink::XsetSelectState (selected);
    XGUIDSPLocalAudioLink::XapplySelectStroke (*this, was);
}

void XGUIDSPLocalControlLink::XshowLinkLoop (bool show)  { XGUIDSPLocalAudioLink::XapplyLoopStroke (*this, show); }
