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

/*  One control-logic block of the real catalogue, made by the object factory, with its points on
    buffers of its own (inputs from 2 on, then its outputs, as a compile would record them), run
    alone by the pass driver under a test clock. The test drives the inputs as an upstream block
    would (XsetValue) and reads the outputs and the report pairs. */
namespace XCTLFlowTestRig
{
    using Report = korveltest::XCTLPassDriver::Report;
    using Reports = std::vector<Report>;

    // A current value the block starts from; a void value removes it (the block then has none).
    struct CurrentValue
    {
        uint8 moduleType, channel, parameter;
        var value;
    };

    inline std::atomic<int64>& xclock()
    {
        static std::atomic<int64> now { 0 };
        return now;
    }

    inline int64 xreadClock()    { return xclock().load(); }

    class XFlowFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (definitions.loaded);
            xclock() = 1000000;
            XCTLModuleComponent::XsetTimeSource (&xreadClock);
            savedBound = XCTLBlockSettings::C_settings.maxWaitingEntries;
        }

        void TearDown() override
        {
            driver.Xstop();
            XCTLModuleComponent::XsetTimeSource (nullptr);
            XCTLBlockSettings::C_settings.maxWaitingEntries = savedBound;
        }

        // Makes the block with `groups` channel groups and the given current values (on top of
        // the catalogue's defaults); not started.
        template <typename Block>
        Block* xmake (KorvelObjectID id, int groups, std::initializer_list<CurrentValue> values = {})
        {
            std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
            auto* block = dynamic_cast<Block*> (object.get());
            EXPECT_NE (block, nullptr) << id;
            if (block == nullptr)
                return nullptr;
            object.release();
            made.emplace_back (block);

            block->XsetComponentID (C_componentID);
            EXPECT_TRUE (block->XsetNumberOfInGroup (groups));
            inputs = block->XgetNumberOfInputConnection();
            outputs = block->XgetNumberOfOutputConnection();

            auto element = parseXML ("<COMPONENT " + XModelTest::xwriteAttributes (*block) + "/>");
            EXPECT_NE (element, nullptr);
            if (element != nullptr)
            {
                for (int i = 0; i < inputs; ++i)
                    element->setAttribute ("IN_BUF_" + String (i), xin (i));
                for (int o = 0; o < outputs; ++o)
                    element->setAttribute ("OUT_BUF_" + String (o), xout (o));
                EXPECT_TRUE (block->XloadXMLAttribute (element.get()));
            }

            block->XapplyDefaultValueToModule();
            for (auto v : values)
            {
                if (v.value.isVoid())
                    block->XgetCurrentValueSet()->XremoveValue (v.moduleType, v.channel, 0, v.parameter);
                else
                    EXPECT_TRUE (block->XsetCurrentValue (v.moduleType, v.channel, 0, v.parameter, v.value));
            }
            return block;
        }

        // Initialises and runs the block alone.
        void xstart (XCTLCompilableComponent* block)
        {
            Array<XCTLCompilableComponent*> list;
            list.add (block);
            ASSERT_TRUE (driver.Xstart (list, xout (outputs - 1)));
        }

        int xin (int point) const     { return 2 + point; }
        int xout (int point) const    { return 2 + inputs + point; }

        // One pass at the given time; its report pairs.
        Reports xpass (int64 time)
        {
            xclock() = time;
            driver.XrunPass();
            return driver.XtakeReports();
        }

        Reports xpass()    { return xpass (xclock().load()); }

        static String xtarget (const char* name, int moduleType, int channel, int parameter)
        {
            return "/CTL/" + String (name) + "/" + String (C_componentID) + "/" + String (moduleType) + "/"
                 + String (channel) + "/0/" + String (parameter);
        }

        // Report pairs as one text, so a failing comparison shows both lists whole.
        static std::string xshow (const Reports& reports)
        {
            String text;
            for (const auto& r : reports)
                text << r.target << "=\"" << r.value << "\"; ";
            return text.toStdString();
        }

        static constexpr uint16 C_componentID = 7;

        XCardTest::XEmbeddedDefinitions definitions;
        // The blocks outlive the driver's clean-up of them.
        std::vector<std::unique_ptr<XBaseObject>> made;
        korveltest::XCTLPassDriver driver;
        int inputs = 0, outputs = 0;
        int savedBound = 0;
    };
}
