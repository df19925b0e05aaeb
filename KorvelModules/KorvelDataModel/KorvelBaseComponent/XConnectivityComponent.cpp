#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XConnectivityComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelBaseComponent/XLink.h"
#include "KorvelUtility/XLogger.h"

namespace
{
    constexpr KorvelObjectID C_plainPointID = 80000;

    // How far a walk over a list goes: the count, the list's size and the limit, whichever is least.
    int xwalkEnd (const Array<XIO*>& list, int count)
    {
        return jmin (count, list.size(), XConnectivityComponent::C_maxPoints);
    }
}

XConnectivityComponent::~XConnectivityComponent()
{
    xdeletePoints (inputPoints);
    xdeletePoints (outputPoints);
}

void XConnectivityComponent::xdeletePoints (Array<XIO*>& list)
{
    const auto owned = list;
    list.clear();
    for (auto* point : owned)
        delete point;
}

void XConnectivityComponent::XobjectInitialize()
{
    numberOfInputs = numberOfOutputs = 0;
    inputPoints.clear();
    outputPoints.clear();
    XNamedComponent::XobjectInitialize();
}

void XConnectivityComponent::XdisconnectComponent()
{
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                point->XdisconnectComponent();
}

void XConnectivityComponent::XupdateParentContainer (XComponent* container)
{
    XNamedComponent::XupdateParentContainer (container);
    for (auto* list : { &inputPoints, &outputPoints })
        for (auto* point : *list)
            if (point != nullptr)
                point->XupdateParentContainer (container);
}

//==============================================================================
void XConnectivityComponent::XsetNumberOfInputConnection (int count)
{
    xsetNumberOfPoints (inputPoints, numberOfInputs, count,
                        "XConnectivityComponent->XsetNumberOfInputConnection: Trying to set Number of Input to ");
}

void XConnectivityComponent::XsetNumberOfOutputConnection (int count)
{
    xsetNumberOfPoints (outputPoints, numberOfOutputs, count,
                        "XConnectivityComponent->XsetNumberOfOutput: Trying to set Number of Output to ");
}

void XConnectivityComponent::xsetNumberOfPoints (Array<XIO*>& list, int& number, int count, const String& warning)
{
    if (count == number)
        return;

    if (count > C_maxPoints)
    {
        XLogger::Xlog (XLogLevelWarning, warning + String (count) + ", set to max " + String (C_maxPoints) + " instead!");
        count = C_maxPoints;
    }
    count = jmax (0, count);

    while (list.size() < count)
        list.add (dynamic_cast<XIO*> (XBaseObject::XcreateObject (C_plainPointID, this, nullptr)));

    // A removed point first lets go of every wire at it, so that no source point keeps a link
    // that ends at a deleted point.
    while (list.size() > count)
    {
        std::unique_ptr<XIO> removed (list.removeAndReturn (list.size() - 1));
        if (removed != nullptr)
            removed->XdisconnectComponent();
    }

    number = count;
}

//==============================================================================
bool XConnectivityComponent::xapplyToPoint (const Array<XIO*>& list, int index, bool needInOut, XPointOperation operation,
                                            XLink* link, bool logRefusal, const String& message)
{
    auto* point = list[index];
    if (point != nullptr && needInOut && point->XgetPointBehavior() != KorvelIOBehaviorInOut)
        point = nullptr;

    if (point != nullptr)
    {
        // A refused connect is logged by the point; a refused disconnect is logged here as well.
        const bool done = (point->*operation) (link);
        if (done || ! logRefusal)
            return done;
    }

    XLogger::Xlog (XLogLevelError, message + String (index) + (point == nullptr && operation == &XIO::XaddInputLink
                                                                   ? " Available Points:" + String (list.size()) : String()));
    return false;
}

bool XConnectivityComponent::XconnectInputPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, false, &XIO::XaddInputLink, link, false,
                          "XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:");
}

bool XConnectivityComponent::XconnectOutputPoint (int index, XLink* link)
{
    return xapplyToPoint (outputPoints, index, false, &XIO::XaddOutputLink, link, false,
                          "XConnectivityComponent::XconnectOutputPoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XconnectInOutSourcePoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XaddInOutSourceLink, link, false,
                          "XConnectivityComponent::XconnectInOutSourcePoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XconnectInOutDestPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XaddInOutDestLink, link, false,
                          "XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:");
}

bool XConnectivityComponent::XdisconnectInputPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, false, &XIO::XremoveInputLink, link, true,
                          "XConnectivityComponent::XdisconnectInputPoint: Error disconnecting Input Point index:");
}

bool XConnectivityComponent::XdisconnectOutputPoint (int index, XLink* link)
{
    return xapplyToPoint (outputPoints, index, false, &XIO::XremoveOutputLink, link, true,
                          "XConnectivityComponent::XdisconnectOutputPoint: Error disconnecting Output Point index:");
}

bool XConnectivityComponent::XdisconnectInOutSourcePoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XremoveInOutSourceLink, link, true,
                          "XConnectivityComponent::XdisconnectInOutSourcePoint: Error disconnecting InOut Source Point index:");
}

bool XConnectivityComponent::XdisconnectInOutDestPoint (int index, XLink* link)
{
    return xapplyToPoint (inputPoints, index, true, &XIO::XremoveInOutDestLink, link, true,
                          "XConnectivityComponent::XdisconnectInOutDestPoint: Error disconnecting InOut Source Point index:");
}

//==============================================================================
bool XConnectivityComponent::XreConnectComponentLinks()
{
    bool result = true;

    for (int i = 0; i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
    {
        auto* point = outputPoints.getUnchecked (i);
        if (point != nullptr && ! point->XreConnectIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Output Point index:" + String (i));
            result = false;
        }
    }

    for (int i = 0; i < xwalkEnd (inputPoints, numberOfInputs); ++i)
    {
        auto* point = inputPoints.getUnchecked (i);
        if (point != nullptr && ! point->XreConnectIOLinks())
        {
            XLogger::Xlog (XLogLevelError, "XConnectivityComponent::XreConnectComponentLinks: Error conencting Input Point index:" + String (i));
            result = false;
        }
    }

    return result;
}

XComponent* XConnectivityComponent::XgetOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID, int destIndex)
{
    if (sourceID != XgetComponentID() || sourceIndex > numberOfOutputs)
        return nullptr;

    auto* point = outputPoints[sourceIndex];
    return point != nullptr ? point->XgetOutputLinkComponent (destID, destIndex) : nullptr;
}

XComponent* XConnectivityComponent::XgetInputAndOutputLinkComponent (unsigned short sourceID, int sourceIndex, unsigned short destID,
                                                                     int destIndex)
{
    if (sourceID != XgetComponentID() || sourceIndex > numberOfInputs)
        return nullptr;

    auto* point = inputPoints[sourceIndex];
    return point != nullptr ? point->XgetInputAndOutputLinkComponent (destID, destIndex) : nullptr;
}

bool XConnectivityComponent::XcheckLinkTagName (String& tag, XComponent* point)
{
    for (int i = 0; i < xwalkEnd (outputPoints, numberOfOutputs); ++i)
    {
        auto* output = outputPoints.getUnchecked (i);
        if (output != nullptr && output != point && ! output->XcheckLinkTagName (tag))
            return false;
    }

    return true;
}

bool XConnectivityComponent::XcheckLinkLoop (XComponent*, bool, int)
{
    return true;
}
