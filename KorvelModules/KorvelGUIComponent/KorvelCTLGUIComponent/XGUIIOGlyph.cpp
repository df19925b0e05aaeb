/*
 * Settles which glyph fits the model point before it touches the Graphics context, then fills that
 * glyph in the state colour, so a view that cannot be drawn leaves the context as it was.
 */
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIIOGlyph.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

Colour XGUIIOGlyph::XchooseColour (XGUIIO& view, XIO& point, Colour normal, Colour connected)
{
    if (view.XisShowingAllowDrop())
        return XGUIConstant::C_allowDropIOColour;
    if (view.XisSelected())
        return XGUIConstant::C_highlightedIOColour;
    return point.XisConnected() ? connected : normal;
}

bool XGUIIOGlyph::XfillGlyph (Graphics& g, XGUIIO& view, const XGlyphs& glyphs, Colour normal, Colour connected)
{
    auto* point = dynamic_cast<XIO*> (view.XgetDataModel());
    if (point == nullptr)
        return false;

    const Path* glyph = nullptr;
    switch (point->XgetPointBehavior())
    {
        case KorvelIOBehaviorInput:          glyph = glyphs.input; break;
        case KorvelIOBehaviorOutput:         glyph = glyphs.output; break;
        case KorvelIOBehaviorInOut:          glyph = glyphs.inputOutput; break;
        default:                             break;
    }
    // A kind may leave a glyph null in its set; that ends here just as an unknown behaviour does,
    // before any colour is set.
    if (glyph == nullptr)
        return false;

    g.setColour (XchooseColour (view, *point, normal, connected));
    g.fillPath (*glyph);
    return true;
}
