#include "XCompileTestSupport.h"
#include "XDSPTestDefinitions.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPFeedbackModuleComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIO.h"
#include "KorvelID/XDSPCabrelonNetlist.h"
#include "KorvelID/XDSPTaldorNetlist.h"
#include "KorvelID/XLogCapture.h"
#include <functional>
#include <map>

/*  The module record of a DSP block, read back word by word from the real netlist images; the
    renumbering of buffers before the records; the feedback block's two records and its part of a
    compile run; and the compile reset of a block's points. */

using namespace XCompileTest;

namespace
{
    // Test definitions, installed under these IDs for each test.
    constexpr KorvelObjectID C_audio44ID = 6100700;          // 4 audio inputs and 4 audio outputs in one group
    constexpr KorvelObjectID C_audio43ID = 6100701;          // 4 audio inputs, 3 audio outputs
    constexpr KorvelObjectID C_mixedID = 6100702;            // an audio and a logic input, an audio output
    constexpr KorvelObjectID C_taldorOutID = 6100703;        // physical output: local audio in, hardware audio out
    constexpr KorvelObjectID C_taldorLogicOutID = 6100704;   // physical output: local logic in, hardware logic out
    constexpr KorvelObjectID C_taldorInID = 6100705;         // physical input: hardware audio in, local audio out
    constexpr KorvelObjectID C_expanderOutID = 6100706;      // expander network output: audio and control inputs
    constexpr KorvelObjectID C_analogOutID = 6100707;        // physical output with local audio inputs only
    constexpr KorvelObjectID C_analogInID = 6100708;         // physical input with local audio outputs only
    constexpr KorvelObjectID C_networkOutID = 6100709;       // network output with local audio inputs only
    constexpr KorvelObjectID C_logicOutID = 6100710;         // physical output with local logic inputs only
    constexpr KorvelObjectID C_feedbackTestID = 6100711;     // feedback block, two input groups
    constexpr KorvelObjectID C_chainID = 6100712;            // one audio input, one audio output
    constexpr KorvelObjectID C_startID = 6100713;            // a source with one audio output
    constexpr KorvelObjectID C_endID = 6100714;              // an output block with one audio input
    constexpr KorvelObjectID C_splitID = 6100715;            // one audio input, two audio and a logic output
    constexpr KorvelObjectID C_ordinaryFeedbackID = 6100716; // a feedback block that releases as any other block would
    constexpr KorvelObjectID C_recordCardID = 6100717;       // a card numbering its points 1000 + index

    struct XDefinitionText { KorvelObjectID id; const char* text; };
    const XDefinitionText C_definitions[] = {
        { C_audio44ID, "<DEFINITION ID=\"6100700\" NAME=\"A44\"><IO G_1_T_0_IN=\"4\" G_1_T_0_OUT=\"4\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_audio43ID, "<DEFINITION ID=\"6100701\" NAME=\"A43\"><IO G_1_T_0_IN=\"4\" G_1_T_0_OUT=\"3\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_mixedID, "<DEFINITION ID=\"6100702\" NAME=\"MIX\"><IO G_1_T_0_IN=\"1\" G_1_T_1_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_taldorOutID, "<DEFINITION ID=\"6100703\" NAME=\"OUTV\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                         "<IO G_1_T_0_IN=\"1\" G_1_T_14_OUT=\"1\" IN_4=\"TRUE\"/></DEFINITION>" },
        { C_taldorLogicOutID, "<DEFINITION ID=\"6100704\" NAME=\"OUTLV\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                              "<IO G_1_T_1_IN=\"1\" G_1_T_15_OUT=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_taldorInID, "<DEFINITION ID=\"6100705\" NAME=\"INV\" IS_SIGNAL_SOURCE=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                        "<IO G_1_T_14_IN=\"1\" G_1_T_0_OUT=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_expanderOutID, "<DEFINITION ID=\"6100706\" NAME=\"XNET\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\" IS_XIO_NETWORK_IO=\"TRUE\">"
                           "<IO G_1_T_0_IN=\"1\" G_1_T_6_IN=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_analogOutID, "<DEFINITION ID=\"6100707\" NAME=\"OUTA\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                         "<IO G_1_T_0_IN=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_analogInID, "<DEFINITION ID=\"6100708\" NAME=\"INA\" IS_SIGNAL_SOURCE=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                        "<IO G_1_T_0_OUT=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_networkOutID, "<DEFINITION ID=\"6100709\" NAME=\"OUTN\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\" IS_NETWORK_IO=\"TRUE\">"
                          "<IO G_1_T_0_IN=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_logicOutID, "<DEFINITION ID=\"6100710\" NAME=\"OUTL\" IS_SIGNAL_OUTPUT=\"TRUE\" IS_PHYSICAL_IO=\"TRUE\">"
                        "<IO G_1_T_1_IN=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_feedbackTestID, "<DEFINITION ID=\"6100711\" NAME=\"FEEDBK_0\" IS_SIGNAL_SOURCE=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\">"
                            "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_2=\"TRUE\"/></DEFINITION>" },
        { C_chainID, "<DEFINITION ID=\"6100712\" NAME=\"CHAIN\"><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_startID, "<DEFINITION ID=\"6100713\" NAME=\"START\" IS_SIGNAL_SOURCE=\"TRUE\"><IO G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_endID, "<DEFINITION ID=\"6100714\" NAME=\"END\" IS_SIGNAL_OUTPUT=\"TRUE\"><IO G_1_T_0_IN=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_splitID, "<DEFINITION ID=\"6100715\" NAME=\"SPLIT\"><IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"2\" G_1_T_1_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
        { C_ordinaryFeedbackID, "<DEFINITION ID=\"6100716\" NAME=\"FEEDBK_1\" IS_SIGNAL_SOURCE=\"TRUE\" IS_SIGNAL_OUTPUT=\"TRUE\">"
                                "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>" },
    };

    constexpr uint16 C_pinBase = 4096;   // Taldor pools: empty input pin 4096, empty output pin 4097

    // A feedback block whose inputs let go of their buffers as any other block's do: what the
    // feedback block would be without its own release.
    class XOrdinaryReleaseFeedback : public XDSPFeedbackModuleComponent
    {
    public:
        void XreleaseAllInputPointIOBuffers() override    { XCompilableComponent::XreleaseAllInputPointIOBuffers(); }
    };

    // A physical IO card whose hardware point p stands for processor buffer 1000 + p.
    class XRecordCard : public XTestCard
    {
    public:
        XRecordCard() : XTestCard (true) {}

        XIO* xaddHardwarePoint (KorvelObjectID id, int behaviour)
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (id, this, nullptr));
            if (point == nullptr)
                return nullptr;
            auto& list = behaviour == KorvelIOBehaviorOutput ? xgetOutputPoints() : xgetInputPoints();
            point->XsetBehavior (behaviour);
            point->XsetPointIndex (list.size());
            list.add (point);
            xsetCounts (xgetInputPoints().size(), xgetOutputPoints().size());
            return point;
        }
    };

    XBaseObject* xmakeRecordObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        if (id == C_feedbackTestID)
            return new XDSPFeedbackModuleComponent();
        if (id == C_ordinaryFeedbackID)
            return new XOrdinaryReleaseFeedback();
        if (id == C_recordCardID)
            return new XRecordCard();
        for (const auto& definition : C_definitions)
            if (definition.id == id)
                return new XDSPCompilableComponent();
        return xmakeCompileTestObject (id, data, gui, names, ids);
    }

    // The data words of a core's section, from the section header to the write position.
    std::vector<uint16> xsectionWords (XDSPKorvelNetlist& netlist, uint32 sectionSize, uint32 core)
    {
        uint32 length = 0;
        const uint8* bytes = netlist.XgetEntireNetlistBuffer (length);
        const uint32 start = core * sectionSize;
        const uint32 end = start + netlist.XgetNetlistPos (core);
        std::vector<uint16> words;
        for (uint32 offset = start + XDSPKorvelNetlist::C_coreHeaderSize; offset + 1 < end && offset + 1 < length; offset += 2)
            words.push_back ((uint16) ((bytes[offset] << 8) | bytes[offset + 1]));
        return words;
    }

    // What one compile run through the driver gave.
    struct XDSPRun
    {
        bool sequenced = false;
        bool recorded = true;
        uint16 modules = 0;
        uint16 pins = 0;
        uint16 coreModules[2] = {};
        uint16 corePins[2] = {};
        Array<XDSPCompilableComponent*> sequence;
    };

    /*  Runs a compile over the blocks as a schematic container does: reset and count every block,
        compile from the sources and the blocks without inputs, move feedback and output blocks to
        the last level, sequence level by level (assigning the buffers), and, with a netlist,
        count each sequenced entry on its core and write its record, a position of 0 failing the
        run. The pools stay installed while the records are written. */
    XDSPRun xcompileBlocks (const std::vector<XDSPCompilableComponent*>& blocks, XUniqueAudioIOBufferID& audio,
                            XUniqueLogicIOBufferID& logic, XDSPKorvelNetlist* netlist = nullptr)
    {
        XDSPRun run;
        XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic);
        uint16 audioMark = 0, logicMark = 0;
        bool ok = XCompilableComponent::XgetStartHighMarks (audioMark, logicMark);
        for (auto* block : blocks)
            ok = ok && block->XcompileInitialization (run.modules, run.pins);

        if (ok)
        {
            for (auto* block : blocks)
                if (block->XisSource() || block->XhasNoInputConnection())
                    block->XcompileObject();
            for (auto* block : blocks)
                if (block->XisFeedback() || block->XisOutput())
                    block->XoverwriteComponentOutputHopCount (run.modules);

            int count = 0;
            for (int level = 1; ok && level <= run.modules && count < run.modules; ++level)
                for (auto* block : blocks)
                    ok = ok && block->XfillInSequenceArray (level, run.sequence, count, audioMark, logicMark);
            run.sequenced = ok && count == run.modules && run.sequence.size() == run.modules;
        }

        if (run.sequenced && netlist != nullptr)
        {
            HashMap<short, short> audioMap, logicMap;
            for (auto* block : run.sequence)
            {
                block->XupdateModuleCountAndIOPin (run.coreModules, run.corePins);
                run.recorded = run.recorded && block->XwriteNetlistData (netlist, false, audioMap, logicMap) != 0;
            }
        }

        XCompilableComponent::XcleanupCompileEnvironment();
        return run;
    }
}

class XDSPModuleRecordTest : public XCompileFixture
{
public:
    void SetUp() override
    {
        XCompileFixture::SetUp();
        XBaseObject::XsetTestObjectMaker (&xmakeRecordObject);
        for (const auto& definition : C_definitions)
            XDSPTest::xinstallDSPDefinition (definition.text);
    }

    void TearDown() override
    {
        XCompilableComponent::XcleanupCompileEnvironment();
        for (const auto& definition : C_definitions)
            XDSPTest::xremoveDSPDefinition (definition.id);
        XCompileFixture::TearDown();
    }

    // A block of the definition on the page, with its points built for the DSP type.
    template <typename Block = XDSPCompilableComponent>
    Block* xblock (KorvelObjectID id, const String& name, KorvelDSPType type = KorvelDSPTypeTaldor)
    {
        auto* block = xaddNew<Block> (*page, id, name);
        EXPECT_NE (block, nullptr) << name;
        if (block != nullptr)
        {
            block->XsetDSPDeviceType (type);
            EXPECT_TRUE (block->XreConstructIOPointsFromDefinition()) << name;
        }
        return block;
    }

    static XCompilableIO* xin (XConnectivityComponent* block, int index)
    {
        return dynamic_cast<XCompilableIO*> (block->XgetInputPoint (index));
    }
    static XCompilableIO* xout (XConnectivityComponent* block, int index)
    {
        return dynamic_cast<XCompilableIO*> (block->XgetOutputPoint (index));
    }

    // Gives the block's compilable points the buffers first, first + 1, ... (inputs, then outputs).
    static void xnumberPoints (XConnectivityComponent* block, uint16 first)
    {
        for (int i = 0; i < block->XgetNumberOfInputConnection(); ++i)
            if (auto* point = xin (block, i))
                point->XassignPointAndLinkIOBuffer (first++);
        for (int i = 0; i < block->XgetNumberOfOutputConnection(); ++i)
            if (auto* point = xout (block, i))
                point->XassignPointAndLinkIOBuffer (first++);
    }

    // A card on the page whose hardware points of the kind stand for buffers 1000 + index.
    XRecordCard* xcard (KorvelObjectID pointID, int behaviour, int points)
    {
        auto* card = xaddNew<XRecordCard> (*page, C_recordCardID, "CARD");
        for (int p = 0; p < points; ++p)
            EXPECT_NE (card->xaddHardwarePoint (pointID, behaviour), nullptr);
        return card;
    }

    static XCompilableLink* xconnect (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input)
    {
        return xwire (from, output, to, input);
    }

    XUniqueTaldorAudioIOBufferID taldorAudio { C_pinBase };
    XUniqueTaldorLogicIOBufferID taldorLogic { C_pinBase };
};

//==============================================================================
// One table of records read back from the images. Each row builds its blocks, installs the pools
// the hardware words come from, writes and names the words each core's section must hold.
TEST_F (XDSPModuleRecordTest, RecordsReadBackFromTheNetlistImages)
{
    using Maps = std::pair<HashMap<short, short>, HashMap<short, short>>;
    // Cabrelon pools: analog inputs 0-3, network inputs 4-5, analog outputs 6-9, network outputs
    // 10-11; logic inputs and outputs 0-3, 4-7 and so on; pins after the reserved 2.
    XUniqueCabrelonAudioIOBufferID cabrelonAudio (4, 2, 2);
    XUniqueCabrelonLogicIOBufferID cabrelonLogic (4, 2, 2, 2);

    struct XRow
    {
        const char* name;
        bool taldor;                               // the netlist family and the block's DSP type
        std::function<uint16 (XDSPModuleRecordTest&, XDSPKorvelNetlist&, Maps&)> write;
        std::vector<uint16> core0, core1;
    };

    const auto install = [&] (bool taldor)
    {
        if (taldor)
            XCompilableComponent::XinitializeCompileEnvironment (&taldorAudio, &taldorLogic);
        else
            XCompilableComponent::XinitializeCompileEnvironment (&cabrelonAudio, &cabrelonLogic);
    };

    const XRow rows[] = {
        { "4-in/4-out audio block: ID, counts, bands, input words, output words", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_audio44ID, "A");
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_audio44ID, 4, 4, 0, 0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0x1007 }, {} },

        { "4-in/3-out audio block: a padding word to a multiple of 4 bytes", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_audio43ID, "A");
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_audio43ID, 4, 3, 0, 0x1000, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1006, 0 }, {} },

        { "logic buffer 5 without remapping: 0x8005", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_mixedID, "M");
              t.xin (block, 0)->XassignPointAndLinkIOBuffer (5);
              t.xin (block, 1)->XassignPointAndLinkIOBuffer (5);
              t.xout (block, 0)->XassignPointAndLinkIOBuffer (6);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_mixedID, 2, 1, 0, 5, 0x8005, 6, 0 }, {} },

        { "0x1005 mapped to 7: audio 7, logic 0x8007; a buffer missing from the map 0", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_mixedID, "M");
              t.xin (block, 0)->XassignPointAndLinkIOBuffer (0x1005);
              t.xin (block, 1)->XassignPointAndLinkIOBuffer (0x1005);
              t.xout (block, 0)->XassignPointAndLinkIOBuffer (0x1006);
              m.first.set (0x1005, 7);
              m.second.set (0x1005, 7);
              return block->XwriteNetlistData (&n, true, m.first, m.second);
          },
          { (uint16) C_mixedID, 2, 1, 0, 7, 0x8007, 0, 0 }, {} },

        { "Taldor physical output: the card buffer after each input word, else the empty output pin", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_taldorOutID, "OUT");
              auto* card = t.xcard (280014, KorvelIOBehaviorInput, 6);
              t.xconnect (block, 0, card, 0);
              t.xconnect (block, 2, card, 5);
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_taldorOutID, 4, 4, 0, 0x1000, 1000, 0x1001, 4097, 0x1002, 1005, 0x1003, 4097 }, {} },

        { "Taldor physical logic output: card buffer and empty pin with bit 15", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_taldorLogicOutID, "OUTL");
              auto* card = t.xcard (280015, KorvelIOBehaviorInput, 2);
              t.xconnect (block, 1, card, 1);
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_taldorLogicOutID, 2, 2, 0, 0x9000, 0x8000 | 4097, 0x9001, 0x8000 | 1001 }, {} },

        { "Taldor physical input: the card buffer before each output word, else the empty input pin", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_taldorInID, "IN");
              auto* card = t.xcard (280014, KorvelIOBehaviorOutput, 4);
              t.xconnect (card, 3, block, 1);
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_taldorInID, 2, 2, 0, 4096, 0x1000, 1003, 0x1001 }, {} },

        { "Taldor physical output without hardware points: the empty output pin", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_analogOutID, "OUTA");
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_analogOutID, 2, 2, 0, 0x1000, 4097, 0x1001, 4097 }, {} },

        { "expander network IO: repetition + 64 for audio, + 320 for control", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_expanderOutID, "XNET");
              t.xnumberPoints (block, 0x1000);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_expanderOutID, 4, 4, 0, 0x1000, 64, 0x9001, 320, 0x1002, 65, 0x9003, 321 }, {} },

        { "Cabrelon analog output: the next analog output IDs", false,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_analogOutID, "OUTA", KorvelDSPTypeCabrelon);
              t.xnumberPoints (block, 100);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_analogOutID, 2, 2, 0, 100, 6, 101, 7 }, {} },

        { "Cabrelon analog input: the next analog input IDs before each output word", false,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_analogInID, "INA", KorvelDSPTypeCabrelon);
              t.xnumberPoints (block, 100);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_analogInID, 2, 2, 0, 0, 100, 1, 101 }, {} },

        { "Cabrelon network output: the next network output IDs", false,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_networkOutID, "OUTN", KorvelDSPTypeCabrelon);
              t.xnumberPoints (block, 100);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_networkOutID, 2, 2, 0, 100, 10, 101, 11 }, {} },

        { "Cabrelon logic output: the next logic output IDs with bit 15", false,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock (C_logicOutID, "OUTL", KorvelDSPTypeCabrelon);
              t.xnumberPoints (block, 100);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { (uint16) C_logicOutID, 2, 2, 0, 0x8064, 0x8004, 0x8065, 0x8005 }, {} },

        { "feedback block with two input groups: the source on core 0, the sink on core 1", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F");
              t.xnumberPoints (block, 0x1000);   // inputs 0x1000, 0x1001; outputs 0x1002, 0x1003
              block->XwriteNetlistData (&n, false, m.first, m.second);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { 150, 2, 2, 0, 128, 0x1002, 129, 0x1003 }, { 150, 2, 2, 0, 0x1000, 128, 0x1001, 129 } },

        { "remapped feedback record: 0x1003 mapped to 9, 0x1002 missing from the map", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F");
              t.xnumberPoints (block, 0x1000);
              m.first.set (0x1003, 9);
              m.second.set (0x1003, 11);   // never read: the block carries audio only
              return block->XwriteNetlistData (&n, true, m.first, m.second);
          },
          { 150, 2, 2, 0, 128, 0, 129, 9 }, {} },

        { "a third feedback record in one run is a source on core 0 again", true,
          [] (XDSPModuleRecordTest& t, XDSPKorvelNetlist& n, Maps& m)
          {
              auto* block = t.xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F");
              t.xnumberPoints (block, 0x1000);
              block->XwriteNetlistData (&n, false, m.first, m.second);
              block->XwriteNetlistData (&n, false, m.first, m.second);
              return block->XwriteNetlistData (&n, false, m.first, m.second);
          },
          { 150, 2, 2, 0, 128, 0x1002, 129, 0x1003, 150, 2, 2, 0, 128, 0x1002, 129, 0x1003 },
          { 150, 2, 2, 0, 0x1000, 128, 0x1001, 129 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp();
        install (row.taldor);
        XDSPTaldorNetlist taldor;
        XDSPCabrelonNetlist cabrelon;
        XDSPKorvelNetlist& netlist = row.taldor ? static_cast<XDSPKorvelNetlist&> (taldor) : cabrelon;
        netlist.XinitializeNetlistHeader (1, row.taldor ? 2 : 1);
        const uint32 section = row.taldor ? XDSPTaldorNetlist::C_coreSectionSize : XDSPCabrelonNetlist::C_coreSectionSize;

        Maps maps;
        XLogCapture log;
        const uint16 position = row.write (*this, netlist, maps);
        EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::XwriteNetlistData"), 0);

        EXPECT_EQ (xsectionWords (netlist, section, 0), row.core0);
        if (row.taldor)
            EXPECT_EQ (xsectionWords (netlist, section, 1), row.core1);
        EXPECT_NE (position, 0);
        EXPECT_EQ (position % 4, 0);
        cabrelonAudio.XCleanup();
        cabrelonLogic.XCleanup();
        TearDown();
    }
}

//==============================================================================
// A record that would leave out a word (a point of another type than the layout's, a DSP type
// that names no family, a hardware channel the pool no longer has) would shift every later word
// of the section: the writer answers 0, which no record ends at, and the compile fails.
TEST_F (XDSPModuleRecordTest, ARecordThatWouldLeaveOutAWordFailsInstead)
{
    XUniqueCabrelonAudioIOBufferID oneAnalogChannel (1, 0, 0);
    XUniqueCabrelonLogicIOBufferID cabrelonLogic (1, 0, 0, 0);

    struct XRow
    {
        const char* name;
        std::function<uint16 (XDSPModuleRecordTest&, XDSPKorvelNetlist*)> write;
        const char* logLine;
    };
    const auto write = [] (XDSPCompilableComponent* block, XDSPKorvelNetlist* netlist)
    {
        HashMap<short, short> audioMap, logicMap;
        return block->XwriteNetlistData (netlist, false, audioMap, logicMap);
    };

    const XRow rows[] = {
        { "an input point of another IO type than the layout's",
          [&] (XDSPModuleRecordTest& t, XDSPKorvelNetlist* n)
          {
              auto* block = t.xblock (C_audio44ID, "A");
              t.xnumberPoints (block, 0x1000);
              t.xin (block, 2)->XgetIOIDPtr().XsetPointType (KorvelIOTypeLocalLogic);   // as a file's PT may say
              return write (block, n);
          },
          "XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:0" },
        { "an output point of another IO type than the layout's",
          [&] (XDSPModuleRecordTest& t, XDSPKorvelNetlist* n)
          {
              auto* block = t.xblock (C_audio44ID, "A");
              t.xnumberPoints (block, 0x1000);
              t.xout (block, 3)->XgetIOIDPtr().XsetPointType (KorvelIOTypeLocalControl);
              return write (block, n);
          },
          "XDSPCompilableComponent::XwriteNetlistData: unmatch Output point type:0" },
        { "a physical IO block of a DSP type that names no family",
          [&] (XDSPModuleRecordTest& t, XDSPKorvelNetlist* n)
          {
              auto* block = t.xblock (C_analogOutID, "OUTA", (KorvelDSPType) 7);
              t.xnumberPoints (block, 0x1000);
              return write (block, n);
          },
          "XDSPCompilableComponent::XwriteNetlistData: Invalid DSP device Type:7" },
        { "more physical channels than the Cabrelon pool has",
          [&] (XDSPModuleRecordTest& t, XDSPKorvelNetlist* n)
          {
              XCompilableComponent::XinitializeCompileEnvironment (&oneAnalogChannel, &cabrelonLogic);
              auto* block = t.xblock (C_analogOutID, "OUTA", KorvelDSPTypeCabrelon);
              t.xnumberPoints (block, 100);
              return write (block, n);
          },
          "XDSPCompilableComponent::XwriteNetlistData: No hardware channel left for point #1" },
        { "no netlist",
          [&] (XDSPModuleRecordTest& t, XDSPKorvelNetlist*)
          {
              return write (t.xblock (C_audio44ID, "A"), nullptr);
          },
          "XDSPCompilableComponent::XwriteNetlistData: null netlist parameter" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        SetUp();
        XCompilableComponent::XinitializeCompileEnvironment (&taldorAudio, &taldorLogic);
        XDSPTaldorNetlist netlist;
        netlist.XinitializeNetlistHeader (1, 1);
        XLogCapture log;
        EXPECT_EQ (row.write (*this, &netlist), 0);
        EXPECT_EQ (log.XcountLinesContaining (String ("*ERROR  * ") + row.logLine), 1);
        TearDown();
    }
}

TEST_F (XDSPModuleRecordTest, ACompileWithAPointOffTheLayoutFailsAtTheRecords)
{
    auto* start = xblock (C_startID, "S");
    auto* block = xblock (C_audio44ID, "A");
    auto* end = xblock (C_endID, "E");
    ASSERT_NE (xwire (start, 0, block, 0), nullptr);
    ASSERT_NE (xwire (block, 0, end, 0), nullptr);

    XDSPTaldorNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 1);
    auto run = xcompileBlocks ({ start, block, end }, taldorAudio, taldorLogic, &netlist);
    ASSERT_TRUE (run.sequenced);
    EXPECT_TRUE (run.recorded);

    // The same schematic read from a file that gave one point the logic type.
    xin (block, 1)->XgetIOIDPtr().XsetPointType (KorvelIOTypeLocalLogic);
    XDSPTaldorNetlist second;
    second.XinitializeNetlistHeader (1, 1);
    XLogCapture log;
    XUniqueTaldorAudioIOBufferID audio { C_pinBase };
    XUniqueTaldorLogicIOBufferID logic { C_pinBase };
    run = xcompileBlocks ({ start, block, end }, audio, logic, &second);
    ASSERT_TRUE (run.sequenced);
    EXPECT_FALSE (run.recorded);
    EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::XwriteNetlistData: unmatch Input point type:0"), 1);
}

//==============================================================================
TEST_F (XDSPModuleRecordTest, RenumberingGivesEachCarriedBufferOneNewNumber)
{
    auto* split = xblock (C_splitID, "X");            // core 0: audio out 0 and 1, logic out 2
    auto* remote = xblock (C_chainID, "Y");           // core 1
    auto* local = xblock (C_chainID, "Z");            // core 0
    auto* logicReader = xblock (C_mixedID, "M");      // core 1, its logic input fed by X
    auto* second = xblock (C_splitID, "V");           // core 0, an output carrying X's buffer again
    ASSERT_TRUE (remote->XsetDSPCore (1));
    ASSERT_TRUE (logicReader->XsetDSPCore (1));
    ASSERT_NE (xwire (split, 0, remote, 0), nullptr);
    ASSERT_NE (xwire (split, 1, local, 0), nullptr);
    ASSERT_NE (xwire (split, 2, logicReader, 1), nullptr);
    ASSERT_NE (xwire (second, 0, logicReader, 0), nullptr);
    xout (split, 0)->XassignPointAndLinkIOBuffer (0x1010);
    xout (split, 1)->XassignPointAndLinkIOBuffer (0x1011);
    xout (split, 2)->XassignPointAndLinkIOBuffer (0x1012);
    xout (second, 0)->XassignPointAndLinkIOBuffer (0x1010);
    xout (second, 1)->XassignPointAndLinkIOBuffer (0x1013);   // unconnected: never renumbered

    HashMap<short, short> audioMap, logicMap;
    uint16 audioNext = 20, logicNext = 30;
    const auto mapOf = [] (const HashMap<short, short>& map)
    {
        std::map<int, int> copy;
        for (HashMap<short, short>::Iterator i (map); i.next();)
            copy[(uint16) i.getKey()] = i.getValue();
        return copy;
    };

    // Inter-core: only the outputs whose wires reach another core.
    split->XreMapInterCoreIOBuffers (audioMap, audioNext, logicMap, logicNext);
    EXPECT_EQ (mapOf (audioMap), (std::map<int, int> { { 0x1010, 20 } }));
    EXPECT_EQ (mapOf (logicMap), (std::map<int, int> { { 0x1012, 30 } }));
    second->XreMapInterCoreIOBuffers (audioMap, audioNext, logicMap, logicNext);   // 0x1010 keeps 20
    EXPECT_EQ (audioNext, 21);

    // The others: every connected output; a buffer in the map keeps its first number.
    split->XreMapOtherIOBuffers (audioMap, audioNext, logicMap, logicNext);
    second->XreMapOtherIOBuffers (audioMap, audioNext, logicMap, logicNext);
    EXPECT_EQ (mapOf (audioMap), (std::map<int, int> { { 0x1010, 20 }, { 0x1011, 21 } }));
    EXPECT_EQ (audioNext, 22);
    EXPECT_EQ (logicNext, 31);

    // A connected output of a kind no pool serves is logged and left alone.
    xout (split, 1)->XgetIOIDPtr().XsetPointType (KorvelIOTypeCTLNumeric);
    XLogCapture log;
    HashMap<short, short> freshAudio, freshLogic;
    uint16 a = 0, l = 0;
    split->XreMapOtherIOBuffers (freshAudio, a, freshLogic, l);
    EXPECT_EQ (log.XcountErrorLines ("XDSPCompilableComponent::XreMapOtherIOBuffers: Invalid point type!"), 1);
    EXPECT_EQ (mapOf (freshAudio), (std::map<int, int> { { 0x1010, 0 } }));
    EXPECT_EQ (mapOf (freshLogic), (std::map<int, int> { { 0x1012, 0 } }));
}

TEST_F (XDSPModuleRecordTest, TheFeedbackBlockRenumbersEveryConnectedOutputAsAudio)
{
    auto* feedback = xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F");
    auto* local = xblock (C_chainID, "Z");   // on the feedback block's own core
    ASSERT_NE (xwire (feedback, 0, local, 0), nullptr);
    xnumberPoints (feedback, 0x1000);        // outputs 0x1002 (connected), 0x1003

    HashMap<short, short> audioMap, logicMap;
    uint16 audioNext = 5, logicNext = 7;
    feedback->XreMapInterCoreIOBuffers (audioMap, audioNext, logicMap, logicNext);
    feedback->XreMapInterCoreIOBuffers (audioMap, audioNext, logicMap, logicNext);
    feedback->XreMapOtherIOBuffers (audioMap, audioNext, logicMap, logicNext);
    EXPECT_EQ (audioMap.size(), 1);
    EXPECT_EQ (audioMap[(short) 0x1002], 5);
    EXPECT_EQ (audioNext, 6);
    EXPECT_EQ (logicMap.size(), 0);
    EXPECT_EQ (logicNext, 7);
}

//==============================================================================
TEST_F (XDSPModuleRecordTest, TheFeedbackBlockCountsTwiceAndIsSequencedFirstAndLast)
{
    auto* start = xblock (C_startID, "S");
    auto* feedback = xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F");
    auto* a = xblock (C_chainID, "A");
    auto* b = xblock (C_chainID, "B");
    auto* end = xblock (C_endID, "E");
    ASSERT_NE (xwire (start, 0, a, 0), nullptr);
    ASSERT_NE (xwire (a, 0, feedback, 0), nullptr);   // the wire that closes the loop
    ASSERT_NE (xwire (feedback, 0, b, 0), nullptr);
    ASSERT_NE (xwire (b, 0, end, 0), nullptr);

    XDSPTaldorNetlist netlist;
    netlist.XinitializeNetlistHeader (1, 2);
    const auto run = xcompileBlocks ({ start, feedback, a, b, end }, taldorAudio, taldorLogic, &netlist);
    ASSERT_TRUE (run.sequenced);
    ASSERT_TRUE (run.recorded);

    // Counted twice with its pins twice: S 3, A 3, B 3, E 3 and the feedback block 2 + 2 + 1 each time.
    EXPECT_EQ (run.modules, 6);
    EXPECT_EQ (run.pins, 22);
    Array<XDSPCompilableComponent*> expected;
    for (auto* block : std::initializer_list<XDSPCompilableComponent*> { start, feedback, a, b, feedback, end })
        expected.add (block);
    EXPECT_EQ (run.sequence, expected);   // hop 1 as a source, level 6 for its inputs

    // Per core: the first entry on core 0, the second on core 1.
    EXPECT_EQ (run.coreModules[0], 5);
    EXPECT_EQ (run.coreModules[1], 1);
    EXPECT_EQ (run.corePins[0], 3 + 5 + 3 + 3 + 3);
    EXPECT_EQ (run.corePins[1], 5);

    // The sink on core 1 reads A's buffer and, on its unconnected input, the empty input pin.
    const uint16 fromA = xout (a, 0)->XgetPointIOBuffer();
    EXPECT_EQ (xin (feedback, 0)->XgetPointIOBuffer(), fromA);
    EXPECT_EQ (xsectionWords (netlist, XDSPTaldorNetlist::C_coreSectionSize, 1),
               (std::vector<uint16> { 150, 2, 2, 0, fromA, 128, C_pinBase, 129 }));
    EXPECT_EQ (xin (b, 0)->XgetPointIOBuffer(), xout (feedback, 0)->XgetPointIOBuffer());
    EXPECT_EQ (xout (feedback, 1)->XgetPointIOBuffer(), C_pinBase + 1);
}

TEST_F (XDSPModuleRecordTest, AWireBackIntoTheFeedbackBlockClosesNoLoop)
{
    const struct { const char* name; bool feedback; bool accepted; } cases[] = {
        { "through the feedback block", true, true },
        { "through an ordinary block", false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        XDSPCompilableComponent* head = c.feedback ? xblock<XDSPFeedbackModuleComponent> (C_feedbackTestID, "F")
                                                   : xblock (C_chainID, "H");
        auto* b = xblock (C_chainID, "B");
        auto* a = xblock (C_chainID, "A");
        ASSERT_NE (xwire (head, 0, b, 0), nullptr);
        ASSERT_NE (xwire (b, 0, a, 0), nullptr);
        // The view asks the block the new wire would feed whether the wire's source lies downstream.
        EXPECT_EQ (head->XcheckLinkLoop (a, false, XCompilableComponent::XgetNextLinkLoopToken()), c.accepted);
        TearDown();
    }
}

//==============================================================================
namespace
{
    // Two connected outputs share a buffer while both signals live: from the first sequence
    // position of the producer to the last position of its last reader.
    String xfindSharedLiveBuffer (const Array<XDSPCompilableComponent*>& sequence)
    {
        struct XLive { String name; uint16 buffer; int from, to; };
        std::vector<XLive> lives;
        for (int p = 0; p < sequence.size(); ++p)
        {
            auto* producer = sequence[p];
            if (sequence.indexOf (producer) != p)
                continue;
            for (int i = 0; i < producer->XgetNumberOfOutputConnection(); ++i)
            {
                auto* point = dynamic_cast<XCompilableIO*> (producer->XgetOutputPoint (i));
                if (point == nullptr || ! point->XisConnected())
                    continue;
                int to = p;
                for (auto* link : point->XgetOutputLinks())
                    for (int q = p; q < sequence.size(); ++q)
                        if (sequence[q] == link->XgetDestinationComponent())
                            to = jmax (to, q);
                lives.push_back ({ producer->XgetComponentName() + "." + String (i), point->XgetPointIOBuffer(), p, to });
            }
        }
        for (size_t i = 0; i < lives.size(); ++i)
            for (size_t j = i + 1; j < lives.size(); ++j)
                if (lives[i].buffer == lives[j].buffer && lives[i].from <= lives[j].to && lives[j].from <= lives[i].to)
                    return lives[i].name + " and " + lives[j].name + " share " + String (lives[i].buffer);
        return {};
    }
}

// The buffers feeding the feedback block are read by its sink at the last level. The ordinary
// release walk would free them as soon as the first block fed by the feedback block's outputs is
// assigned (that block's walk reaches the feedback block as its source); the feedback block's own
// release does nothing, so they stay taken. The same schematic with a block that releases in the
// ordinary way shows what that prevents.
TEST_F (XDSPModuleRecordTest, WhatFeedsTheFeedbackBlockStaysTakenUntilItsLastLevel)
{
    const struct { const char* name; KorvelObjectID feedbackID; bool shared; } cases[] = {
        { "feedback block", C_feedbackTestID, false },
        { "a feedback block with the ordinary release", C_ordinaryFeedbackID, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        SetUp();
        auto* s = xblock (C_startID, "S");
        auto* s2 = xblock (C_startID, "S2");
        auto* a = xblock (C_chainID, "A");
        auto* b = xblock (C_chainID, "B");
        auto* c1 = xblock (C_splitID, "C");   // two audio outputs: it takes two buffers at once
        auto* d = xblock (C_chainID, "D");
        auto* feedback = xblock<XDSPFeedbackModuleComponent> (c.feedbackID, "F");
        auto* c2 = xblock (C_splitID, "C2");
        auto* e = xblock (C_endID, "E");
        auto* g = xblock (C_endID, "G");
        auto* g2 = xblock (C_endID, "G2");
        auto* g3 = xblock (C_endID, "G3");
        ASSERT_NE (xwire (s, 0, a, 0), nullptr);
        ASSERT_NE (xwire (a, 0, feedback, 0), nullptr);
        ASSERT_NE (xwire (feedback, 0, b, 0), nullptr);
        ASSERT_NE (xwire (s2, 0, c1, 0), nullptr);
        ASSERT_NE (xwire (c1, 0, d, 0), nullptr);
        ASSERT_NE (xwire (d, 0, e, 0), nullptr);
        ASSERT_NE (xwire (c1, 1, g, 0), nullptr);
        ASSERT_NE (xwire (s2, 0, c2, 0), nullptr);
        ASSERT_NE (xwire (c2, 0, g2, 0), nullptr);
        ASSERT_NE (xwire (c2, 1, g3, 0), nullptr);

        XUniqueTaldorAudioIOBufferID audio { C_pinBase };
        XUniqueTaldorLogicIOBufferID logic { C_pinBase };
        const auto run = xcompileBlocks ({ s, s2, a, b, c1, c2, d, feedback, e, g, g2, g3 }, audio, logic);
        ASSERT_TRUE (run.sequenced);
        const String shared = xfindSharedLiveBuffer (run.sequence);
        EXPECT_EQ (shared.isNotEmpty(), c.shared) << shared;
        if (! c.shared)
            EXPECT_EQ (xin (feedback, 0)->XgetPointIOBuffer(), xout (a, 0)->XgetPointIOBuffer());
        TearDown();
    }
}

//==============================================================================
TEST_F (XDSPModuleRecordTest, TheResetClearsEveryPointAndWireOfTheLastRun)
{
    auto* start = xblock (C_startID, "S");
    auto* block = xblock (C_chainID, "A");
    auto* end = xblock (C_endID, "E");
    ASSERT_NE (xwire (start, 0, block, 0), nullptr);
    ASSERT_NE (xwire (block, 0, end, 0), nullptr);
    ASSERT_TRUE (xcompileBlocks ({ start, block, end }, taldorAudio, taldorLogic).sequenced);
    ASSERT_NE (xin (block, 0)->XgetPointIOBuffer(), XCompilableIO::C_noIOBuffer);

    uint16 modules = 0, pins = 0;
    ASSERT_TRUE (block->XcompileInitialization (modules, pins));
    for (auto* point : { xin (block, 0), xout (block, 0) })
    {
        EXPECT_EQ (point->XgetHopCount(), -1);
        EXPECT_EQ (point->XgetPointIOBuffer(), XCompilableIO::C_noIOBuffer);
        EXPECT_TRUE (point->XisPointIOBufferReleased());
        EXPECT_FALSE (point->XisDestinationCompiled());
    }
    EXPECT_TRUE (dynamic_cast<XCompilableLink*> (xout (block, 0)->XgetOutputLinks()[0])->XisLinkIOBufferReleased());

    // A wire that is not compilable on an output fails the reset.
    auto* plain = dynamic_cast<XLink*> (XBaseObject::XcreateObject (90000, xout (start, 0), nullptr));
    ASSERT_TRUE (xout (start, 0)->XaddOutputLink (plain));
    XLogCapture log;
    EXPECT_FALSE (start->XcompileInitialization (modules, pins));
    EXPECT_EQ (log.XcountErrorLines ("XCompilableIO::XcompileInitialization: Error initialize link object"), 1);
}

TEST_F (XDSPModuleRecordTest, TheFactoryMakesTheFeedbackBlock)
{
    XBaseObject::XsetTestObjectMaker (nullptr);
    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (64000, nullptr, nullptr));
    EXPECT_NE (dynamic_cast<XDSPFeedbackModuleComponent*> (object.get()), nullptr);
}
