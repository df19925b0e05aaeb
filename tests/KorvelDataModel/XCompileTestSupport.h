#pragma once

#include "XModelTestClasses.h"
#include "XConnectivityTestKinds.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableIO.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableLink.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "XCompilableStandIn.h"
#include "KorvelID/XUniqueAudioIOBufferID.h"
#include "KorvelID/XUniqueLogicIOBufferID.h"
#include <vector>

/*  Compilable modules for the compile tests, whose points the test adds, and a small driver that
    runs a compile the way a schematic does: reset every module, order them by hop count from the
    modules without inputs, move feedback and output modules to the last level, then assign the
    IO buffers level by level. */
namespace XCompileTest
{
    using namespace XModelTest;

    constexpr KorvelObjectID C_moduleID = 6100500;     // a module with inputs and outputs
    constexpr KorvelObjectID C_sourceID = 6100501;     // a signal source
    constexpr KorvelObjectID C_outputID = 6100502;     // a signal output
    constexpr KorvelObjectID C_feedbackID = 6100503;   // source and output at once
    constexpr KorvelObjectID C_plainBlockID = 6100504; // a component that is not compiled
    constexpr KorvelObjectID C_cardID = 6100505;       // a physical IO card numbering its points' buffers
    constexpr KorvelObjectID C_bareCardID = 6100506;   // a card that leaves the numbering to its base
    constexpr KorvelObjectID C_dspMixerID = 6100507;   // a DSP block of the mixer definition below

    // A mixer: per-channel input gains, a module mute, per-aux output gains and a crosspoint
    // level per channel and aux (8 parameters at three input groups and one output group).
    inline const char* const C_dspMixerDefinition =
        "<DEFINITION ID=\"6100507\" NAME=\"TESTMIX\">"
        "<IO G_1_T_0_IN=\"1\" G_2_T_0_OUT=\"1\" IN_1_TO_64=\"TRUE\" OUT_1_TO_64=\"TRUE\"/>"
        "<DSP_PARAMETER ID=\"1\" NAME=\"Input Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL\" DEFAULT=\"0\"/>"
        "<DSP_PARAMETER ID=\"2\" NAME=\"Mute\" MODTYPE=\"2\" DUPLICATE_POLICY=\"MODULE\" DEFAULT=\"0\"/>"
        "<DSP_PARAMETER ID=\"3\" NAME=\"Output Gain\" MODTYPE=\"2\" DUPLICATE_POLICY=\"AUX\" DEFAULT=\"0\"/>"
        "<DSP_PARAMETER ID=\"4\" NAME=\"Crosspoint Level\" MODTYPE=\"2\" DUPLICATE_POLICY=\"CHANNEL_AUX\" DEFAULT=\"-1000\"/>"
        "</DEFINITION>";

    // What the modules did with their buffers, in order: "give <module> <buffer>" and
    // "release <module> <buffer>", plus the driver's "assign <module>".
    inline StringArray& xevents()
    {
        static StringArray events;
        return events;
    }

    // A module whose points the test adds: a point of the object ID at the end of its list
    // (input-output points join the inputs).
    template <typename ModuleClass>
    class XPointHolder : public ModuleClass
    {
    public:
        XCompilableIO* xaddPoint (KorvelObjectID id, int behaviour)    { return xaddPointOf<XCompilableIO> (id, behaviour); }

        // The same for a point of any class (a hardware point, say).
        template <typename PointClass>
        PointClass* xaddPointOf (KorvelObjectID id, int behaviour)
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, this, nullptr));
            auto* point = dynamic_cast<PointClass*> (object.get());
            if (point == nullptr)
                return nullptr;
            object.release();
            auto& list = behaviour == KorvelIOBehaviorOutput ? this->xgetOutputPoints() : this->xgetInputPoints();
            point->XsetBehavior (behaviour);
            point->XsetPointIndex (list.size());
            list.add (point);
            this->xsetCounts (this->xgetInputPoints().size(), this->xgetOutputPoints().size());
            return point;
        }
        XCompilableIO* xin (int index) const     { return dynamic_cast<XCompilableIO*> (this->XgetInputPoint (index)); }
        XCompilableIO* xout (int index) const    { return dynamic_cast<XCompilableIO*> (this->XgetOutputPoint (index)); }
    };

    class XTestCompileModule : public XPointHolder<XCompilableComponent>
    {
    public:
        XTestCompileModule (bool isSource, bool isOutput) : source (isSource), output (isOutput) {}

        void XobjectInitialize() override
        {
            XCompilableComponent::XobjectInitialize();
            xsetAllowedNames (XIO::C_DSPAllowedInputIO, XIO::C_DSPAllowedOutputIO, XIO::C_DSPAllowedInputOutputIO,
                              XIO::C_DSPAllowedIOCount);
        }
        bool XreConstructIOPointsFromDefinition() override    { return true; }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "COMPONENT", [&] { return XConnectivityComponent::XupdateXML (s, a, b, c); });
        }

        bool XisSource() override                             { return source; }
        bool XisOutput() override                             { return output; }
        unsigned int XgetCoreNumber() override                { return core; }
        XTaldorProcessType XdetermineTaldorProcessType (KorvelValueDataType) override    { return XTaldorProcessTypeDSP; }

        // Audio points from the audio pool, the others from the logic pool; each buffer handed out
        // raises its pool's high mark.
        uint16 XgetNextIOBuffer (int type, uint16& audioMark, uint16& logicMark) override
        {
            const bool audio = type == KorvelIOTypeLocalAudio;
            const uint16 buffer = audio ? C_audioIOBufferSequencePtr->XgetNextIOBufferID() : C_logicIOBufferSequencePtr->XgetNextIOBufferID();
            auto& mark = audio ? audioMark : logicMark;
            if (buffer != 0xFFFF)
                mark = jmax (mark, buffer);
            xevents().add ("give " + XgetComponentName() + " " + String (buffer));
            return buffer;
        }
        void XreleaseIOBuffer (int type, uint16 buffer) override
        {
            xevents().add ("release " + XgetComponentName() + " " + String (buffer));
            if (type == KorvelIOTypeLocalAudio)
                C_audioIOBufferSequencePtr->XreleaseIOBufferID (buffer);
            else
                C_logicIOBufferSequencePtr->XreleaseIOBufferID (buffer);
        }
        uint16 XgetEmptyInputIOBuffer (int type, uint16&, uint16&) override
        {
            return type == KorvelIOTypeLocalAudio ? C_audioIOBufferSequencePtr->XgetEmptyInputPinID()
                                                  : C_logicIOBufferSequencePtr->XgetEmptyInputPinID();
        }
        uint16 XgetEmptyOutputIOBuffer (int type, uint16&, uint16&) override
        {
            return type == KorvelIOTypeLocalAudio ? C_audioIOBufferSequencePtr->XgetEmptyOutputPinID()
                                                  : C_logicIOBufferSequencePtr->XgetEmptyOutputPinID();
        }

        // The reset a DSP module takes before each compile run.
        bool xcompileReset()
        {
            outputHopCount = -1;
            highestInputHopCount = 0;
            hopCountKnown = XgetNumberOfInputConnection() == 0;
            compiled = readyForAssignment = inputBuffersReleased = false;
            bool done = true;
            for (auto* list : { &xgetInputPoints(), &xgetOutputPoints() })
                for (auto* point : *list)
                    if (auto* compilable = dynamic_cast<XCompilableIO*> (point))
                        done = compilable->XcompileInitialization() && done;
            return done;
        }

        int xhopCount() const noexcept        { return outputHopCount; }
        bool xcompiled() const noexcept       { return compiled; }
        void xsetReady() noexcept             { readyForAssignment = true; }

        const bool source, output;
        unsigned int core = 0;
    };

    // A DSP block of a real definition under the same driver, with its own compile reset.
    class XTestDSPCompileModule : public XDSPCompilableComponent
    {
    public:
        bool xcompileReset()
        {
            uint16 modules = 0, pins = 0;
            return XcompileInitialization (modules, pins);
        }

        int xhopCount() const noexcept    { return outputHopCount; }
        void xsetReady() noexcept         { readyForAssignment = true; }
    };

    // A component that is not compiled, with one plain input point.
    class XTestPlainBlock : public XTestSystemBlock
    {
    public:
        void xaddPlainInput()
        {
            auto* point = dynamic_cast<XIO*> (XBaseObject::XcreateObject (80000, this, nullptr));
            point->XsetBehavior (KorvelIOBehaviorInput);
            xgetInputPoints().add (point);
            xsetCounts (1, 0);
        }
    };

    // A physical IO card whose point p has buffer 1000 + p, or one that leaves that to the base.
    class XTestCard : public XPointHolder<XCompilableStandIn<XDSPPhysicalIOCardComponent>>
    {
    public:
        explicit XTestCard (bool numbersPoints) : numbered (numbersPoints) {}

        bool XreConstructIOPointsFromDefinition() override    { return true; }
        bool XisValidModule() override                        { return true; }
        int XgetCardSlotNumber() override                     { return 1; }
        bool XisInputCard() override                          { return true; }
        int XgetIOBehaviour() override                        { return 1; }
        uint16 XgetIOBufferForPhysicalPoint (int pointIndex) override
        {
            return numbered ? static_cast<uint16> (1000 + pointIndex) : XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (pointIndex);
        }

        const bool numbered;
    };

    inline XBaseObject* xmakeCompileTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        switch (id)
        {
            case C_moduleID:    return new XTestCompileModule (false, false);
            case C_sourceID:    return new XTestCompileModule (true, false);
            case C_outputID:    return new XTestCompileModule (false, true);
            case C_feedbackID:  return new XTestCompileModule (true, true);
            case C_plainBlockID: return new XTestPlainBlock();
            case C_cardID:      return new XTestCard (true);
            case C_bareCardID:  return new XTestCard (false);
            case C_dspMixerID:  return new XTestDSPCompileModule();
            default:            return xmakeTestObject (id, data, gui, names, ids);
        }
    }

    // A wire from output `output` of `from` to input `input` of `to`.
    inline XCompilableLink* xconnect (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input)
    {
        return dynamic_cast<XCompilableLink*> (
            from->XgetOutputPoint (output)->XcreateNewOutputLink (from->XgetComponentID(), output, to->XgetComponentID(), input));
    }

    // What one compile run gave.
    struct XCompileRun
    {
        bool compiled = false;
        StringArray sequence;   // module names in the order they were assigned
    };

    // Runs one compile over the modules, in their order, with the two pools. A module kind needs
    // xcompileReset(), xhopCount() and xsetReady() beside the compile operations.
    template <typename Module>
    XCompileRun xrunCompileOf (const std::vector<Module*>& modules, XUniqueAudioIOBufferID& audio,
                               XUniqueLogicIOBufferID& logic)
    {
        XCompileRun run;
        XCompilableComponent::XinitializeCompileEnvironment (&audio, &logic);
        const auto finish = [&run] (bool compiled)
        {
            XCompilableComponent::XcleanupCompileEnvironment();
            run.compiled = compiled;
            return run;
        };

        uint16 audioMark = 0, logicMark = 0;
        if (! XCompilableComponent::XgetStartHighMarks (audioMark, logicMark))
            return finish (false);

        for (auto* module : modules)
            if (! module->xcompileReset())
                return finish (false);

        const int count = static_cast<int> (modules.size());
        for (auto* module : modules)
            if (module->XisSource() || module->XhasNoInputConnection())
                module->XcompileObject();

        for (auto* module : modules)
            if (module->XisFeedback() || module->XisOutput())
                module->XoverwriteComponentOutputHopCount (count);

        for (int level = 1; level <= count && run.sequence.size() < count; ++level)
        {
            for (auto* module : modules)
            {
                if (module->xhopCount() != level)
                    continue;
                run.sequence.add (module->XgetComponentName());
                module->xsetReady();
                xevents().add ("assign " + module->XgetComponentName());
                if (! module->XassignIOBuffer (level, audioMark, logicMark))
                    return finish (false);
            }
        }

        return finish (run.sequence.size() == count);
    }

    inline XCompileRun xrunCompile (const std::vector<XTestCompileModule*>& modules, XUniqueAudioIOBufferID& audio,
                                    XUniqueLogicIOBufferID& logic)
    {
        return xrunCompileOf (modules, audio, logic);
    }

    class XCompileFixture : public XModelFixture
    {
    protected:
        void SetUp() override
        {
            XBaseObject::XsetTestObjectMaker (&xmakeCompileTestObject);
            xevents().clear();
            page = xmake<XTestPage> (C_plainPageID);
            ASSERT_NE (page, nullptr);
        }

        void TearDown() override
        {
            page.reset();
            XModelFixture::TearDown();
        }

        XTestCompileModule* xaddModule (KorvelObjectID id, const String& name, int audioInputs, int audioOutputs)
        {
            auto* module = xaddNew<XTestCompileModule> (*page, id, name);
            if (module == nullptr)
                return nullptr;
            for (int i = 0; i < audioInputs; ++i)
                module->xaddPoint (280000, KorvelIOBehaviorInput);
            for (int i = 0; i < audioOutputs; ++i)
                module->xaddPoint (280000, KorvelIOBehaviorOutput);
            return module;
        }

        static XCompilableLink* xwire (XConnectivityComponent* from, int output, XConnectivityComponent* to, int input)
        {
            return xconnect (from, output, to, input);
        }

        std::unique_ptr<XTestPage> page;
    };
}
