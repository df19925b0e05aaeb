#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"

/*  A named component with IO points whose links join components. This is the part that the
    containers call on their connectivity children after a load, a clone and an undo; the
    connectivity model completes the class with its points and links. */
class XConnectivityComponent : public XNamedComponent
{
public:
    ~XConnectivityComponent() override = default;

    // Re-connects the links of the output points, then of the input points; true when none failed.
    virtual bool XreConnectComponentLinks() = 0;

    // The link from output (or in-out) point `sourceIndex` of this component, whose ID must be
    // `sourceID`, to point `destIndex` of component `destID`; null when there is none.
    virtual XComponent* XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex,
                                                 unsigned short destID, int destIndex) = 0;
    virtual XComponent* XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex,
                                                         unsigned short destID, int destIndex) = 0;

    // False when an output point other than `point` already has a wire-tag link named `tag`.
    virtual bool XcheckLinkTagName (String& tag, XComponent* point) = 0;

protected:
    XConnectivityComponent() = default;
};
