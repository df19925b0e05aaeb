#pragma once

#include "KorvelJuceGraphicsHeader.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"

class XDSPKorvelNetlist;

/*  The project's control-logic schematic. This is the part that the processor running the
    project controller uses when it compiles and pushes; the schematic's own subsystem completes
    the class and its row of the object factory. */
class XControlSchematicContainer : public XDocumentContainer
{
public:
    ~XControlSchematicContainer() override = default;

    // Writes the blocks' netlist parameters into the processor's netlist; the two counters
    // advance from where they stand, within the two limits.
    virtual bool XgenerateNetlistParam (int& firstCounter, int& secondCounter, int firstLimit, int secondLimit,
                                        XDSPKorvelNetlist* netlist, KorvelResultStatus& status, String& message) = 0;
    // The generic protocol definitions the blocks use, each once, in first-use order.
    virtual void XdetermineGenericProtocol (Array<KorvelObjectID>& protocolIDs) = 0;
    // The locally installed Lua drivers the blocks need.
    virtual void XgetListOfLocallyInstalledLuaDriverID (Array<KorvelObjectID>& driverIDs) = 0;

    static constexpr KorvelObjectID C_controlSchematicContainerObjectID = 130022;

protected:
    XControlSchematicContainer() = default;
};
