#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"

class XCabrelonPanelImageConfig;

/*  A button control: the part a page asks of it when a compiled panel collects its pictures.
    The button enters its pictures into the panel's image list and refers to them by their names
    in the list from then on. */
class XControlButtonComponent : public XControlBaseComponent
{
public:
    ~XControlButtonComponent() override = default;

    // False with `status` and `message` set when a picture cannot be entered.
    virtual bool XgenerateImageList (XCabrelonPanelImageConfig& imageConfig, KorvelResultStatus& status, String& message) = 0;

protected:
    XControlButtonComponent() = default;
};
