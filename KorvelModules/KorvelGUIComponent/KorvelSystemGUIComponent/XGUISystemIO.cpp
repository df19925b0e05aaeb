/*
 * Paints the ports of the system view as a plain rounded box, a glyph, or a box with an icon. The
 * leaf classes only pick settings: their constructors hand a glyph family and a network flag, or a
 * shared icon, to one of two base classes, whose paint does the rest. Glyphs and colours are
 * looked up at each paint, so a change of selection or connection needs no more than a repaint.
 */
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIIOGlyph.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

XGUISystemIO::XGUISystemIO (XComponent* model) : XGUIIO (model) {}

// The box spans the point size from the view's origin; glyph and box ports set that size in their
// constructors.
void XGUISystemIO::xfillBox (Graphics& g, Colour colour)
{
    g.setColour (colour);
    g.fillRoundedRectangle (0.0f, 0.0f, (float) pointWidth, (float) pointHeight, C_boxCornerSize);
}

void XGUISystemIO::paint (Graphics& g)
{
    xfillBox (g, XisSelected() ? Colours::red : Colours::white);
}

//==============================================================================
XGUISystemGlyphIO::XGUISystemGlyphIO (XComponent* model, XGlyphFamily kindFamily, bool networkKind)
    : XGUISystemIO (model), family (kindFamily), network (networkKind)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUISystemGlyphIO::paint (Graphics& g)
{
    // Starts empty and is filled in the order input, output, input and output. A new family needs
    // a case here, or XfillGlyph receives an empty set.
    XGUIIOGlyph::XGlyphs glyphs {};
    switch (family)
    {
        case XGlyphAudio:
            glyphs = { XGUIConstant::C_audioInputPath, XGUIConstant::C_audioOutputPath, XGUIConstant::C_audioInputOutputPath };
            break;
        case XGlyphLogic:
            glyphs = { XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath, XGUIConstant::C_logicInputOutputPath };
            break;
        case XGlyphControl:
            glyphs = { XGUIConstant::C_controlInputPath, XGUIConstant::C_controlOutputPath, XGUIConstant::C_controlInputOutputPath };
            break;
    }

    const Colour normal = network ? XGUIConstant::C_networkIOColour : XGUIConstant::C_systemIOColour;
    const Colour connected = network ? XGUIConstant::C_networkIOConnectedColour : XGUIConstant::C_systemIOConnectedColour;
    // When XfillGlyph returns false the port gets the plain white or red box instead.
    if (! XGUIIOGlyph::XfillGlyph (g, *this, glyphs, normal, connected))
        XGUISystemIO::paint (g);
}

//==============================================================================
XGUISystemBoxIO::XGUISystemBoxIO (XComponent* model, const Image& kindIcon)
    : XGUISystemIO (model), icon (kindIcon)
{
    // The icon is held by reference, so the image must outlive the port; the classes below pass
    // shared XGUIConstant images.
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUISystemBoxIO::paint (Graphics& g)
{
    // The colour choice needs the port model. Without one the box is left out, while the icon is
    // still drawn.
    if (auto* point = dynamic_cast<XIO*> (XgetDataModel()))
        xfillBox (g, XGUIIOGlyph::XchooseColour (*this, *point, XGUIConstant::C_ethernetIOColour,
                                                 XGUIConstant::C_ethernetIOConnectedColour));

    // Unscaled, at its own size; the USB icon is empty when the resources lack its image.
    if (icon.isValid())
        g.drawImageAt (icon, C_iconX, C_iconY);
}

//==============================================================================
XGUISystemAudioIO::XGUISystemAudioIO (XComponent* model)                   : XGUISystemGlyphIO (model, XGlyphAudio, false) {}
// The last argument is the network flag: false takes the system colour pair, true the network pair
// with the same glyphs.
XGUISystemLogicIO::XGUISystemLogicIO (XComponent* model)                   : XGUISystemGlyphIO (model, XGlyphLogic, false) {}
XGUISystemControlIO::XGUISystemControlIO (XComponent* model)               : XGUISystemGlyphIO (model, XGlyphControl, false) {}
XGUISystemNetworkAudioIO::XGUISystemNetworkAudioIO (XComponent* model)     : XGUISystemGlyphIO (model, XGlyphAudio, true) {}
XGUISystemNetworkLogicIO::XGUISystemNetworkLogicIO (XComponent* model)     : XGUISystemGlyphIO (model, XGlyphLogic, true) {}
XGUISystemNetworkControlIO::XGUISystemNetworkControlIO (XComponent* model) : XGUISystemGlyphIO (model, XGlyphControl, true) {}
XGUISystemRS232IO::XGUISystemRS232IO (XComponent* model)                   : XGUISystemBoxIO (model, XGUIConstant::C_rs232IOImageData) {}
XGUISystemRS485IO::XGUISystemRS485IO (XComponent* model)                   : XGUISystemBoxIO (model, XGUIConstant::C_rs485IOImageData) {}
XGUISystemPotIO::XGUISystemPotIO (XComponent* model)                       : XGUISystemBoxIO (model, XGUIConstant::C_potIOImageData) {}
XGUISystemEthernetIO::XGUISystemEthernetIO (XComponent* model)             : XGUISystemBoxIO (model, XGUIConstant::C_interfaceIOImageData) {}
XGUISystemUSBIO::XGUISystemUSBIO (XComponent* model)                       : XGUISystemBoxIO (model, XGUIConstant::C_usbIOImageData) {}
