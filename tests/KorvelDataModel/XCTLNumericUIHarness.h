#pragma once

#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include "KorvelDataModel/KorvelCTL/XCTLCompilableComponent.h"
#include "KorvelDataModel/KorvelCompilableComponent/XModulePreset.h"
#include "support/CTLPassDriver.h"
#include <gtest/gtest.h>
#include <memory>
#include <vector>

/*  One catalogue block made by the object factory, its points on buffers of its own (input i on
    2 + i, output j after the inputs), its current values the catalogue's defaults with the test's
    changes, run alone by the pass driver. */
namespace XCTLNumericUIHarness
{
    // One current value: module type, channel, parameter and value; a void value removes it, as
    // in a file that lacks it.
    struct Setting
    {
        uint8 moduleType;
        uint8 channel;
        uint8 parameter;
        var value;
    };

    // One report pair as the driver took it, in standard strings so that a failure shows it.
    struct Report
    {
        std::string target;
        std::string value;

        Report (const String& t, const String& v) : target (t.toStdString()), value (v.toStdString()) {}
        bool operator== (const Report& other) const    { return target == other.target && value == other.value; }
        friend std::ostream& operator<< (std::ostream& stream, const Report& report)
        {
            return stream << "(" << report.target << ", " << report.value << ")";
        }
    };
    using Reports = std::vector<Report>;

    // A variant that no block writes: an output still holding it was not written.
    inline var xsentinel()    { return var ("not written"); }

    class XBlockRun
    {
    public:
        XBlockRun (KorvelObjectID id, int channels, std::initializer_list<Setting> settings, uint16 componentID = 12)
            : component (componentID)
        {
            block.reset (dynamic_cast<XCTLCompilableComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            EXPECT_NE (block, nullptr) << id;
            if (block == nullptr)
                return;

            block->XsetComponentID (componentID);
            EXPECT_TRUE (block->XsetNumberOfInGroup (channels));
            inputs = block->XgetNumberOfInputConnection();
            outputs = block->XgetNumberOfOutputConnection();

            auto element = parseXML ("<COMPONENT " + XModelTest::xwriteAttributes (*block) + "/>");
            EXPECT_NE (element, nullptr);
            if (element != nullptr)
            {
                for (int i = 0; i < inputs; ++i)
                    element->setAttribute ("IN_BUF_" + String (i), xinputBuffer (i));
                for (int j = 0; j < outputs; ++j)
                    element->setAttribute ("OUT_BUF_" + String (j), xoutputBuffer (j));
                EXPECT_TRUE (block->XloadXMLAttribute (element.get()));
            }

            block->XapplyDefaultValueToModule();
            for (auto setting : settings)
                xsetCurrentValue (setting);
        }

        ~XBlockRun()    { driver.Xstop(); }

        void xsetCurrentValue (Setting setting)
        {
            if (setting.value.isVoid())
                EXPECT_TRUE (block->XgetCurrentValueSet()->XremoveValue (setting.moduleType, setting.channel, 0, setting.parameter));
            else
                EXPECT_TRUE (block->XsetCurrentValue (setting.moduleType, setting.channel, 0, setting.parameter, setting.value));
        }

        void xstart()
        {
            Array<XCTLCompilableComponent*> list;
            list.add (block.get());
            ASSERT_TRUE (driver.Xstart (list, 1 + inputs + outputs));
        }

        template <typename Block>
        Block* xas() const    { return dynamic_cast<Block*> (block.get()); }

        int xinputBuffer (int point) const     { return 2 + point; }
        int xoutputBuffer (int point) const    { return 2 + inputs + point; }

        void xsetInput (int point, const var& value)    { driver.XsetValue (xinputBuffer (point), value); }
        // Marks an output as not written (it keeps a value no block writes).
        void xclearOutput (int point)                    { driver.XsetValue (xoutputBuffer (point), xsentinel()); }
        const var& xoutput (int point) const             { return driver.XgetValue (xoutputBuffer (point)); }
        bool xoutputValid (int point) const              { return driver.XisValid (xoutputBuffer (point)); }
        bool xoutputWritten (int point) const            { return xoutputValid (point) && ! xoutput (point).isString(); }

        Reports xpass()
        {
            driver.XrunPass();
            Reports taken;
            for (auto& report : driver.XtakeReports())
                taken.emplace_back (report.target, report.value);
            return taken;
        }

        String xtarget (int moduleType, int channel, int parameter) const
        {
            return "/CTL/" + block->XgetModuleDefinitionName() + "/" + String (component) + "/" + String (moduleType) + "/"
                 + String (channel) + "/0/" + String (parameter);
        }

        Report xreport (int channel, int parameter, const String& value) const
        {
            return { xtarget (9, channel, parameter), value };
        }

        bool xwrite (int moduleType, int channel, int parameter, const String& text)
        {
            return driver.XwriteFromNetwork (xtarget (moduleType, channel, parameter), text);
        }

        std::unique_ptr<XCTLCompilableComponent> block;
        korveltest::XCTLPassDriver driver;
        int inputs = 0, outputs = 0;
        uint16 component;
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

        void xprocess (XCTLCompilableComponent& block)
        {
            block.XprocessControlModule (pointers.data(), valid.get(), updated.get(), 0, targets, texts);
        }

        std::vector<var> values;
        std::vector<var*> pointers;
        std::unique_ptr<bool[]> valid, updated;
        Array<String*> targets;
        StringArray texts;
    };

    // Catalogue and embedded tables for the length of a test.
    class XHarnessFixture : public testing::Test
    {
    protected:
        void SetUp() override    { ASSERT_TRUE (definitions.loaded); }

        XCardTest::XEmbeddedDefinitions definitions;
    };
}
