#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPOUTCComponent.h"
#include "KorvelID/XIODescription.h"
#include "KorvelUtility/XXMLReader.h"
#include "../support/CTLPassDriver.h"
#include "FuzzDefinitions.h"
#include <cstdint>
#include <memory>

// A control-logic block of the network-facing kinds as a schematic file and the network give it:
// - byte 0 picks the kind from the table below (modulo its size);
// - the bytes up to the first zero byte (or the end) are a COMPONENT element, read through the
//   system's XML reader and the block's XloadXML (its DEF_ID is not looked at: the kind is);
// - the bytes after it are records of parameter writes and input values, read in turn:
//   channel, aux, parameter, length n, then n bytes of value text; the same text also becomes
//   the value of the block's inputs (by their IO type) before the next pass.
// A loaded block is checked against a value table of 16 entries (a block recording a buffer
// past it is left out, as the pass driver does) and runs three passes, each after a share of the
// writes. Kinds whose factory row is not built yet make no object and are skipped.
namespace
{
    // A kind's own steps where the plain ones would use the network.
    using XInitialise = bool (*) (XCTLCompilableComponent&);
    using XReceive = void (*) (XCTLCompilableComponent&, const String&);

    // The TCP blocks initialise without a socket when their port or address is taken away: the
    // server opens no listener on port 0, the client makes no client without an address. What
    // they receive comes through their transport callbacks, as from a connection's thread.
    bool xinitialiseTCPServer (XCTLCompilableComponent& block)
    {
        var none (0);
        block.XsetCurrentValue (0, 255, 0, XCTLBTCPIN_CComponent::C_portParameter, none);
        block.XinitializeProcessControl();
        return true;
    }

    bool xinitialiseTCPClient (XCTLCompilableComponent& block)
    {
        var none (String {});
        block.XsetCurrentValue (0, 255, 0, XCTLBTCPOUTCComponent::C_addressParameter, none);
        block.XinitializeProcessControl();
        return true;
    }

    void xreceiveTCPServer (XCTLCompilableComponent& block, const String& text)
    {
        MemoryBlock request (text.toRawUTF8(), text.getNumBytesAsUTF8()), reply;
        unsigned int replyLength = 0;
        unsigned char result = 0;
        if (auto* server = dynamic_cast<XCTLBTCPIN_CComponent*> (&block))
            server->XtcpMessageHandler ((int) text.length() % 3 - 1, request, (unsigned int) request.getSize(), reply,
                                        &replyLength, &result);
    }

    void xreceiveTCPClient (XCTLCompilableComponent& block, const String& text)
    {
        String address ("10.77.0.2");
        if (auto* client = dynamic_cast<XCTLBTCPOUTCComponent*> (&block))
            client->XgenericMessageHandler ((KorvelControlTransportType) (text.length() % 2), address, 1,
                                            const_cast<char*> (text.toRawUTF8()), (unsigned int) text.getNumBytesAsUTF8());
    }

    struct XFuzzKind
    {
        KorvelObjectID id;
        // False for the kinds that open sockets when initialised: a fuzz run may not use the
        // network, so their initialisation is skipped (or done by `initialiseHook`) and their
        // passes run without a socket.
        bool initialise;
        XInitialise initialiseHook = nullptr;
        // Hands each write's text to the block as received bytes too.
        XReceive receive = nullptr;
    };

    // One row per kind; the seeds of corpus/ctl_component start with the row's index.
    const XFuzzKind C_kinds[] = {
        { 800000, true },    // LIN____C logic IO module
        { 800001, true },    // NIN____C numeric IO module
        { 800002, false, &xinitialiseTCPServer, &xreceiveTCPServer },   // BTCPIN_C TCP server
        { 800003, false },   // BUDPIN_C UDP server
        { 800004, false, &xinitialiseTCPClient, &xreceiveTCPClient },   // BTCPOUTC TCP client
        { 800005, false },   // BUDPOUTC UDP client
        { 800006, true },    // BIN____C binary IO module
        { 800007, false },   // BUDPIO_C UDP server + client
        { 800800, true },    // ULUA___C Lua script
    };
    constexpr int C_kindCount = (int) (sizeof (C_kinds) / sizeof (C_kinds[0]));
    constexpr int C_largestBuffer = 15;
    constexpr int C_passes = 3;

    struct XWrite
    {
        uint8 channel, aux, parameter;
        String text;
    };

    std::vector<XWrite> xreadWrites (const uint8_t* data, size_t size)
    {
        std::vector<XWrite> writes;
        size_t at = 0;
        while (at + 4 <= size)
        {
            XWrite write { data[at], data[at + 1], data[at + 2], {} };
            const size_t length = jmin ((size_t) data[at + 3], size - at - 4);
            write.text = String::fromUTF8 ((const char*) data + at + 4, (int) length);
            writes.push_back (write);
            at += 4 + length;
        }
        return writes;
    }

    var xinputValue (int ioType, const String& text)
    {
        switch (ioType)
        {
            case 17: return var (text == "1");
            case 18: return var (text.getDoubleValue());
            case 19: return var (MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
            default: return var (text);
        }
    }

    void xrun (const XFuzzKind& kind, const uint8_t* data, size_t size)
    {
        size_t elementSize = 0;
        while (elementSize < size && data[elementSize] != 0)
            ++elementSize;

        String error;
        const auto element = XXMLReader::XparseText (data, elementSize, error);
        if (element == nullptr || ! element->hasTagName ("COMPONENT"))
            return;

        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind.id, nullptr, nullptr));
        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        if (block == nullptr || ! block->XloadXML (element.get()))
            return;

        const auto writes = elementSize < size ? xreadWrites (data + elementSize + 1, size - elementSize - 1)
                                               : std::vector<XWrite>();

        korveltest::XCTLPassDriver driver;
        if (kind.initialiseHook != nullptr)
            driver.XsetInitialiseHook (kind.initialiseHook);
        else if (! kind.initialise)
            driver.XsetInitialiseHook ([] (XCTLCompilableComponent&) { return true; });
        Array<XCTLCompilableComponent*> blocks;
        blocks.add (block);
        xcheck (driver.Xstart (blocks, C_largestBuffer));
        xcheck (driver.XgetTableSize() == C_largestBuffer + 1);
        if (driver.XgetRunningBlocks().isEmpty())
            return;

        size_t next = 0;
        for (int pass = 0; pass < C_passes; ++pass)
        {
            const size_t end = (writes.size() * (size_t) (pass + 1)) / C_passes;
            for (; next < end; ++next)
            {
                const auto& write = writes[next];
                String text (write.text);
                block->XupdateModuleParamFromNetwork (write.channel, write.aux, write.parameter, text);
                if (kind.receive != nullptr)
                    kind.receive (*block, write.text);
                for (int i = 0; i < block->XgetNumberOfInputConnection(); ++i)
                    if (auto* point = block->XgetInputPoint (i))
                        driver.XsetValue (block->XgetInputIOBuffer (i), xinputValue (point->XgetIOIDPtr().XgetPointType(), text));
            }
            driver.XrunPass();
        }

        // Every report names a target of this block.
        const String prefix ("/CTL/" + block->XgetModuleDefinitionName() + "/" + String (block->XgetComponentID()) + "/");
        for (const auto& report : driver.XgetReports())
            xcheck (report.target.startsWith (prefix));
        driver.Xstop();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    if (size == 0)
        return 0;

    xrun (C_kinds[data[0] % C_kindCount], data + 1, size - 1);
    return 0;
}
