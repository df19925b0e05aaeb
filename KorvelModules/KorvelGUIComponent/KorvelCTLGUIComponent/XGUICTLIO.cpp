#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIIOGlyph.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

namespace
{
    // Paints a control-logic point with its kind's glyphs, or as the point base does when the
    // point has no model or an unknown behaviour.
    void xpaintCTLPoint (Graphics& g, XGUIIO& view, const XGUIIOGlyph::XGlyphs& glyphs)
    {
        if (! XGUIIOGlyph::XfillGlyph (g, view, glyphs, XGUIConstant::C_ctlIOColour, XGUIConstant::C_localIOConnectedColour))
            view.XGUIIO::paint (g);
    }
}

//==============================================================================
XGUICTLLogicIO::XGUICTLLogicIO (XComponent* model) : XGUICTLIO (model)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUICTLLogicIO::paint (Graphics& g)
{
    xpaintCTLPoint (g, *this, { XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath,
                                XGUIConstant::C_logicInputOutputPath });
}

//==============================================================================
XGUICTLNumericIO::XGUICTLNumericIO (XComponent* model) : XGUICTLIO (model)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUICTLNumericIO::paint (Graphics& g)
{
    xpaintCTLPoint (g, *this, { XGUIConstant::C_numericInputPath, XGUIConstant::C_numericOutputPath,
                                XGUIConstant::C_numericInputOutputPath });
}

//==============================================================================
XGUICTLByteStreamIO::XGUICTLByteStreamIO (XComponent* model) : XGUICTLIO (model)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUICTLByteStreamIO::paint (Graphics& g)
{
    xpaintCTLPoint (g, *this, { XGUIConstant::C_byteStreamInputPath, XGUIConstant::C_byteStreamOutputPath,
                                XGUIConstant::C_byteStreamInputOutputPath });
}
