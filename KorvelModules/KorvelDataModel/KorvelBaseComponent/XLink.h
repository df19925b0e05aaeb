#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"

/*  A wire between two IO points, by component ID and point index. This is the part that the
    undo stack uses to find a link's source point again and to compare links; the
    connectivity model completes the class. */
class XLink : public XComponent
{
public:
    ~XLink() override = default;

    // Looks the source component up in the link's container, makes its source point the
    // link's parent and returns it; null when it cannot be found.
    virtual XBaseObject* XreObtainSourceIOObject() = 0;

    // True when `other` joins the same source and destination points.
    virtual bool XisSameLink (XLink* other) = 0;

    virtual unsigned short XgetSourceCompID() = 0;
    virtual unsigned short XgetDestCompID() = 0;
    virtual int XgetSourceIndex() = 0;
    virtual int XgetDestIndex() = 0;

protected:
    XLink() = default;
};
