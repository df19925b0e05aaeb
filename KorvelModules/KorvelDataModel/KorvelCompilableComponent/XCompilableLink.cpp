#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XXMLUtility.h"

namespace
{
    struct XCompilableLinkKind
    {
        KorvelObjectID objectID;
        const char* elementName;
    };

    // The link kinds and the element each is written under.
    const XCompilableLinkKind C_compilableLinkKinds[] = {
        { 290000, "LA_LNK" }, { 290001, "LL_LNK" }, { 290006, "LC_LNK" },
        { 290014, "CL_LNK" }, { 290015, "CN_LNK" }, { 290016, "CB_LNK" },
    };

    XCompilableComponent* xcompilableModule (XConnectivityComponent* component) noexcept
    {
        return component != nullptr ? component->XasCompilableComponent() : nullptr;
    }

    uint16 xphysicalCardBuffer (XConnectivityComponent* component, int pointIndex)
    {
        auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (component);
        return card != nullptr ? card->XgetIOBufferForPhysicalPoint (pointIndex) : XCompilableLink::C_noIOBuffer;
    }
}

//==============================================================================
bool XCompilableLink::XupdateXML (FileOutputStream* stream, bool first, bool second, bool third)
{
    return xupdateXMLElement (stream, elementName, first, second, third);
}

String XCompilableLink::XgetElementNameOfLink (KorvelObjectID linkObjectID)
{
    for (const auto& kind : C_compilableLinkKinds)
        if (kind.objectID == linkObjectID)
            return kind.elementName;
    return {};
}

bool XCompilableLink::XloadLinkElements (XIO& point, XmlElement* element, KorvelObjectID linkObjectID, const String& className)
{
    const int behaviour = point.XgetPointBehavior();
    if (behaviour != KorvelIOBehaviorOutput && behaviour != KorvelIOBehaviorInOut)
        return true;

    const String tag = XgetElementNameOfLink (linkObjectID);
    if (tag.isEmpty())
        return true;

    for (auto* child : element->getChildWithTagNameIterator (tag))
    {
        const KorvelObjectID id = XgetXMLObjectType (child);
        if (id == C_noObjectID)
            continue;

        if (id != linkObjectID)
        {
            XLogger::Xlog (XLogLevelError, className + "::XloadXML: " + tag + " element names object " + String (id) + ", not "
                                               + String (linkObjectID));
            return false;
        }

        std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XcreateObject (id, &point, nullptr)));
        if (link == nullptr || ! link->XloadXML (child))
        {
            XLogger::Xlog (XLogLevelError, className + "::XloadXML: Error loading link " + String (id));
            return false;
        }

        if (! (behaviour == KorvelIOBehaviorOutput ? point.XaddOutputLink (link.get()) : point.XaddInOutSourceLink (link.get())))
        {
            XLogger::Xlog (XLogLevelError, className + "::XloadXML: Error Adding OLD Link.");
            return false;
        }
        link.release();
    }

    return true;
}

//==============================================================================
bool XCompilableLink::XcompileInitialization()
{
    released = true;
    return true;
}

bool XCompilableLink::XcompileDestinationObject()
{
    if (auto* destination = xcompilableModule (XgetDestinationComponent()))
        return destination->XcompileObject();

    // A wire into a component that is not compiled never stops the compile.
    XLogger::Xlog (XLogLevelError, "XCompilableLink::XcompileDestinationObject: Non compilable destionation object");
    return true;
}

void XCompilableLink::XsetDestInputHopCount (int hopCount)
{
    if (auto* destination = xcompilableModule (XgetDestinationComponent()))
        destination->XsetComponentInputHopCount (XgetDestIndex(), hopCount);
    else
        XLogger::Xlog (XLogLevelError, "XCompilableLink::XsetDestInputHopCount: Cannot locate destination object");
}

void XCompilableLink::XsetLinkIOBuffer (uint16 buffer)
{
    linkIOBuffer = buffer;

    auto* destination = xcompilableModule (XgetDestinationComponent());
    if (destination == nullptr)
    {
        XLogger::Xlog (XLogLevelError, "XCompilableLink::XsetLinkIOBuffer: Cannot locate destination object");
        return;
    }

    destination->XsetComponentInputIOBuffer (XgetDestIndex(), buffer);
    released = false;
}

void XCompilableLink::XreleaseLinkIOBuffer()
{
    released = true;
    if (auto* source = xcompilableModule (XgetSourceComponent()))
        source->XreleaseAllInputPointIOBuffers();
}

unsigned int XCompilableLink::XgetRemoteModuleCoreNumber()
{
    auto* destination = xcompilableModule (XgetDestinationComponent());
    return destination != nullptr ? destination->XgetCoreNumber() : 0;
}

uint16 XCompilableLink::XgetLinkSourcePhysicalCardIOBuffer()
{
    return xphysicalCardBuffer (XgetSourceComponent(), XgetSourceIndex());
}

uint16 XCompilableLink::XgetLinkDestPhysicalCardIOBuffer()
{
    return xphysicalCardBuffer (XgetDestinationComponent(), XgetDestIndex());
}
