#pragma once

#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelCTL/XCTLBlockSupport.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "support/CTLPassDriver.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <vector>

/*  Control-logic blocks of the real catalogue, made by the object factory, their points on buffers
    of their own (as a compile would record them), their current values the catalogue's defaults
    with the test's changes, run by the pass driver (under a test clock in a fixture). The test
    drives the inputs as an upstream block would and reads the outputs, their flags and the report
    pairs in order. */
namespace XCTLBlockTestRig
{
    using Report = korveltest::XCTLPassDriver::Report;
    using Reports = std::vector<Report>;

    // Module types of settings and states, and the channel of module-wide ones.
    constexpr uint8 C_setting = 0, C_state = 9, C_module = 255;

    // A current value the block starts from; a void value removes it, as in a file that lacks it.
    struct CurrentValue
    {
        uint8 moduleType, channel, parameter;
        var value;
    };

    // Sets or removes the current value; what the block answered.
    inline bool xapply (XCTLCompilableComponent& block, const CurrentValue& v)
    {
        if (v.value.isVoid())
            return block.XgetCurrentValueSet()->XremoveValue (v.moduleType, v.channel, 0, v.parameter);
        var value = v.value;
        return block.XsetCurrentValue (v.moduleType, v.channel, 0, v.parameter, value);
    }

    // A byte stream written as hex text, as the reports show one.
    inline var xhexStream (const char* hex)    { return var (XCTLModuleComponent::XbinaryValueFromText (hex)); }

    // A value no block writes: an output still holding it was not written.
    inline var xsentinel()    { return var ("not written"); }

    //==============================================================================
    // The test clock (ms): due times are never 0 or below from the default start.
    constexpr int64 C_startTime = 1000000;

    inline std::atomic<int64>& xclock()
    {
        static std::atomic<int64> now { C_startTime };
        return now;
    }

    inline int64 xreadClock()    { return xclock().load(); }

    // For one test's length: the test clock installed at its start time, and the block settings
    // (the bound of waiting lists) restored afterwards, whatever the test changed.
    class XBlockTestScope
    {
    public:
        explicit XBlockTestScope (int64 startTime) : saved (XCTLBlockSettings::C_settings)
        {
            xclock() = startTime;
            XCTLModuleComponent::XsetTimeSource (&xreadClock);
        }

        ~XBlockTestScope()
        {
            XCTLModuleComponent::XsetTimeSource (nullptr);
            XCTLBlockSettings::C_settings = saved;
        }

    private:
        XCTLBlockSettings saved;
        JUCE_DECLARE_NON_COPYABLE (XBlockTestScope)
    };

    //==============================================================================
    // Where the points go: input i on firstInput + i; output j on firstOutput + j, or right after
    // the inputs when firstOutput is below 0. The value table reaches largestBuffer, or the last
    // output's buffer when that is 0.
    struct XBufferLayout
    {
        int firstInput = 2;
        int firstOutput = -1;
        int largestBuffer = 0;
    };

    // Blocks made for a test and the driver that runs them. The last block made is `block`, and
    // `inputs` and `outputs` count its points.
    class XBlockBench
    {
    public:
        explicit XBlockBench (uint16 componentID = 7, XBufferLayout bufferLayout = {})
            : component (componentID), layout (bufferLayout) {}

        virtual ~XBlockBench()    { driver.Xstop(); }

        // Makes the block with `groups` channel groups, its points placed and its current values
        // changed by `values`; not started. Null (and a failure) when the kind is not a Block.
        template <typename Block = XCTLCompilableComponent>
        Block* xmake (KorvelObjectID id, int groups, const std::vector<CurrentValue>& values = {})
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
            auto* made = dynamic_cast<Block*> (object.get());
            auto* compilable = dynamic_cast<XCTLCompilableComponent*> (object.get());
            EXPECT_TRUE (made != nullptr && compilable != nullptr) << id;
            if (made == nullptr || compilable == nullptr)
                return nullptr;
            object.release();
            blocks.emplace_back (compilable);
            block = compilable;

            block->XsetComponentID (component);
            EXPECT_TRUE (block->XsetNumberOfInGroup (groups));
            inputs = block->XgetNumberOfInputConnection();
            outputs = block->XgetNumberOfOutputConnection();
            xplace (*block);

            block->XapplyDefaultValueToModule();
            for (const auto& v : values)
                if (! xapply (*block, v))
                    EXPECT_TRUE (v.value.isVoid()) << "current value " << (int) v.moduleType << "/" << (int) v.channel
                                                   << "/" << (int) v.parameter << " not taken";
            return made;
        }

        // Puts the block's present points on the layout's buffers, as a compile records them.
        void xplace (XCTLCompilableComponent& placed) const
        {
            auto element = parseXML ("<COMPONENT " + XModelTest::xwriteAttributes (placed) + "/>");
            ASSERT_NE (element, nullptr);
            const int firstOutput = layout.firstOutput >= 0 ? layout.firstOutput
                                                            : layout.firstInput + placed.XgetNumberOfInputConnection();
            for (int i = 0; i < placed.XgetNumberOfInputConnection(); ++i)
                element->setAttribute ("IN_BUF_" + String (i), layout.firstInput + i);
            for (int j = 0; j < placed.XgetNumberOfOutputConnection(); ++j)
                element->setAttribute ("OUT_BUF_" + String (j), firstOutput + j);
            EXPECT_TRUE (placed.XloadXMLAttribute (element.get()));
        }

        // Checks and initialises the blocks, run in the given order; the table as the layout says
        // unless a largest buffer is given.
        void xstart (std::initializer_list<XCTLCompilableComponent*> running, int largestBuffer = 0)
        {
            Array<XCTLCompilableComponent*> list;
            for (auto* b : running)
                list.add (b);
            if (largestBuffer <= 0)
                largestBuffer = layout.largestBuffer > 0 ? layout.largestBuffer : xout (outputs - 1);
            ASSERT_TRUE (driver.Xstart (list, largestBuffer));
        }

        void xstart (XCTLCompilableComponent* started)    { xstart ({ started }); }
        void xstart()                                      { xstart ({ block }); }

        // Stops the driver and deletes the blocks (before a catalogue they come from is unloaded).
        void xclear()
        {
            driver.Xstop();
            block = nullptr;
            blocks.clear();
        }

        int xin (int point) const     { return layout.firstInput + point; }
        int xout (int point) const    { return (layout.firstOutput >= 0 ? layout.firstOutput : layout.firstInput + inputs) + point; }

        // Inputs written as an upstream block writes them (valid and updated); outputs as the
        // last pass left them.
        void xsetInput (int point, const var& value)    { driver.XsetValue (xin (point), value); }
        // Marks an output as not written (it holds a value no block writes).
        void xclearOutput (int point)                    { driver.XsetValue (xout (point), xsentinel()); }
        const var& xoutput (int point) const             { return driver.XgetValue (xout (point)); }
        bool xoutputValid (int point) const              { return driver.XisValid (xout (point)); }
        bool xoutputWritten (int point) const            { return xoutputValid (point) && ! xoutput (point).isString(); }

        // One pass (at the given time of the test clock); its report pairs.
        Reports xpass()
        {
            driver.XrunPass();
            return driver.XtakeReports();
        }

        Reports xpass (int64 time)
        {
            xclock() = time;
            return xpass();
        }

        // Targets as the blocks build them, of a named kind or of the last block made.
        String xtarget (const String& name, int moduleType, int channel, int parameter) const
        {
            return "/CTL/" + name + "/" + String (component) + "/" + String (moduleType) + "/" + String (channel) + "/0/"
                 + String (parameter);
        }

        String xtarget (int moduleType, int channel, int parameter) const
        {
            return xtarget (block->XgetModuleDefinitionName(), moduleType, channel, parameter);
        }

        // A report of the last block made: a state (module type 9) of a channel.
        Report xreport (int channel, int parameter, const String& value) const
        {
            return { xtarget (C_state, channel, parameter), value };
        }

        // A parameter write from the network to the last block made.
        bool xwrite (int moduleType, int channel, int parameter, const String& text)
        {
            return driver.XwriteFromNetwork (xtarget (moduleType, channel, parameter), text);
        }

        template <typename Block>
        Block* xas() const    { return dynamic_cast<Block*> (block); }

        const uint16 component;
        const XBufferLayout layout;
        // The blocks outlive the driver's clean-up of them (declared first, deleted last).
        std::vector<std::unique_ptr<XCTLCompilableComponent>> blocks;
        korveltest::XCTLPassDriver driver;
        XCTLCompilableComponent* block = nullptr;
        int inputs = 0, outputs = 0;

        JUCE_DECLARE_NON_COPYABLE (XBlockBench)
    };

    // One block on a bench of its own, made on construction.
    class XBlockRun : public XBlockBench
    {
    public:
        XBlockRun (KorvelObjectID id, int channels, const std::vector<CurrentValue>& values, uint16 componentID = 12)
            : XBlockBench (componentID)
        {
            xmake (id, channels);
            if (block != nullptr)
                for (const auto& v : values)
                    xsetCurrentValue (v);
        }

        void xsetCurrentValue (const CurrentValue& v)    { EXPECT_TRUE (xapply (*block, v)); }

        int xinputBuffer (int point) const     { return xin (point); }
        int xoutputBuffer (int point) const    { return xout (point); }
    };

    // Tables of a pass of the test's own, for running a block by its contract where the driver
    // would not (it calls a block only while the block asks for a pass).
    struct XOwnTables
    {
        explicit XOwnTables (int size)
            : values ((size_t) size), valid (new bool[(size_t) size]()), updated (new bool[(size_t) size]())
        {
            for (auto& value : values)
                pointers.push_back (&value);
        }

        void xprocess (XCTLCompilableComponent& processed)
        {
            processed.XprocessControlModule (pointers.data(), valid.get(), updated.get(), 0, targets, texts);
        }

        std::vector<var> values;
        std::vector<var*> pointers;
        std::unique_ptr<bool[]> valid, updated;
        Array<String*> targets;
        StringArray texts;
    };

    //==============================================================================
    // A test on the embedded catalogue (loaded for the test's length).
    class XEmbeddedCatalogueTest : public testing::Test
    {
    protected:
        void SetUp() override    { ASSERT_TRUE (definitions.loaded); }

        XCardTest::XEmbeddedDefinitions definitions;
    };

    // The same with the test clock and a bench of its own, whose blocks go before the catalogue.
    class XBlockFixture : public XEmbeddedCatalogueTest, public XBlockBench
    {
    protected:
        explicit XBlockFixture (uint16 componentID = 7, XBufferLayout bufferLayout = {}, int64 startTime = C_startTime)
            : XBlockBench (componentID, bufferLayout), scope (startTime) {}

        void TearDown() override    { xclear(); }

        XBlockTestScope scope;
    };
}
