#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include <functional>

/*  The base of the passive drawing elements of a page: labels, pictures, shapes, page and log-out
    buttons and the web view. They bind no parameter and send nothing to a device. Every one is
    stored as the element COMPONENT, may be pasted into the project, touch, PC, web and controller
    pages, and writes its web page entry in one frame that this class keeps. Drawing elements draw
    nothing at the sizable level of a DXF drawing; the kinds that appear in one draw themselves. */
class XDrawingComponent : public XDragableComponent
{
public:
    ~XDrawingComponent() override = default;

    // Sets the container bits that every drawing element carries, after the expandable defaults.
    void XobjectInitialize() override;
    // The element COMPONENT around the attributes; a drawing element has no children.
    bool XupdateXML (FileOutputStream* stream, bool first, bool second, bool third) override;

    // Project, touch page, PC page, web page, controller and Lua-driver pages.
    static constexpr unsigned int C_drawingContainerMask = 0x0001 | 0x0008 | 0x0010 | 0x0040 | 0x0080;
    // The DSP and control-logic schematics, which also take labels and shapes.
    static constexpr unsigned int C_schematicContainerMask = 0x0002 | 0x0100;

    static const String C_componentTag;    // "COMPONENT"

    // Property rows of the shapes.
    static constexpr KorvelPropertyID C_lineThicknessProperty = static_cast<KorvelPropertyID> (71);
    static constexpr KorvelPropertyID C_fillAreaProperty = static_cast<KorvelPropertyID> (72);
    static constexpr KorvelPropertyID C_lineTypeProperty = static_cast<KorvelPropertyID> (89);

protected:
    XDrawingComponent() = default;

    // Adds bits to the allowed-container mask that the initialisation set.
    void xaddAllowedContainerBits (unsigned int bits) noexcept    { xsetAllowedContainerMask (XgetAllowedContainerMask() | bits); }

    // The read-only mark of the element's own property rows: the same rule as the sizable rows.
    bool xisPropertyReadOnly (bool editing, bool editable) const noexcept    { return (editing && editable) ? ! XisEditable() : true; }

    // The log line of a clone into an object of another class.
    static void xlogInvalidCloneTarget (const char* className);

    // One attribute: the tag (blank, name, "=" and the opening quote), the value, the closing quote.
    static bool xwriteAttribute (FileOutputStream* stream, const String& tag, const String& value);
    // A flag attribute: "TRUE" when set, nothing at all when clear.
    static bool xwriteFlagAttribute (FileOutputStream* stream, const String& tag, bool flag);
    // True exactly when the attribute reads "TRUE".
    static bool xisFlagSet (const XmlElement& element, const char* attribute);

    // The property rows of a shape: the sizable rows, then the line thickness and the shape's
    // second row, with the same read-only mark.
    bool xloadShapePropertyAttributes (XPropertyDataList& list, bool editing, bool movable, int thickness,
                                       KorvelPropertyID secondID, const var& secondValue);
    // A property edit of a shape: the sizable rows first, then the line thickness, then the second
    // row through `applySecond`. Any accepted row marks the element modified, also when its value
    // stays the same; false for any other row.
    bool xupdateShapePropertyAttributes (KorvelPropertyID id, var& value, int& thickness, KorvelPropertyID secondID,
                                         const std::function<void (const var&)>& applySecond);

    // The element in a drawing under `origin`: its top-left corner (y turned over), its size and
    // its object, border and text colours as 24-bit RGB.
    struct XDrawingBox
    {
        Point<int> corner;
        int width;
        int height;
        unsigned int objectRGB;
        unsigned int borderRGB;
        unsigned int textRGB;
    };
    XDrawingBox xgetDrawingBox (const Point<int>& origin) const;

    /*  Writes the element's web page entry: to the script, the entry's head (numbered by the
        object index, which goes up by one), the line with `objectType` and the name "X_" and the
        component ID, the geometry and colour lines of the sizable base, `ownLines` and the
        entry's end; then `pageHtml` to the page. Texts of the model inside `ownLines` must
        already be script string literals. False as soon as the base fails or a write fails. */
    bool xwriteWebEntry (FileOutputStream* page, FileOutputStream* script, XWebControlMap& map,
                         int& pageIndex, int& objectIndex, const String& objectType, const String& ownLines,
                         const String& pageHtml);

    // "X_" and the component ID: the name of the element in the web page and its script.
    String xgetWebObjectName() const    { return "X_" + String (XgetComponentID()); }
    // The page piece of an element shown by one empty div: a comment naming the kind, then the
    // div of class "X" + kind + "Object".
    String xgetWebObjectDiv (const String& kind) const;

private:
    // The 24-bit RGB of a colour name of the colour table; a name outside it gives white.
    static unsigned int xgetRGB (const String& colourName);

    JUCE_LEAK_DETECTOR (XDrawingComponent)
};
