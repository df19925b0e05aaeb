#include "KorvelJuceCoreHeader.h"
#include "KorvelID/XIODescription.h"

void XIODescription::XcopyFromIDObject (const XIODescription* other)
{
    if (other == nullptr)
        return;

    pointType = other->pointType;
    behaviour = other->behaviour;
    pointIndex = other->pointIndex;
}
