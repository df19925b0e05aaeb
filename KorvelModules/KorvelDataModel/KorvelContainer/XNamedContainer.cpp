#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XNamedContainer.h"

void XNamedContainer::XaddChild (XBaseObject* child)
{
    XBaseContainer::XaddChild (child);
    XpropagateParentModifiedState (true);
}

void XNamedContainer::XremoveChild (XBaseObject* child)
{
    XBaseContainer::XremoveChild (child);
    XpropagateParentModifiedState (true);
}

bool XNamedContainer::XpropagateChildModifiedState (bool modified)
{
    XNamedComponent::XpropagateChildModifiedState (modified);
    XsetChildModifiedState (modified);
    return true;
}

void XNamedContainer::changeListenerCallback (ChangeBroadcaster* source)
{
    XNamedComponent::changeListenerCallback (source);
}
