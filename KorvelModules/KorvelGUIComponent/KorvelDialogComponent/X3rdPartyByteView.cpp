#include "KorvelGUIComponent/KorvelDialogComponent/X3rdPartyByteView.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XLookAndFeel.h"
#include "KorvelID/XDSP3rdPartyParameterID.h"

X3rdPartyByteMarking X3rdPartyByteMarking::XofAddress (const XDSP3rdPartyParameterID& address)
{
    X3rdPartyByteMarking marking;
    marking.hasStartByte = address.XgetStartByteType() != Korvel3rdPartyStringStartNone;
    marking.hasEndByte = address.XgetEndByteType() != Korvel3rdPartyStringEndNone;
    marking.hasCheckSum = address.XgetCheckSumType() != Korvel3rdPartyCheckSumNone;
    marking.printableCheckSum = address.XgetCheckSumType() == Korvel3rdPartyCheckSumPrintable;
    marking.hasValue = address.XgetValueFormat() != Korvel3rdPartyValueFormatNone;
    marking.checkSumFirst = address.XgetCheckSumPos();
    marking.checkSumEnd = address.XgetCheckSumPos() + address.XgetCheckSumLength();
    return marking;
}

Korvel3rdPartyByteRole X3rdPartyByteMarking::XroleOf (int position, int count) const
{
    if (position == 1 && hasStartByte)
        return Korvel3rdPartyByteRoleFrame;
    // Only the last end byte is marked, also for CR then LF.
    if (position == count && hasEndByte)
        return Korvel3rdPartyByteRoleFrame;

    if (hasCheckSum)
    {
        if (! printableCheckSum && checkSumFirst <= position && position < checkSumEnd)
            return Korvel3rdPartyByteRoleCheckSum;
        if (printableCheckSum && position == (hasEndByte ? count - 1 : count))
            return Korvel3rdPartyByteRoleCheckSum;
    }

    if (hasValue && valueFirst <= position && position < valueEnd)
        return Korvel3rdPartyByteRoleValue;

    return Korvel3rdPartyByteRoleNone;
}

Point<int> X3rdPartyByteView::XcellPosition (int index, int left, int top, bool leadCell)
{
    if (leadCell)
    {
        if (index == 0)
            return { left - C_cellWidth, top };
        --index;
    }

    return { left + (index % C_cellsPerRow) * C_cellWidth, top + (index / C_cellsPerRow) * C_rowPitch };
}

Colour X3rdPartyByteView::XfillOf (Korvel3rdPartyByteRole role)
{
    switch (role)
    {
        case Korvel3rdPartyByteRoleFrame:       return XGUIConstant::C_3rdPartyStartByteColour;
        case Korvel3rdPartyByteRoleCheckSum:    return XGUIConstant::C_3rdPartyCheckSumColour;
        case Korvel3rdPartyByteRoleValue:       return XGUIConstant::C_3rdPartyDataColour;
        case Korvel3rdPartyByteRoleNone:
        default:                                return Colours::transparentBlack;
    }
}

String X3rdPartyByteView::XhexOf (unsigned char byte)
{
    return String::toHexString ((int) byte).paddedLeft ('0', 2);
}

void X3rdPartyByteView::Xpaint (Graphics& g, const MemoryBlock& bytes, const X3rdPartyByteMarking& marking,
                                int left, int top, bool leadCell, const std::function<String (int index)>& textAbove)
{
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const int count = (int) bytes.getSize();

    for (int i = 0; i < count; ++i)
    {
        const auto at = XcellPosition (i, left, top, leadCell);
        const Rectangle<int> hexLine (at.x, at.y + C_lineHeight, C_cellWidth, C_lineHeight);
        const auto role = marking.XroleOf (i + 1, count);

        if (role != Korvel3rdPartyByteRoleNone)
        {
            g.setColour (XfillOf (role));
            g.fillRect (hexLine);
        }

        if (textAbove)
        {
            const auto text = textAbove (i);
            if (text.isNotEmpty())
            {
                g.setColour (Colours::red);
                g.drawText (text, at.x + 1, at.y, C_cellWidth - 2, C_lineHeight, Justification::centred, true);
            }
        }

        g.setColour (Colours::black);
        g.drawText (XhexOf (data[i]), hexLine, Justification::centred, true);
    }
}
