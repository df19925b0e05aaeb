#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XUndoableContainer.h"

/*  One drawing document of a project (the project itself, its schematics, its control
    schematic): title, number and modified date, a canvas that follows its children with room
    for the title block and never falls below a minimum, and the frame and title block of its
    DXF drawing. */
class XDocumentContainer : public XUndoableContainer
{
public:
    XDocumentContainer() = default;
    ~XDocumentContainer() override = default;

    const String& XgetDocumentTitle() const noexcept          { return documentTitle; }
    const String& XgetDocumentNumber() const noexcept         { return documentNumber; }
    const String& XgetDocumentModifiedDate() const noexcept   { return documentDate; }
    void XsetDocumentTitle (const String& text)               { documentTitle = text; }
    void XsetDocumentNumber (const String& text)              { documentNumber = text; }
    void XsetDocumentModifiedDate (const String& text)        { documentDate = text; }

    // Raises the minimums (a smaller value is ignored) and refits the canvas.
    void XsetDocumentMinimumSize (int minimumWidth, int minimumHeight);
    // The children's extent plus the title block's 300 by 200, at least the minimum.
    void XresizeDocumentContainerBasedOnChild();

    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XUndoableContainer::XremoveChild;
    bool XloadContainerXML (XmlElement* element) override;

    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                             unsigned int& handle, unsigned int colour) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;

    static constexpr int C_titleBlockWidth = 300;
    static constexpr int C_titleBlockHeight = 200;

private:
    String documentTitle;
    String documentNumber;
    String documentDate;
    int minimumWidth = 700;
    int minimumHeight = 700;
    // While the children are read, the canvas is refitted once at the end instead of per child.
    bool refitDeferred = false;

    JUCE_LEAK_DETECTOR (XDocumentContainer)
};
