#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XSizableComponent.h"

/*  A sizable component with a user-visible name: NAME in the files, row 1 of the property
    sheet, a text strip in DXF drawings, the first column of the bill of materials and the
    label of the exported web object. Names are unique per container that keeps a name
    registry; renames go through that registry. */
class XNamedComponent : public XSizableComponent
{
public:
    XNamedComponent() = default;
    ~XNamedComponent() override = default;

    const String& XgetComponentName() const noexcept    { return name; }

    // Stores the name exactly: no registry, no check, no notification.
    void XsetName (const String& newName)               { name = newName; }

    // Renames through the parent container's name registry; true when the component now bears
    // the new name. A failed rename leaves both the name and the registry as they were.
    bool XreplaceName (const String& newName);

    void XobjectInitialize() override;
    void XobjectClone (XBaseObject* target, bool flag) override;
    bool XloadXMLAttribute (XmlElement* element) override;
    bool XupdateXMLAttribute (FileOutputStream* stream, bool second, bool third) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool movable) override;
    bool XupdatePropertyAttributes (KorvelPropertyID id, var& value) override;
    bool XprintDXFAttribute (FileOutputStream* stream, Point<int>* origin, Point<int>* extent,
                             unsigned int& handle, unsigned int colour) override;
    void XfillBOMList (XBOMData* entry, bool addToList, bool& added, Array<XBOMData*>& list,
                       bool mainItem, int& mainCount, int& subCount) override;
    bool XgenerateWebFiles (FileOutputStream* page, FileOutputStream* script,
                            XWebControlMap& map, int& pageIndex, int& objectCount) override;

    static const String C_compNameTag;

protected:
    // The attributes XupdateXMLAttribute writes, gathered as XSizableComponent gathers them.
    bool xgatherNamedAttributes (XXMLPieces& pieces, FileOutputStream* stream);

private:
    String name;

    JUCE_LEAK_DETECTOR (XNamedComponent)
};
