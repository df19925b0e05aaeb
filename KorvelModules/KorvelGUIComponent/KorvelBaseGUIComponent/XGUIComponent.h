#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"

class XComponent;

/*  The root of every view: a model-side object bound to the model object it shows. This is the
    part that the object factory relies on (it keeps only objects of this class as views); the
    views' own subsystem completes it. */
class XGUIComponent : public XBaseObject
{
public:
    ~XGUIComponent() override = default;

    XComponent* XgetDataModel() const noexcept    { return dataModel; }

    // Redraws the view from its model.
    virtual void XrefreshGUIObject() = 0;

protected:
    explicit XGUIComponent (XComponent* model) : dataModel (model) {}

private:
    XComponent* dataModel = nullptr;

    JUCE_LEAK_DETECTOR (XGUIComponent)
};
