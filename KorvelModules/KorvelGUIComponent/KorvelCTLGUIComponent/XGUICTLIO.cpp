#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUICTLIO.h"
#include "KorvelGUIComponent/KorvelCTLGUIComponent/XGUIIOGlyph.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"

XGUICTLGlyphIO::XGUICTLGlyphIO (XComponent* model, XSignal kindSignal) : XGUICTLIO (model), signal (kindSignal)
{
    XsetIOPointSize (C_defaultPointWidth, C_defaultPointHeight);
}

void XGUICTLGlyphIO::paint (Graphics& g)
{
    // Read at every paint: the glyphs are the shared ones of XGUIConstant, built at start-up.
    XGUIIOGlyph::XGlyphs glyphs {};
    switch (signal)
    {
        case XSignalLogic:
            glyphs = { XGUIConstant::C_logicInputPath, XGUIConstant::C_logicOutputPath, XGUIConstant::C_logicInputOutputPath };
            break;
        case XSignalNumeric:
            glyphs = { XGUIConstant::C_numericInputPath, XGUIConstant::C_numericOutputPath, XGUIConstant::C_numericInputOutputPath };
            break;
        case XSignalByteStream:
            glyphs = { XGUIConstant::C_byteStreamInputPath, XGUIConstant::C_byteStreamOutputPath,
                       XGUIConstant::C_byteStreamInputOutputPath };
            break;
    }

    // Without a model point, or with a behaviour of none of the three, as the point base.
    if (! XGUIIOGlyph::XfillGlyph (g, *this, glyphs, XGUIConstant::C_ctlIOColour, XGUIConstant::C_localIOConnectedColour))
        XGUICTLIO::paint (g);
}

XGUICTLLogicIO::XGUICTLLogicIO (XComponent* model) : XGUICTLGlyphIO (model, XSignalLogic) {}
XGUICTLNumericIO::XGUICTLNumericIO (XComponent* model) : XGUICTLGlyphIO (model, XSignalNumeric) {}
XGUICTLByteStreamIO::XGUICTLByteStreamIO (XComponent* model) : XGUICTLGlyphIO (model, XSignalByteStream) {}
