#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIIO.h"

/*  What the glyph kinds of IO point views share: the colour by the point's state, chosen at every
    paint (first match wins: marked as drop target, selected, connected, normal), and the glyph by
    the model point's behaviour. */
namespace XGUIIOGlyph
{
    // The three glyphs of a kind, by behaviour: input, output, input and output.
    struct XGlyphs
    {
        const Path* input;
        const Path* output;
        const Path* inputOutput;
    };

    // The state colour of a point: drop target, selected, with a link, or `normal`.
    Colour XchooseColour (XGUIIO& view, XIO& point, Colour normal, Colour connected);

    // Fills the glyph of the point's behaviour in the state colour; false (nothing drawn) when the
    // view has no model point or its behaviour is none of input, output and input-output.
    bool XfillGlyph (Graphics& g, XGUIIO& view, const XGlyphs& glyphs, Colour normal, Colour connected);
}
