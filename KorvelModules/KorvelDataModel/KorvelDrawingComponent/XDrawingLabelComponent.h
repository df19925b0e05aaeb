#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingComponent.h"

/*  The text label of a page, of the system view and of the schematics: one text in the element's
    box. It may also carry a dynamic text with tokens, from which each copy that the expandable
    page makes of it builds its own text: numbered by channel, named by the channel's point, or the
    frequency of a graphic-equaliser band. */
class XDrawingLabelComponent : public XDrawingComponent
{
public:
    XDrawingLabelComponent() = default;
    ~XDrawingLabelComponent() override = default;

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle,
                             unsigned int colour) override;
    bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                            int& pageIndex, int& objectIndex) override;

    // Plain accessors: nothing is marked modified and no change message is sent.
    const String& XgetLabelText() const noexcept       { return labelText; }
    void XsetLabelText (const String& text)            { labelText = text; }
    const String& XgetDynamicLabelText() const noexcept    { return dynamicLabelText; }
    void XsetDynamicLabelText (const String& text)     { dynamicLabelText = text; }

    /*  Builds the label text of one copy of an expanded grid from the dynamic text: `columns` is
        the grid's number of columns (of frequency bands for a grid per band), `row` and `column`
        the copy's place from 0, and the two lists (either may be null, entries null or empty)
        the names of the input and output points. The views are told when the text was set. */
    void XsubstitudeDynamicLabel (int columns, int row, int column, const Array<String*>* inputNames,
                                  const Array<String*>* outputNames);

    static const String C_inputSubstitudeString;            // "#i"
    static const String C_outputSubstitudeString;           // "#o"
    static const String C_frequencySubstitudeString;        // "#f"
    static const String C_frequencyStringSubtitudeString;   // "#GEQFrequency"

    static const String C_labelTextTag;
    static const String C_labelDynTextTag;

    static constexpr KorvelPropertyID C_labelTextProperty = static_cast<KorvelPropertyID> (33);

private:
    // The dynamic text with its first whole-word token replaced by `number`; the dynamic text
    // itself when the token stands only inside a longer word.
    String xreplaceToken (const String& token, int number) const;
    // The name at `index` of a list of point names; empty when there is none.
    static String xgetPointName (const Array<String*>* names, int index);

    String labelText;
    String dynamicLabelText;

    JUCE_LEAK_DETECTOR (XDrawingLabelComponent)
};
