/*
 * Loads embedded page layouts, expands them for modules and compares the resulting controls with
 * what the definition tables ask for. The first test turns each table into a set of expected
 * module, parameter, channel and aux addresses and matches it against the addresses collected from
 * the expanded page. The other tests cover pages loaded by a fixed name, resource lookup, and a
 * page expanded without modules. Each page is loaded, then expanded, and only then are its
 * bindings and labels read. The resource provider outlives a single test, so the test that
 * replaces it also resets it.
 */
#include <gtest/gtest.h>
#include "KorvelJuceHeader.h"
#include "BinaryData.h"
#include "KorvelPageLayouts.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XObjectDefinitionLibrary.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelContainer/XExpandableControlPanelContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelID/XDSPParameterID.h"
#include "KorvelUtility/XXMLUtility.h"
#include "XCardTestSupport.h"
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace XPageLayoutResourcesTest
{
    constexpr KorvelObjectID C_expandablePageID = 130021;

    // A parameter as the definition table states it.
    struct XTableParameter
    {
        int id;
        String name;
        // CHANNEL, AUX and CHANNEL_AUX duplicate the parameter's control; with any other text,
        // including an empty one, the test expects a single control.
        String policy;
    };

    struct XTableDefinition
    {
        KorvelObjectID id;
        String name;
        // Decides whether the aux dimension counts bands (true) or outputs (false) when the
        // expected bindings are built.
        bool multiFrequency;
        std::vector<XTableParameter> parameters;
    };

    // The module definitions of one embedded table that have parameters, read from the table
    // itself (not from the generator's output).
    std::vector<XTableDefinition> xtableDefinitions (const char* resource, const char* parameterTag)
    {
        int size = 0;
        const char* data = BinaryData::getNamedResource (resource, size);
        String error;
        // The length is passed explicitly, and a resource that was not found becomes an empty
        // text. If parsing gives no root, the list stays empty and the caller's ASSERT_FALSE
        // reports the table by name.
        const auto root = XXMLReader::XparseText (data != nullptr ? String::fromUTF8 (data, size) : String(), error);
        std::vector<XTableDefinition> definitions;
        if (root == nullptr)
            return definitions;

        // Only direct children are visited: LIBRARY elements under the root and DEFINITION
        // elements under those. A definition nested any deeper would not be seen.
        for (auto* library : root->getChildWithTagNameIterator ("LIBRARY"))
            for (auto* element : library->getChildWithTagNameIterator ("DEFINITION"))
            {
                // The comparison with TRUE is case-sensitive, and a missing attribute reads as
                // empty text, so both "true" and no attribute give false.
                XTableDefinition definition { (KorvelObjectID) element->getIntAttribute ("ID"), element->getStringAttribute ("NAME"),
                                              element->getStringAttribute ("IS_MULTI_FREQUENCY") == "TRUE", {} };
                for (auto* parameter : element->getChildWithTagNameIterator (parameterTag))
                    definition.parameters.push_back ({ parameter->getIntAttribute ("ID"), parameter->getStringAttribute ("NAME"),
                                                       parameter->getStringAttribute ("DUPLICATE_POLICY") });
                // Definitions without parameters are dropped here, so the first test neither loads
                // a page for them nor counts one.
                if (! definition.parameters.empty())
                    definitions.push_back (definition);
            }
        return definitions;
    }

    // One control of an expanded page: which module, parameter, channel and aux it addresses.
    struct XBinding
    {
        int module, parameter, channel, aux;
        bool operator== (const XBinding& other) const
        {
            // Multiset equality uses this operator while insertion uses operator<, so both must
            // cover the same four fields. A field left out of one would make the comparison
            // disagree with the ordering.
            return std::tie (module, parameter, channel, aux) == std::tie (other.module, other.parameter, other.channel, other.aux);
        }

        bool operator< (const XBinding& other) const
        {
            return std::tie (module, parameter, channel, aux) < std::tie (other.module, other.parameter, other.channel, other.aux);
        }
    };

    class XPageLayoutResources : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A fatal failure in SetUp makes gtest skip the test body, so no test creates objects
            // when the definitions did not load.
            ASSERT_TRUE (definitions.loaded);
        }

        // Builds the resource name from the layout, for example BELLAFORTE gives
        // Korvel_BELLAFORTE_xml. Null is returned both when the page object cannot be created as
        // this type and when its layout does not load, so callers assert on the result before
        // using it.
        std::unique_ptr<XExpandableControlPanelContainer> xloadPage (const String& layout)
        {
            std::unique_ptr<XExpandableControlPanelContainer> page (
                dynamic_cast<XExpandableControlPanelContainer*> (XBaseObject::XcreateObject (C_expandablePageID, nullptr, nullptr)));
            if (page != nullptr && ! page->XloadContainerXMLFromResource (("Korvel_" + layout + "_xml").toRawUTF8()))
                page.reset();
            return page;
        }

        std::unique_ptr<XCompilableComponent> xmakeModule (KorvelObjectID id, unsigned short componentID)
        {
            std::unique_ptr<XCompilableComponent> module (dynamic_cast<XCompilableComponent*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            // The component ID set here is the module number that the expanded controls are
            // expected to carry, so it has to be set before the page is expanded.
            if (module != nullptr)
                module->XsetComponentID (componentID);
            return module;
        }

        // A multiset keeps duplicates, so two controls on the same address differ from one.
        // Children that are not controls, and controls whose first address is null, are left out.
        static std::multiset<XBinding> xbindings (XExpandableControlPanelContainer& page)
        {
            std::multiset<XBinding> bindings;
            for (auto* child : page.XgetAllChildrenArray())
                if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
                    if (auto* address = control->XgetFirstControlParamID())
                        bindings.insert ({ (int) address->XgetModulePermID(), (int) address->XgetDSPParamID(),
                                           (int) address->XgetDSPChannelID(), (int) address->XgetDSPAuxID() });
            return bindings;
        }

        static StringArray xlabelTexts (XExpandableControlPanelContainer& page)
        {
            StringArray texts;
            for (auto* child : page.XgetAllChildrenArray())
                if (auto* label = dynamic_cast<XDrawingLabelComponent*> (child))
                    texts.add (label->XgetLabelText());
            return texts;
        }

        XCardTest::XEmbeddedDefinitions definitions;
    };
}

using namespace XPageLayoutResourcesTest;

//==============================================================================
// Every module definition with a parameter opens a page that, expanded for a module made from
// that definition, holds exactly one control per parameter and per channel, output or band the
// parameter is duplicated over, each bound to the module, with a label naming the parameter.
TEST_F (XPageLayoutResources, EveryModuleDefinitionWithParametersHasAPageThatExpandsForItsModule)
{
    // The three counts differ from each other, so a page that mixed up inputs, outputs and bands
    // would yield a different number of controls. The offset is not zero, so its effect shows up
    // in the channel numbers.
    constexpr int inputs = 3, outputs = 2, bands = 4, offset = 1;
    constexpr unsigned short componentID = 77;
    // Counts distinct page names that passed through all checks. The final comparison adds five
    // for the pages that have no table definition of their own: the four cases of the next test
    // and BELLAFORTE. Adding another such page means raising that number.
    int pagesChecked = 0;
    std::set<String> pageNames;

    // The set of names is shared by both passes and the DSP table comes first, so where a name
    // occurs in both, the page is checked against the DSP parameters.
    for (const auto& table : { std::pair<const char*, const char*> { "KorvelDSPComponentConf_xml", "DSP_PARAMETER" },
                               std::pair<const char*, const char*> { "KorvelCTLComponentConf_xml", "CTL_PARAMETER" } })
    {
        const auto tableDefinitions = xtableDefinitions (table.first, table.second);
        ASSERT_FALSE (tableDefinitions.empty()) << table.first;

        for (const auto& definition : tableDefinitions)
        {
            // The control-logic side of a module that the DSP table defines under the same name
            // shares that module's page.
            if (! pageNames.insert (definition.name).second)
                continue;

            SCOPED_TRACE (definition.name.toStdString());
            auto page = xloadPage (definition.name);
            ASSERT_NE (page, nullptr);
            EXPECT_EQ (page->XgetComponentName(), definition.name);

            auto module = xmakeModule (definition.id, componentID);
            ASSERT_NE (module, nullptr);
            // The array holds a plain pointer; the unique_ptr above keeps ownership and must stay
            // alive while the page is expanded.
            Array<XCompilableComponent*> modules { module.get() };
            ASSERT_TRUE (page->XexpandMultiChannelControlElements (inputs, outputs, bands, offset, nullptr, nullptr, -1, -1, modules));

            // What the table says the page must address.
            std::multiset<XBinding> expected;
            for (const auto& parameter : definition.parameters)
            {
                const String& policy = parameter.policy;
                // With the counts above, an AUX parameter gets 2 controls, or 4 when the
                // definition is multi-frequency; CHANNEL_AUX gets 3 x 2 = 6, or 3 x 4 = 12.
                const int columns = definition.multiFrequency ? bands : outputs;
                if (policy == "CHANNEL")
                    for (int channel = 0; channel < inputs; ++channel)
                        expected.insert ({ componentID, parameter.id, channel + offset, 0 });
                else if (policy == "AUX")
                    for (int column = 0; column < columns; ++column)
                        expected.insert ({ componentID, parameter.id, 0, column });
                else if (policy == "CHANNEL_AUX")
                    for (int channel = 0; channel < inputs; ++channel)
                        for (int column = 0; column < columns; ++column)
                            expected.insert ({ componentID, parameter.id, channel, column });
                else
                    expected.insert ({ componentID, parameter.id, 0, 0 });
            }

            const auto bindings = xbindings (*page);
            // Missing, surplus and wrongly addressed controls all fail here. Equal counts in the
            // message therefore mean that the addresses differ, not the number of controls.
            EXPECT_TRUE (bindings == expected) << "page binds " << bindings.size() << " controls, the table asks for " << expected.size();

            const StringArray labels = xlabelTexts (*page);
            for (const auto& parameter : definition.parameters)
                EXPECT_TRUE (labels.contains (parameter.name)) << parameter.name;

            // The expanded page holds all of it.
            EXPECT_GT (page->XgetContainerWidth(), 0);
            EXPECT_GT (page->XgetContainerHeight(), 0);
            for (auto* child : page->XgetAllChildrenArray())
                if (auto* sizable = dynamic_cast<XSizableComponent*> (child))
                {
                    // An element may end exactly on the container's edge; it fails only when it
                    // reaches past it.
                    EXPECT_LE (sizable->XgetComponentX() + sizable->XgetComponentWidth(), page->XgetContainerWidth());
                    EXPECT_LE (sizable->XgetComponentY() + sizable->XgetComponentHeight(), page->XgetContainerHeight());
                }
            ++pagesChecked;
        }
    }

    // Every page the build made is one of the module pages or one of the five named ones.
    EXPECT_EQ (pagesChecked + 5, KorvelPageLayouts::namedResourceListSize);
}

// The named pages over several modules bind each control to the module of its definition.
TEST_F (XPageLayoutResources, TheNamedPagesBindEachModuleOfTheirDefinitions)
{
    struct Case
    {
        const char* layout;
        // The position in this list decides the component ID, so { 3, 65500, 65499 } become
        // modules 10, 11 and 12.
        std::vector<KorvelObjectID> modules;
    };

    const Case cases[] = {
        { "Cabrelon_8HW", { 3, 65500, 65499 } },
        { "Cabrelon_16DHW", { 3, 65501, 65517 } },
        { "DeviceResource", { 65502 } },
        { "TaldorDeviceResource", { 65504, 65518 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        auto page = xloadPage (c.layout);
        ASSERT_NE (page, nullptr);

        // Owns the modules for the length of one case, since the array beside it has only plain
        // pointers. Growth of the vector moves the owners, not the modules, so those pointers stay
        // valid.
        std::vector<std::unique_ptr<XCompilableComponent>> owned;
        Array<XCompilableComponent*> modules;
        for (size_t i = 0; i < c.modules.size(); ++i)
        {
            owned.push_back (xmakeModule (c.modules[i], (unsigned short) (10 + i)));
            ASSERT_NE (owned.back(), nullptr);
            modules.add (owned.back().get());
        }

        ASSERT_TRUE (page->XexpandMultiChannelControlElements (2, 0, 0, 0, nullptr, nullptr, -1, -1, modules));

        // A set reduces many controls of one module to a single entry, so the count below is 1
        // when the module is bound at all and 0 when it is not.
        std::set<int> boundModules;
        for (const auto& binding : xbindings (*page))
            boundModules.insert (binding.module);
        for (size_t i = 0; i < c.modules.size(); ++i)
            EXPECT_EQ (boundModules.count (10 + (int) i), 1u) << "module " << c.modules[i];
    }

    // Starting at -1 shows that the failed lookup itself writes the zero.
    int size = -1;
    EXPECT_EQ (KorvelPageLayouts::getNamedResource ("Korvel_NoSuchModule_xml", size), nullptr);
    EXPECT_EQ (size, 0);
    EXPECT_EQ (KorvelPageLayouts::getNamedResource (nullptr, size), nullptr);
}

// The program's resources offer the generated pages beside the files of Resources/, also after a
// test provider was put back.
TEST_F (XPageLayoutResources, TheDefaultProviderFindsFilesAndGeneratedPages)
{
    // From here until the reset below, every lookup finds nothing. The check in between is an
    // EXPECT, which does not leave the test, so the reset is reached even if it fails.
    XObjectDefinitionLibrary::XsetResourceProvider ([] (const char*, int& size) -> const char* { size = 0; return nullptr; });
    int size = 0;
    EXPECT_EQ (XObjectDefinitionLibrary::XgetNamedResource ("Korvel_GAIN___0_xml", size), nullptr);
    XObjectDefinitionLibrary::XsetResourceProvider (nullptr);

    // The first name is the one the replaced provider just failed to find, so finding it now shows
    // that passing nullptr brought the default lookup back.
    for (const char* name : { "Korvel_GAIN___0_xml", "Korvel_DeviceResource_xml", "KorvelDSPComponentConf_xml" })
    {
        const char* data = XObjectDefinitionLibrary::XgetNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        EXPECT_GT (size, 0);
        // The reported size excludes the terminator, which must still follow the data.
        EXPECT_EQ (data[size], '\0') << name;
    }
}

// The fixed page of a Bellaforte processor: the processor's heading, expanded for one input and
// one output without a module, as the network view opens it.
TEST_F (XPageLayoutResources, TheBellafortePageExpandsWithoutAModule)
{
    auto page = xloadPage ("BELLAFORTE");
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->XgetComponentName(), "BELLAFORTE");
    Array<XCompilableComponent*> none;
    const Array<const String*> noLabels;
    ASSERT_TRUE (page->XexpandMultiChannelControlElements (1, 1, 0, 0, noLabels, noLabels, 0, 0, none));
    EXPECT_GT (page->XgetContainerWidth(), 0);
    EXPECT_GT (page->XgetContainerHeight(), 0);
    // With no module to address, no control may report a first parameter address.
    EXPECT_TRUE (xbindings (*page).empty());
    EXPECT_TRUE (xlabelTexts (*page).contains ("Bellaforte DSP"));
}

