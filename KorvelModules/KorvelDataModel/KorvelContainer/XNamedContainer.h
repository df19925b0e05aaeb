#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"

/*  A container that is also a named component: a change of its children marks it and every
    container above it modified, and a modified or clean state pushed down from above reaches
    every component below it. */
class XNamedContainer : public XBaseContainer,
                        public XNamedComponent
{
public:
    XNamedContainer() = default;
    ~XNamedContainer() override = default;

    void XaddChild (XBaseObject* child) override;
    void XremoveChild (XBaseObject* child) override;
    using XBaseContainer::XremoveChild;

    // Its own state first, then every component child's, depth first. Always true.
    bool XpropagateChildModifiedState (bool modified) override;
    void changeListenerCallback (ChangeBroadcaster* source) override;

private:
    JUCE_LEAK_DETECTOR (XNamedContainer)
};
