#include "KorvelJuceHeader.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelCTL/XCTLBUDPComponents.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPIN_CComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLBTCPOUTCComponent.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelProxy/XDSPProxy.h"
#include "KorvelID/XIODescription.h"
#include "KorvelUtility/XXMLReader.h"
#include "../support/CTLPassDriver.h"
#include "CTLLuaFuzzBounds.h"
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

    // The value proxy an IO module writes to and reads from, without a device: a write is kept,
    // and each pass's record text is delivered as the device's confirmed value (an integer for the
    // logic and numeric modules, the bytes for the binary one), so that both steps of the pass run.
    class XFuzzProxy : public XDSPProxy
    {
    public:
        XFuzzProxy()    { XobjectInitialize(); XsetProxyOnlineStatus (true); }

        bool XupdateNetwork (var& newValue, bool) override    { written = newValue; return true; }
        void xdeliver (int ioType, const String& text)
        {
            var read = ioType == 19 ? var (MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8())) : var (text.getIntValue());
            xdeliverReadValue (read);
        }

        var written;

    protected:
        bool xDSPWrite() override                                 { return true; }
        bool xDSPRead() override                                  { return true; }
        std::shared_ptr<XDeviceID> xlookUpDeviceRecord() override { return {}; }
    };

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
            // Decoded as the network's texts are: JUCE's strings require valid UTF-8.
            write.text = XUtility::XdecodeUTF8 (data + at + 4, (int) length);
            writes.push_back (write);
            at += 4 + length;
        }
        return writes;
    }

    // The UDP blocks run with their sockets kept closed, so they are initialised like the others;
    // true for them.
    bool xkeepUDPSocketsClosed (XCTLCompilableComponent& block)
    {
        XCTLUDPBlockSettings settings;
        settings.openSockets = false;
        settings.maxQueuedDatagrams = 4;

        if (auto* server = dynamic_cast<XCTLUDPServerBlock*> (&block))
            server->XsetUDPBlockSettings (settings);
        else if (auto* client = dynamic_cast<XCTLBUDPOUTCComponent*> (&block))
            client->XsetUDPBlockSettings (settings);
        else
            return false;

        return true;
    }

    // A receiving UDP block also takes the write's text as a datagram, as its server's threads
    // hand one over: from the server + client's remote address when the aux byte is even, from
    // another sender otherwise.
    void xreceiveDatagram (XCTLCompilableComponent& block, const XWrite& write)
    {
        auto* server = dynamic_cast<XCTLUDPServerBlock*> (&block);
        if (server == nullptr)
            return;

        auto* both = dynamic_cast<XCTLBUDPIO_CComponent*> (&block);
        XDatagramSource source;
        source.address = write.aux % 2 == 0 && both != nullptr ? both->XgetRemoteAddress() : String ("192.0.2.1");
        source.port = 1024 + write.channel;
        MemoryBlock datagram (write.text.toRawUTF8(), write.text.getNumBytesAsUTF8());
        unsigned char result = 1;
        server->XudpMessageFromHandler (datagram, (unsigned int) datagram.getSize(), source, &result);
        xcheck (result == 0);
        xcheck (server->XgetQueuedDatagramCount() <= 4);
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

        // Made before the block, so that it outlives the block's reference to it.
        XFuzzProxy proxy;
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (kind.id, nullptr, nullptr));
        auto* block = dynamic_cast<XCTLCompilableComponent*> (object.get());
        if (block == nullptr || ! block->XloadXML (element.get()))
            return;

        auto* ioModule = dynamic_cast<XCTLIOModuleComponent*> (block);
        if (ioModule != nullptr)
            ioModule->XsetDSPProxy (&proxy);

        const auto writes = elementSize < size ? xreadWrites (data + elementSize + 1, size - elementSize - 1)
                                               : std::vector<XWrite>();

        korveltest::XCTLPassDriver driver;
        if (kind.initialiseHook != nullptr)
            driver.XsetInitialiseHook (kind.initialiseHook);
        else if (! kind.initialise && ! xkeepUDPSocketsClosed (*block))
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
                xreceiveDatagram (*block, write);
                for (int i = 0; i < block->XgetNumberOfInputConnection(); ++i)
                    if (auto* point = block->XgetInputPoint (i))
                    {
                        driver.XsetValue (block->XgetInputIOBuffer (i), xinputValue (point->XgetIOIDPtr().XgetPointType(), text));
                        if (ioModule != nullptr)
                            proxy.xdeliver (point->XgetIOIDPtr().XgetPointType(), text);
                    }
            }
            driver.XrunPass();
        }

        // Every report names a target of this block.
        const String prefix ("/CTL/" + block->XgetModuleDefinitionName() + "/" + String (block->XgetComponentID()) + "/");
        for (const auto& report : driver.XgetReports())
            xcheck (report.target.startsWith (prefix));
        driver.Xstop();
        if (ioModule != nullptr)
            ioModule->XsetDSPProxy (nullptr);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    xstartCTLLuaFuzzInput();
    if (size == 0)
        return 0;

    xrun (C_kinds[data[0] % C_kindCount], data + 1, size - 1);
    return 0;
}
