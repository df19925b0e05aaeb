/*
 * Lays out the Dante device strips, transmitters in a row and receivers in a column, and fits each
 * editor to the length of its strips. Both editors create their views with XaddRoutingView() and
 * pass every added child, resize and parent repaint request to xlayoutPanelChild(). That method
 * sets layingOut and calls the shared xlayoutStrips(), where the row flag selects the axis.
 */
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteStripEditors.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelDeviceGUIComponent/XDanteConnectionDetailDeviceGUIComponent.h"

// Named: the library's unity batches put this beside other files' helpers.
namespace XDanteStripLayout
{
    // One strip layout: along the row (transmitters) or the column (receivers).
    void xlayoutStrips (XBaseEditor& editor, bool row)
    {
        using namespace XDanteRoutingEditing;
        // The size across the run follows the editor within fixed limits, so strips stay usable in
        // a very small or very large editor.
        const int across = jlimit (C_leastStripExtent, C_greatestStripExtent, row ? editor.getHeight() : editor.getWidth());
        int along = 0;
        XforEachRoutingView (editor, [&] (XDanteConnectionDetailDeviceGUIComponent& strip)
        {
            if (row)
            {
                strip.XsetComponentPosition (along, 0);
                // Only the size across is set; the length along the run is the strip's own. Strips
                // 80 and 60 wide land at x = 0 and 80, and the editor becomes 140 + C_stripSpare
                // wide.
                strip.XsetComponentHeight (across);
                along += strip.getWidth();
            }
            else
            {
                strip.XsetComponentPosition (0, along);
                strip.XsetComponentWidth (across);
                along += strip.getHeight();
            }
        });

        // Only the running axis is compared, so a change across resizes the strips but not the
        // editor.
        if (row && along + C_stripSpare != editor.getWidth())
            editor.setSize (along + C_stripSpare, across);
        else if (! row && along + C_stripSpare != editor.getHeight())
            editor.setSize (across, along + C_stripSpare);
    }
}

//==============================================================================
XDanteHorTransmitterEditor::XDanteHorTransmitterEditor (XBaseContainer* container) : XBaseEditor (container)
{
    XDanteRoutingEditing::XplainSettings (*this, showLinkViews, directionSensitiveBand, false);
}

void XDanteHorTransmitterEditor::xlayoutPanelChild()
{
    // Resizing the editor inside the layout calls resized() and so this method again; the nested
    // call ends here. ScopedValueSetter restores the flag on leaving the scope.
    if (layingOut)
        return;
    const ScopedValueSetter<bool> guard (layingOut, true);
    XDanteStripLayout::xlayoutStrips (*this, true);
}

void XDanteHorTransmitterEditor::XchildAddedHandler (XBaseObject* child)
{
    // The empty function means no placement step: the strip makes its children first and is
    // positioned by the layout afterwards.
    if (XDanteRoutingEditing::XaddRoutingView (*this, child, C_stripViewKind, {}) != nullptr)
        xlayoutPanelChild();
}

void XDanteHorTransmitterEditor::resized()    { xlayoutPanelChild(); }

void XDanteHorTransmitterEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    xlayoutPanelChild();
    repaint();
}

//==============================================================================
XDanteVerReceiverEditor::XDanteVerReceiverEditor (XBaseContainer* container) : XBaseEditor (container)
{
    // The last argument turns link views off, as in the transmitter row; the matrix and the
    // overview pass true.
    XDanteRoutingEditing::XplainSettings (*this, showLinkViews, directionSensitiveBand, false);
}

void XDanteVerReceiverEditor::xlayoutPanelChild()
{
    if (layingOut)
        return;
    const ScopedValueSetter<bool> guard (layingOut, true);
    XDanteStripLayout::xlayoutStrips (*this, false);
}

void XDanteVerReceiverEditor::XchildAddedHandler (XBaseObject* child)
{
    if (XDanteRoutingEditing::XaddRoutingView (*this, child, C_stripViewKind, {}) != nullptr)
        xlayoutPanelChild();
}

void XDanteVerReceiverEditor::resized()    { xlayoutPanelChild(); }

void XDanteVerReceiverEditor::XguiComponentParentContainerRepaintRequestHandler()
{
    // The display order may differ by now, so the strips are placed again before the repaint.
    xlayoutPanelChild();
    repaint();
}
