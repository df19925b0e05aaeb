/*
 * Supplies the schematic tests with a control-logic block whose compile results are set through
 * public fields, and with the factory function that makes it. A test sets the fields, and the
 * schematic then calls the overrides, which add to the totals passed by reference and answer
 * success or failure. Sequencing, numbering, parameter writing and XML writing each append a line
 * to one shared journal, so the order of the lines is the order of those calls. Journal and
 * logic-buffer pool are shared by all blocks, so what one test leaves in them is there for the
 * next.
 */
#pragma once

#include "XCompileTestSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLIOModuleComponent.h"
#include "KorvelID/XDeviceGenericParameterID.h"
#include "KorvelUtility/XLogger.h"

/*  Control-logic blocks for the tests of the control-logic schematic: each step of a compile
    does what a block kind does with its definition (counts, hop counts, logic buffers from the
    installed pool, numbering, parameters), scripted per block: whether it has a definition, is
    a source or an output, how many parameters and meters it writes and where it fails, and the
    device parameter it is bound to. Every call is recorded in the shared journal. */
namespace XCTLTest
{
    using namespace XCompileTest;

    constexpr KorvelObjectID C_blockID = 800100;     // a block of the object-ID table, made here
    constexpr KorvelObjectID C_ioBlockID = 800000;   // an IO block of the table, made here

    // The static inside an inline function is one list for every source file that includes this
    // header. It is returned by reference, so a test can empty it before it compares whole
    // contents.
    inline StringArray& xjournal()
    {
        static StringArray calls;
        return calls;
    }

    // The public fields are the script. Their defaults describe a block that has its definition,
    // fails nowhere, counts as one module, writes no parameters and is bound to no device or
    // protocol.
    class XTestCTLBlock : public XPointHolder<XCTLIOModuleComponent>
    {
    public:
        void XobjectInitialize() override
        {
            XCTLIOModuleComponent::XobjectInitialize();
            xsetAllowedNames (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                              XIO::C_DSPAllowedIOCount);
        }
        // Reports success and leaves the points alone, so a caller that rebuilds a block's points
        // keeps the ones the test gave it.
        bool XreConstructIOPointsFromDefinition() override    { return true; }
        bool XupdateXML (FileOutputStream* s, bool withValues, bool b, bool c) override
        {
            xjournal().add (XgetComponentName() + " writes" + (withValues ? " with values" : ""));
            // The element's content comes straight from XConnectivityComponent, passing over the
            // overrides of the classes between it and this one.
            return xwriteElement (s, "COMPONENT", [&] { return XConnectivityComponent::XupdateXML (s, withValues, b, c); });
        }

        //==============================================================================
        bool XisSource() override    { return hasDefinition && source; }
        // Both roles need the definition: with hasDefinition off the block is neither source nor
        // output, whatever the two flags say.
        bool XisOutput() override    { return hasDefinition && output; }
        XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType) override    { return XTaldorProcessTypeDSP; }

        // Control logic runs on logic buffers only.
        uint16 XgetNextIOBuffer (int, uint16&, uint16& logicMark) override
        {
            // With poolExhausted set the shared pool is not asked at all, so a test gets the
            // no-buffer answer without using up buffers that others need.
            const uint16 buffer = poolExhausted ? (uint16) 0xFFFF : C_logicIOBufferSequencePtr->XgetNextIOBufferID();
            // 0xFFFF is the largest uint16, so letting it through would pin the high mark there.
            // From a mark of 4, buffer 7 raises it to 7 and buffer 2 leaves it at 4.
            if (buffer != 0xFFFF)
                logicMark = jmax (logicMark, buffer);
            return buffer;
        }
        void XreleaseIOBuffer (int, uint16 buffer) override                      { C_logicIOBufferSequencePtr->XreleaseIOBufferID (buffer); }
        // These blocks give their buffers back, so they take the release walk that the product's
        // blocks skip.
        void XreleaseAllInputPointIOBuffers() override    { XCompilableComponent::XreleaseAllInputPointIOBuffers(); }
        uint16 XgetEmptyInputIOBuffer (int, uint16&, uint16&) override    { return C_logicIOBufferSequencePtr->XgetEmptyInputPinID(); }
        uint16 XgetEmptyOutputIOBuffer (int, uint16&, uint16&) override   { return C_logicIOBufferSequencePtr->XgetEmptyOutputPinID(); }

        //==============================================================================
        // Every step is scripted here, so the schematic drives them one by one.
        bool XrunsTheCommonCompileSteps() const override    { return false; }
        bool XcompileInitialization (uint16& moduleCount, uint16& pinCount) override
        {
            // Fails before anything is counted or reset, so the caller's totals and the state of
            // an earlier compile stay as they were.
            if (! hasDefinition)
            {
                XLogger::Xlog (XLogLevelError, "XCTLCompilableComponent::XcompileInitialization: Connot obtain module definition!");
                return false;
            }

            // The total is cut back to 16 bits: 65000 modules plus a block that counts as 1000
            // gives 66000 - 65536 = 464.
            moduleCount = (uint16) (moduleCount + countsAs);
            pinCount = (uint16) (pinCount + XgetNumberOfInputConnection() + XgetNumberOfOutputConnection());
            // No hop from 0 upwards equals -1, so the block cannot join the sequence until a hop
            // count has been worked out for it.
            outputHopCount = -1;
            highestInputHopCount = 0;
            // A block without input connections waits for no other block, so its hop count is
            // known from the start.
            hopCountKnown = XgetNumberOfInputConnection() == 0;
            compiled = readyForAssignment = inputBuffersReleased = false;
            for (auto* list : { &xgetInputPoints(), &xgetOutputPoints() })
                for (auto* point : *list)
                    if (auto* compilable = dynamic_cast<XCompilableIO*> (point))
                        compilable->XcompileInitialization();
            return true;
        }

        // Called with one hop after another; the block joins only at its own. True at any other
        // hop means "nothing to do here", while false means that no buffer could be assigned.
        bool XfillInSequenceArray (int hopCount, Array<XCTLCompilableComponent*>& sequence, int& sequenced,
                                   uint16& spare, uint16& highestBuffer) override
        {
            if (hopCount != outputHopCount)
                return true;

            // Counted, listed and journalled before the buffers are assigned, so a block whose
            // assignment fails still shows in the journal as the place where the compile stopped.
            ++sequenced;
            readyForAssignment = true;
            sequence.add (this);
            xjournal().add ("sequence " + XgetComponentName() + " at " + String (hopCount));
            return XassignIOBuffer (hopCount, spare, highestBuffer);
        }

        // Takes the counter's value and leaves the counter one higher, even when the step is
        // scripted to fail.
        bool XupdateNetlistData (int& counter) override
        {
            XsetComponentDynamicModuleID ((uint16) counter++);
            xjournal().add ("number " + XgetComponentName() + " " + String (XgetCompiledDynamicID()));
            return ! failNetlistData;
        }

        bool XwriteNetlistParam (unsigned int& parameterCount, unsigned int& meterCount, XDSPKorvelNetlist* netlist) override
        {
            xjournal().add ("parameters " + XgetComponentName());
            if (! hasDefinition || netlist == nullptr)
                return false;

            // With parameters = 3, meters = 1 and failAtParameter = 2 the loop counts two
            // parameters and one meter, then fails.
            for (int i = 0; i < parameters; ++i)
            {
                if (i == failAtParameter)
                    return false;
                ++parameterCount;
                if (i < meters)
                    ++meterCount;
            }
            // The loop ends before i reaches parameters, so this covers a failure after the last
            // one: with 3 parameters and failAtParameter = 3 all three are counted and the write
            // still fails.
            return failAtParameter != parameters;
        }

        //==============================================================================
        void XupdateDSPParameterPhysicalDeviceID (XDeviceIDMap& deviceIDs, XDeviceIDMap&, XDeviceGenericParameterMap& attributes) override
        {
            if (deviceProjectID == 0)
                return;
            // Afterwards 0 means that the device was not in the map, while the initial -1 means
            // that no look-up was made.
            boundDeviceID = deviceIDs.contains (deviceProjectID) ? deviceIDs[deviceProjectID] : 0;
            boundAttributes = attributes.contains (deviceProjectID) ? attributes[deviceProjectID] : nullptr;
        }
        void XdetermineGenericProtocol (Array<KorvelObjectID>& ids) override
        {
            if (genericProtocolID != 0)
                ids.addIfNotAlreadyThere (genericProtocolID);
        }
        void XdetermineGenericProtocol (StringArray& names, Array<KorvelObjectID>& ids, Array<XDeviceGenericParameterID*>& lists) override
        {
            xaddNamed (genericProtocolID, names, ids, lists);
        }
        void XdetermineLuaDriverProtocol (Array<KorvelObjectID>& ids) override
        {
            if (luaDriverID != 0)
                ids.addIfNotAlreadyThere (luaDriverID);
        }
        void XdetermineLuaDriverProtocol (StringArray& names, Array<KorvelObjectID>& ids, Array<XDeviceGenericParameterID*>& lists) override
        {
            xaddNamed (luaDriverID, names, ids, lists);
        }
        void XupdateUIObjectLuaDriverIDFromDeviceID (const HashMap<short, KorvelObjectID>& driverOfDevice) override
        {
            // Only a block that already has a driver is moved to its device's driver; a device
            // missing from the map changes nothing.
            if (luaDriverID != 0 && driverOfDevice.contains ((short) deviceProjectID))
                luaDriverID = driverOfDevice[(short) deviceProjectID];
        }

        //==============================================================================
        int xhopCount() const noexcept    { return outputHopCount; }
        uint16 xoutputBuffer (int index) const
        {
            // A missing point answers 0xFFFF, the same number as a point that got no buffer.
            auto* point = xout (index);
            return point != nullptr ? point->XgetPointIOBuffer() : (uint16) 0xFFFF;
        }

        bool hasDefinition = true;
        bool source = false;
        bool output = false;
        bool failNetlistData = false;
        bool poolExhausted = false;   // the pool answers its no-buffer number
        int countsAs = 1;             // the modules the block counts itself as (a stand-in for many)
        int parameters = 0;
        int meters = 0;               // the first `meters` parameters are meters
        int failAtParameter = -1;     // the write fails once this many parameters are counted
        short deviceProjectID = 0;
        KorvelObjectID genericProtocolID = 0;
        KorvelObjectID luaDriverID = 0;
        int64 boundDeviceID = -1;
        XDeviceGenericParameterID* boundAttributes = nullptr;
        // The lists filled by xaddNamed point to this member, so the block has to outlive them.
        XDeviceGenericParameterID attributes;

    private:
        // Adds one entry to each of the three arrays or to none, which keeps their indices in
        // step. The name decides on duplicates: of two blocks with protocol 12, both named
        // "protocol 12", only the first one's attributes are listed.
        void xaddNamed (KorvelObjectID id, StringArray& names, Array<KorvelObjectID>& ids, Array<XDeviceGenericParameterID*>& lists)
        {
            const String name ("protocol " + String (id));
            if (id == 0 || names.contains (name))
                return;
            names.add (name);
            ids.add (id);
            lists.add (&attributes);
        }
    };

    inline XBaseObject* xmakeCTLTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        // For these two IDs gui, names and ids stay as the caller set them; every other ID goes on
        // to the general compile-test factory.
        if (id == C_blockID || id == C_ioBlockID)
            return new XTestCTLBlock();
        return xmakeCompileTestObject (id, data, gui, names, ids);
    }
}
