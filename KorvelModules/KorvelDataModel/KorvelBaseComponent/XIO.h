#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XComponent.h"

class XLink;

/*  One IO point of a connectivity component. This is the part that the undo stack uses to take
    links out of the model and to put them back; the connectivity model completes the class. */
class XIO : public XComponent
{
public:
    ~XIO() override = default;

    // 0 input point, 1 output point, 2 input-output point.
    virtual int XgetPointBehavior() = 0;

    // Takes the link out of the model, tells the point's listeners and destroys the link unless
    // the undo stack manages it.
    virtual void XdeleteOutputLinkFromDataModel (XComponent* link) = 0;
    virtual void XdeleteInputAndOutputLinkFromDataModel (XComponent* link) = 0;

    // Puts a removed link back and returns it; null (with a log line) when the point refuses it.
    virtual XLink* XreConnectRemovedOutputLink (XComponent* link) = 0;
    virtual XLink* XreConnectRemovedInputAndOutputLink (XComponent* link) = 0;

protected:
    XIO() = default;
};
