#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/XBaseObject.h"

/*  Where the designer's editor panel of a component stood, how large it was and how far its
    content was zoomed: the child element EDIT_ATTR of the component's element. The owner
    creates it through the factory, holds it and writes it after its own children. */
class XComponentEditingAttributes : public XBaseObject
{
public:
    XComponentEditingAttributes() = default;
    ~XComponentEditingAttributes() override = default;

    // Each stores both values and returns true unless they equal the stored ones.
    bool XsetPosition (int newX, int newY);
    bool XsetSize (int newWidth, int newHeight);

    // Stores the scale when it differs from the stored one by 0.01 or more.
    bool XsetScale (double newScale);

    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    double scale = 1.0;

    static const String C_editorXTag;
    static const String C_editorXYTag;
    static const String C_editorWidthTag;
    static const String C_editorHeightTag;
    static const String C_editorScaleTag;

private:
    JUCE_LEAK_DETECTOR (XComponentEditingAttributes)
};
