#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"

class XBaseContainer;

/*  A component that occupies a rectangle in its container: position and size in pixels, the
    object, border and text colour names, the font size and the bit set of container kinds
    that accept it when it is pasted. A sizable component that is also a container reads and
    writes its container attributes and children through this level, and draws itself into
    DXF drawings and exported web pages from here. */
class XSizableComponent : public XComponent
{
public:
    XSizableComponent() = default;
    ~XSizableComponent() override = default;

    //==============================================================================
    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXML (XmlElement* element) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXF (FileOutputStream* stream, Point<int>* origin, Point<int>* extent, unsigned int& handle) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                             unsigned int& handle, unsigned int colour) override;
    void XtriggerSizableComponentDataModelUpdatedCallback() override;
    XComponent* XgetContainerComponent() override;

    // The parameters bound on the pages of one web export: keyed by the text
    // "<device ID>:<proxy key>" of a parameter address (the text itself, so that two parameters
    // never share an entry), each holding the set of page indexes (stored as key and value) on
    // which a control bound to it sits. The export creates it empty and frees what is left.
    using XWebControlMap = HashMap<String, HashMap<int, int>*>;

    // Writes this element's entry of an exported web page: its share of the page's script.
    virtual bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                                    XWebControlMap& map, int& pageIndex, int& objectCount);
    // Writes the element's configuration lines; nothing at this level.
    virtual bool XgenerateWebConfigFiles (FileOutputStream* stream, XWebControlMap& map);

    //==============================================================================
    // Plain stores and loads: nothing is snapped, limited, marked or notified.
    void XsetComponentPosition (int newX, int newY) noexcept     { x = newX; y = newY; }
    void XsetComponentX (int newX) noexcept                      { x = newX; }
    void XsetComponentY (int newY) noexcept                      { y = newY; }
    void XsetComponentSize (int newWidth, int newHeight) noexcept { width = newWidth; height = newHeight; }
    void XsetComponentWidth (int newWidth) noexcept              { width = newWidth; }
    void XsetComponentHeight (int newHeight) noexcept            { height = newHeight; }
    void XsetComponentSizeAndPosition (int newX, int newY, int newWidth, int newHeight) noexcept
    {
        x = newX; y = newY; width = newWidth; height = newHeight;
    }

    int XgetComponentX() const noexcept          { return x; }
    int XgetComponentY() const noexcept          { return y; }
    int XgetComponentWidth() const noexcept      { return width; }
    int XgetComponentHeight() const noexcept     { return height; }
    void XgetComponentDimension (int& outX, int& outY, int& outWidth, int& outHeight) const noexcept
    {
        outX = x; outY = y; outWidth = width; outHeight = height;
    }
    void XgetComponentColourName (String& objectColour, String& borderColour, String& textColour) const
    {
        objectColour = objectColourName; borderColour = borderColourName; textColour = textColourName;
    }
    int XgetComponentFontSize() const noexcept             { return fontSize; }
    unsigned int XgetAllowedContainerMask() const noexcept { return allowedContainerMask; }

    // A text as a JavaScript string literal without its quotes (XUtility::XescapeJavaScriptString),
    // so no text of a model can break out of the script.
    static String XconvertTextForScript (const String& text);

    static const String C_compXTag;
    static const String C_compYTag;
    static const String C_compWidthTag;
    static const String C_compHeightTag;
    static const String C_compColorTag;
    static const String C_compBorderColorTag;
    static const String C_compTextColorTag;
    static const String C_compFontSizeTag;

protected:
    // The attributes XupdateXMLAttribute writes, gathered into the caller's pieces, so that a
    // module's opening tag goes out in one write. A container's own attributes come from its
    // container writer, which takes the stream: what was gathered goes out before them.
    bool xgatherSizableAttributes (XXMLPieces& pieces, FileOutputStream* stream);

    // Derived kinds set their bits of the allowed-container mask after initialisation.
    void xsetAllowedContainerMask (unsigned int mask) noexcept    { allowedContainerMask = mask; }

    // The DXF top-left corner of this component under the origin (y turned over).
    Point<int> xgetDXFCorner (const Point<int>& origin) const noexcept    { return { origin.x + x, origin.y - y }; }

private:
    bool xapplyGeometryEdit (KorvelPropertyID id, int value);
    // This component as a container, or null. The cross-cast searches the whole class tree and
    // the answer never changes once the object is built: it is made on the first call (never
    // one from a constructor) and kept.
    XBaseContainer* xasContainer();

    XBaseContainer* containerSelf = nullptr;
    bool containerSelfKnown = false;

    int x = 0;
    int y = 0;
    int width = 10;
    int height = 10;
    String objectColourName;
    String textColourName;
    String borderColourName;
    int fontSize = 15;
    unsigned int allowedContainerMask = 0;

    JUCE_LEAK_DETECTOR (XSizableComponent)
};
