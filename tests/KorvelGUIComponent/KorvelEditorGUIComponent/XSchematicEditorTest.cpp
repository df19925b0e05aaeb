/*
 * Runs module drops, pastes, deletes and property changes through a schematic editor shown in a
 * window, and reads the outcome from two places: the schematic's own child list and the message
 * boxes recorded in the shared boxes member. The usual path is a schematic from the helper, an
 * editor opened on it and told its model and processor names, then the action, which is either a
 * direct call or a drag played on the window. The names given to the editor decide which rules
 * apply, so they are set before the first action. Recorded boxes pile up over a test, so they are
 * cleared before an action whose messages are compared. The rate tests add a device with card
 * slots above the schematic and swap the factory's object maker for as long as they run.
 */
#include "XPageEditorTestSupport.h"
#include "KorvelBaseObject/XEmbeddedTableSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDSPModuleDefinition.h"
#include "KorvelDataModel/KorvelBaseComponent/XIO.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XProjectPresetContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorDSPDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPCompilableComponent.h"
#include "KorvelDataModel/KorvelDSP/XDSPModuleComponent.h"
#include "KorvelDataModel/XCardTestDevice.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUILink.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XLiteral.h"

/*  The DSP schematic editor: what a drop or paste of a module must pass (fixed architecture,
    processor, sampling rate, instance limits, exclusive partners) and the sampling-rate change
    that can cost the device its IO cards. */
namespace XSchematicEditorTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_schematicID = 130005;
    // The limit test swaps this module's definition for one with its own limits; the exclusivity
    // test uses it as it comes from the library.
    constexpr unsigned int C_echoCancellerID = 53;       // limited, exclusive with 55
    constexpr unsigned int C_wideEchoCancellerID = 55;
    constexpr unsigned int C_gainID = 5;
    constexpr unsigned int C_systemSpeakerID = 70001;
    // Only the definition name of this model is used: given to the editor as the model name, it
    // turns the fixed architecture on.
    constexpr unsigned int C_fixedModelID = 701023;
    constexpr KorvelObjectID C_processorID = 701022;
    constexpr KorvelObjectID C_projectID = 130001;
    constexpr const char* C_processor = "TALDOR_21569";
    constexpr const char* C_model = "PELVO-16";

    class XSchematicEditorTest : public XPageEditorFixture
    {
    protected:
        // Type and core count are set before an editor is opened, because the instance limit is
        // multiplied by the cores: a per-core limit of 2 gives 4 on the default two cores.
        XSchematicContainer& xschematic (KorvelDSPType type = KorvelDSPTypeTaldor, unsigned int cores = 2)
        {
            auto& schematic = xmakeModel<XSchematicContainer> (C_schematicID);
            schematic.XsetDSPDeviceType (type, cores);
            schematic.XsetContainerSize (680, 480);
            return schematic;
        }

        // The schematic carries neither name, so the editor has to be told both. The model name
        // selects the fixed architecture and appears in the notice for unsupported modules; the
        // processor name decides which modules count as supported.
        XSchematicEditor& xeditor (XSchematicContainer& schematic, const String& model = C_model, const String& processor = C_processor)
        {
            auto& editor = xshowEditorOf<XSchematicEditor> (schematic);
            editor.XsetEditingDeviceModelName (model, processor);
            return editor;
        }

        // The echo canceller's definition with these limits in place of the table's.
        static void xlimitEchoCanceller (int perCore, int total)
        {
            // A failed ASSERT in this helper leaves the helper alone; the calling test runs on
            // with the failure recorded.
            auto* row = XEmbeddedTable::XfindDefinition ("KorvelDSPComponentConf_xml", (int) C_echoCancellerID);
            ASSERT_NE (row, nullptr);
            // The attributes below are set on a copy, so the row of the embedded table keeps its
            // own limits.
            XmlElement copy (*row);
            copy.setAttribute ("TOTAL_LIMIT", total);
            // The total limit sits on the row itself, but the per-core limit is repeated in the
            // child element of each DSP family, so every DSP_..._MIPS child gets the same number,
            // whichever family the processor belongs to.
            for (auto* family : copy.getChildIterator())
                if (family->getTagName().startsWith ("DSP_") && family->getTagName().endsWith ("_MIPS"))
                    family->setAttribute ("PER_CORE_LIMIT", perCore);
            XObjectDefinition::Ptr definition (new XDSPModuleDefinition());
            ASSERT_EQ (definition->XloadXML (&copy), C_echoCancellerID);
            // The library is a shared instance, so the replacement outlasts this call and holds
            // for later modules of this ID until the definition is replaced again.
            ASSERT_TRUE (XDefinitionLibraryManager::XgetInstance()->XreplaceDefinition (KorvelDefintionLibraryDSP, C_echoCancellerID, definition));
        }

        // A module made by the factory for the schematic, not yet placed.
        static XDSPModuleComponent* xmodule (XSchematicContainer& schematic, unsigned int id, Point<int> at = { 20, 20 })
        {
            // The schematic is handed to the factory, but the module joins its child list only
            // through XaddChild or a drop. The result is null when the factory gives nothing or an
            // object of another kind.
            auto* module = dynamic_cast<XDSPModuleComponent*> (XBaseObject::XcreateObject ((KorvelObjectID) id, &schematic, nullptr));
            if (module != nullptr)
                module->XsetComponentPosition (at.x, at.y);
            return module;
        }

        // A project holding one processor and its schematic (with the fixed modules); the
        // schematic is null when the factory made none.
        struct XProcessor
        {
            // The pointers start as null and are filled from the top down, so a test needs to
            // check the schematic alone: when it is there, project and device are too.
            XProjectContainer* project = nullptr;
            XTaldorDSPDevice* device = nullptr;
            XSchematicContainer* schematic = nullptr;
        };
        XProcessor xprocessor()
        {
            XProcessor made;
            made.project = &xmakeModel<XProjectContainer> (C_projectID);
            made.device = dynamic_cast<XTaldorDSPDevice*> (XBaseObject::XcreateObject (C_processorID, made.project, nullptr));
            // Without a device there is nothing to add or to ask for a schematic, so the
            // half-filled result goes back with both pointers null.
            if (made.device == nullptr)
                return made;
            made.project->XaddChild (made.device);
            // The schematic is not made here by its own ID: the device creates its default child,
            // and the first entry of its list is taken. A first child of another type leaves the
            // pointer null.
            if (made.device->XcreateDefaultChild() != nullptr)
                made.schematic = dynamic_cast<XSchematicContainer*> (made.device->XgetAllChildrenArray().getFirst());
            return made;
        }

        // Counts direct children by object ID, that is by kind of module; the component ID, which
        // tells two modules of a kind apart, plays no part.
        static int xcount (XSchematicContainer& schematic, unsigned int id)
        {
            int count = 0;
            for (auto* child : schematic.XgetAllChildrenArray())
                if (child->XgetObjectID() == (KorvelObjectID) id)
                    ++count;
            return count;
        }

        // The beginning that the limit, exclusivity and unsupported-module notices share: a text
        // from the literal table, then the module's description in quotes. Building it from the
        // same table and definition keeps the expectations in step with the program's texts.
        static String xmoduleText (unsigned int id)
        {
            return XLiteral::XgetString (122) + "\"" + xdefinition (id)->XgetDefinitionDescription() + "\"";
        }

        // Kinds and texts are parallel lists, where the same index means the same box, so they
        // have to be emptied together. The prepared answer of the boxes is left as it is.
        void xclearBoxes()
        {
            boxes.kinds.clear();
            boxes.texts.clear();
        }
    };

    // The limit of a limited module: per-core limit × cores, the total limit when that is 0 or
    // smaller; the placement after the limit is refused naming it.
    TEST_F (XSchematicEditorTest, InstanceLimitsCountPerCoreAndInTotal)
    {
        struct Case { int perCore; unsigned int cores; int total; int limit; };
        // In the order of the rows: 2 × 2 = 4 is cut to the total of 3; a total of 0 sets no
        // bound, so 4 stays; a per-core limit of 0 leaves the total of 3; 2 × 1 = 2 is below the
        // total of 5; with both at 0 the limit is 0 and the very first module is refused.
        const Case cases[] { { 2, 2, 3, 3 }, { 2, 2, 0, 4 }, { 0, 2, 3, 3 }, { 2, 1, 5, 2 }, { 0, 2, 0, 0 } };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (String (c.perCore) + " per core, " + String (c.cores) + " cores, total " + String (c.total));
            // The arithmetic is checked by itself first, so a wrong number shows up apart from a
            // fault in the placement below.
            EXPECT_EQ (XSchematicEditor::XinstanceLimit ((unsigned int) c.perCore, c.cores, (unsigned int) c.total), (unsigned int) c.limit);

            // The limits go into the library before this row's schematic, editor and modules are
            // made.
            xlimitEchoCanceller (c.perCore, c.total);
            auto& schematic = xschematic (KorvelDSPTypeTaldor, c.cores);
            auto& editor = xeditor (schematic);
            xclearBoxes();
            // Fills the schematic exactly to the limit, the modules 80 pixels apart; for a limit
            // of 0 the loop does not run and the drag below is the first attempt.
            for (int i = 0; i < c.limit; ++i)
                ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (xmodule (schematic, C_echoCancellerID, { 20 + 80 * i, 20 })));
            EXPECT_TRUE (boxes.kinds.isEmpty());

            // One more, dropped from the palette by a real drag: refused with the limit's number.
            ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (C_echoCancellerID), editor, { 300, 300 }));
            // The drag helper returns true for a refused drop as well, so the refusal is read from
            // the count, which has to stay at the limit.
            EXPECT_EQ (xcount (schematic, C_echoCancellerID), c.limit);
            ASSERT_EQ (boxes.texts.size(), 1);
            EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxInfo);
            EXPECT_EQ (boxes.texts[0], xmoduleText (C_echoCancellerID) + XLiteral::XgetString (164) + String (c.limit) + XLiteral::XgetString (165));
            // The editor is closed before the next row replaces the definition and opens another
            // one.
            editors.clear();
        }
    }

    // A drop under the limit is placed where it was dropped (snapped) and selected.
    TEST_F (XSchematicEditorTest, ADroppedModuleIsPlacedOnTheGridAndSelected)
    {
        auto& schematic = xschematic();
        auto& editor = xeditor (schematic);
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (C_gainID), editor, { 133, 87 }));
        ASSERT_EQ (xcount (schematic, C_gainID), 1);
        // A placed module is appended, so the last child is the one just dropped.
        auto* module = schematic.XgetAllChildrenArray().getLast();
        // Snapping goes down to the grid line, not to the nearest one: 133 becomes 130 and 87
        // becomes 80, where rounding to the nearest ten would give 90.
        EXPECT_EQ (xarea (module).getPosition(), Point<int> (130, 80));
        EXPECT_EQ (editor.XgetNumberOfSelectedComponents(), 1);
        EXPECT_TRUE (boxes.kinds.isEmpty());

        // A system component too; a module near the corner is pulled back inside onto the grid.
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemComponent, xdefinition (C_systemSpeakerID), editor, { 400, 200 }));
        EXPECT_EQ (xcount (schematic, C_systemSpeakerID), 1);
        // (The document keeps its minimum size.)
        const int width = schematic.XgetContainerWidth(), height = schematic.XgetContainerHeight();
        // The page's real size is read back instead of assuming 680 by 480, and the module starts
        // 5 and 7 pixels from its far edges.
        auto* corner = xmodule (schematic, C_gainID, { width - 5, height - 7 });
        ASSERT_NE (corner, nullptr);
        // A known size makes the expected place computable. On a page of 680 by 480 the module may
        // start at 595 and 437 at most, and these are then snapped to the grid.
        corner->XsetComponentSize (85, 43);
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (corner));
        EXPECT_EQ (xarea (corner).getPosition(), Point<int> (xsnap (width - 85), xsnap (height - 43)));
    }

    // Exclusive partners refuse each other; a module the processor does not support (here: no
    // processor at all) is placed, marked invalid, with the notice.
    TEST_F (XSchematicEditorTest, ExclusivePartnersAreRefusedAndUnsupportedModulesPlacedInvalid)
    {
        auto& schematic = xschematic();
        auto& editor = xeditor (schematic);
        // The partner goes in first by a direct call; the boxes are cleared after it so that the
        // single text checked below belongs to the refused drag.
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (xmodule (schematic, C_wideEchoCancellerID)));
        xclearBoxes();
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (C_echoCancellerID), editor, { 300, 200 }));
        EXPECT_EQ (xcount (schematic, C_echoCancellerID), 0);
        ASSERT_EQ (boxes.texts.size(), 1);
        // The refusal names the dropped module first and the partner already in the schematic
        // second.
        EXPECT_EQ (boxes.texts[0], xmoduleText (C_echoCancellerID) + " cannot co-exists with module type \""
                                       + xdefinition (C_wideEchoCancellerID)->XgetDefinitionDescription() + "\"" + XLiteral::XgetString (165));

        // A second schematic is used, so the partner placed above has no say in this half.
        auto& plain = xschematic();
        auto& unsupported = xeditor (plain, C_model, "");
        xclearBoxes();
        auto* module = xmodule (plain, C_gainID);
        // True here means placed, not approved: the module is in the child list although it is
        // marked invalid and a notice was shown.
        ASSERT_TRUE (unsupported.XdropOrPasteComponentToContainer (module));
        EXPECT_TRUE (plain.XgetAllChildrenArray().contains (module));
        EXPECT_FALSE (module->XisValidModule());
        ASSERT_EQ (boxes.texts.size(), 1);
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxInfo);
        // The notice names the device model, not the processor.
        EXPECT_EQ (boxes.texts[0], xmoduleText (C_gainID) + XLiteral::XgetString (123) + "\"" + C_model + "\"" + XLiteral::XgetString (124));
    }

    // A fixed architecture: no module enters or leaves (message 381 for drops, pastes and
    // deletes), links are still deleted and system components still placed.
    TEST_F (XSchematicEditorTest, AFixedArchitectureKeepsItsModules)
    {
        auto& schematic = xschematic();
        auto* first = xmodule (schematic, C_gainID, { 20, 20 });
        auto* second = xmodule (schematic, C_gainID, { 300, 20 });
        ASSERT_TRUE (first != nullptr && second != nullptr);
        for (auto* module : { first, second })
        {
            // The IO points have to exist before the link can be made, since it runs from output 0
            // of one module to input 0 of the other. The modules then enter through the
            // schematic's own XaddChild, which the editor's fixed-architecture rule does not
            // guard.
            ASSERT_TRUE (module->XreConstructIOPointsFromDefinition());
            schematic.XaddChild (module);
        }
        ASSERT_TRUE (first->XgetNumberOfOutputConnection() > 0 && second->XgetNumberOfInputConnection() > 0);
        // The link is made in the model before the editor opens; the editor then builds the view
        // for it that the link step further down looks up.
        ASSERT_NE (first->XgetOutputPoint (0)->XcreateNewOutputLink (first->XgetComponentID(), 0, second->XgetComponentID(), 0), nullptr);

        // The schematic is an ordinary one; the model name alone makes the editor treat it as
        // fixed.
        auto& editor = xeditor (schematic, xdefinition (C_fixedModelID)->XgetDefinitionName());
        const String fixed = XLiteral::XgetString (381);
        // The baseline for the refused actions: drop, paste and delete each have to leave this
        // number as it is.
        const int modules = schematic.XgetNumberOfChild();

        // Drop.
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragDSPModule, xdefinition (C_gainID), editor, { 200, 200 }));
        EXPECT_EQ (schematic.XgetNumberOfChild(), modules);
        // Comparing the whole list also proves that the message came exactly once.
        EXPECT_EQ (boxes.texts, StringArray (fixed));

        // Paste of a copied module (the paste then reports what it could not paste).
        xclearBoxes();
        // A view carries the component ID of its model, so the model's ID finds the view to
        // select.
        editor.XguiComponentSingleSelectRequestHandler (editor.XgetChildComponent (first->XgetComponentID()));
        editor.XcopySelectedDataModelComponents();
        editor.XpasteSelectedDataModelComponents();
        EXPECT_EQ (schematic.XgetNumberOfChild(), modules);
        ASSERT_FALSE (boxes.texts.isEmpty());
        EXPECT_EQ (boxes.texts[0], fixed);

        // Delete of a selected module by the Delete key.
        xclearBoxes();
        editor.XguiComponentSingleSelectRequestHandler (editor.XgetChildComponent (first->XgetComponentID()));
        // The key press goes to the window through the window system and reaches whichever
        // component has the focus, so the editor has to take it first.
        ASSERT_TRUE (GuiTestSupport::takeFocus (editor));
        ASSERT_TRUE (GuiTestSupport::xdotoolKey (window, "Delete"));
        // The key arrives asynchronously; messages are pumped until the box has been recorded,
        // since the checks below would otherwise run before the editor has seen the key.
        GuiTestSupport::pumpUntil ([&] { return ! boxes.texts.isEmpty(); });
        EXPECT_EQ (boxes.texts, StringArray (fixed));
        EXPECT_EQ (schematic.XgetNumberOfChild(), modules);

        // A link alone is deleted.
        xclearBoxes();
        // The module selected for the Delete key is still selected. Left so, it would be part of
        // the next deletion and bring the fixed-architecture message again.
        editor.XclearAllComponentSelection();
        auto* link = GuiTestSupport::findChild<XGUILink> (editor);
        ASSERT_NE (link, nullptr);
        editor.XguiLinkSingleSelectRequestHandler (link);
        // The same kind of request that a module's deletion needs; with a link alone selected it
        // goes through without a message.
        editor.XguiComponentDeleteRequestHandler();
        EXPECT_TRUE (boxes.texts.isEmpty());
        // Checked in the model: the output's link list is empty, so more than the view has gone.
        EXPECT_EQ (first->XgetOutputPoint (0)->XgetOutputLinks().size(), 0);

        // A system component is placed.
        ASSERT_TRUE (xdragLeaf (XDragAndDropData::C_dragSystemComponent, xdefinition (C_systemSpeakerID), editor, { 200, 300 }));
        EXPECT_EQ (xcount (schematic, C_systemSpeakerID), 1);
        EXPECT_TRUE (boxes.texts.isEmpty());

        // No palette tree for it.
        EXPECT_EQ ((int) schematic.XgetComponentTreeType(), (int) KorvelSelectionTreeNone);
    }

    //==============================================================================
    // A schematic that refuses every property change (a rate it cannot take).
    class XRefusingSchematic : public XSchematicContainer
    {
    public:
        // Refuses without touching the value, which lets the test see what the editor does with
        // the cards when the last step fails.
        bool XupdatePropertyAttributes (KorvelPropertyID, var&) override    { return false; }
    };
    // This ID is known to the fixture's own object maker below, which has to be installed before
    // the factory is asked for it.
    constexpr KorvelObjectID C_refusingSchematicID = 6169005;

    // The sampling-rate change over a card device whose slot 0 holds a card of 48 kHz only.
    class XSchematicRateTest : public XSchematicEditorTest
    {
    protected:
        // Set in the constructor because the base SetUp runs after it; the definitions come from
        // the card test's libraries instead.
        XSchematicRateTest()    { embeddedTables = false; }

        void SetUp() override
        {
            XSchematicEditorTest::SetUp();
            // A skip raised in the base SetUp ends only that function, so this one has to look for
            // it and stop by itself.
            if (IsSkipped())
                return;
            // The maker must be in place before the device is made two lines on, because the
            // factory gets the test's device from it.
            XBaseObject::XsetTestObjectMaker (&xmakeRateTestObject);
            ASSERT_TRUE (XCardTest::xloadLibraries());
            device = &xmakeModel<XCardTest::XTestCardDevice> (XCardTest::C_deviceID);
            // Slot 0 gets the card that cannot follow a change to 96 kHz, slot 1 one that can; the
            // tests check that the second is never lost.
            ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog Out"));
            ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (1, "4 Analog In"));
        }

        // Goes back in the reverse order of SetUp: the base fixture first, then the libraries and
        // last the maker, so both outlast whatever the base takes down.
        void TearDown() override
        {
            XPageEditorFixture::TearDown();
            XCardTest::xunloadLibraries();
            XBaseObject::XsetTestObjectMaker (nullptr);
        }

        // Makes the refusing schematic itself and leaves every other ID to the card test's maker.
        // The reference arguments stay as they came.
        static XBaseObject* xmakeRateTestObject (KorvelObjectID id, const void*, KorvelObjectID&, bool&, bool&)
        {
            if (id == C_refusingSchematicID)
                return new XRefusingSchematic();
            return XCardTest::xmakeCardDevice (id);
        }

        // Set anew by each SetUp and not deleted by this fixture; the tests use it as the
        // schematic's parent.
        XCardTest::XTestCardDevice* device = nullptr;
    };

    TEST_F (XSchematicRateTest, CardsGoOnlyWhenTheSchematicTakesTheRate)
    {
        struct Case
        {
            const char* name;
            int value;
            // The answer that the message box gives when the editor asks.
            bool yes;
            bool refusing;
            // Whether the question has to come at all; with false, the value is turned down or
            // ignored before the user is disturbed.
            bool asked;
            bool changed;
            KorvelDSPSamplingRate rate;
            // The option card ID expected in slot 0 afterwards; it differs from the starting one
            // in the "yes" row alone.
            KorvelObjectID slot0;
        };
        // Value 1 is the present 48 kHz and 2 is 96 kHz; 0 and 4 match no rate. The last row
        // matters most: the user agrees and the schematic refuses, so the card must still be
        // there, which means it may go only after the schematic has taken the rate.
        const Case cases[] {
            { "cancel", 2, false, false, true, false, KorvelDSPSamplingRate48K, 600011 },
            { "yes", 2, true, false, true, true, KorvelDSPSamplingRate96K, 9999999 },
            { "no such rate", 4, true, false, false, false, KorvelDSPSamplingRate48K, 600011 },
            { "zero", 0, true, false, false, false, KorvelDSPSamplingRate48K, 600011 },
            { "unchanged", 1, true, false, false, false, KorvelDSPSamplingRate48K, 600011 },
            { "schematic refuses", 2, true, true, true, false, KorvelDSPSamplingRate48K, 600011 },
        };
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            // The "yes" row costs the device this card, so it is put back before each row.
            ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (0, "4 Analog Out"));
            auto* schematic = &xmakeModel<XSchematicContainer> (c.refusing ? C_refusingSchematicID : C_schematicID, device);
            // The editor is given the schematic alone, so the parent link is what leads from it to
            // the device's slots.
            ASSERT_EQ (schematic->XgetParent(), device);
            schematic->XsetDSPDeviceType (KorvelDSPTypeTaldor, 1);
            // The editor is made by its own ID, so the same editor type opens both the ordinary
            // and the refusing schematic.
            auto& editor = xshowEditor<XSchematicEditor> (XBaseObject::XcreateObject (220001, nullptr, static_cast<XBaseObject*> (schematic)));
            editor.XsetEditingDeviceModelName ("CARD_DEVICE", C_processor);
            xclearBoxes();
            boxes.answer = c.yes;

            var value (c.value);
            // The call reports whether the rate changed: a cancelled question, an unknown or
            // unchanged value and a refusal by the schematic all give false.
            EXPECT_EQ (editor.XupdatePropertyAttributes ((KorvelPropertyID) 43, value), c.changed);
            EXPECT_EQ (boxes.kinds.contains ((int) KorvelMessageBoxYesCancel), c.asked);
            EXPECT_EQ (schematic->XgetDSPSamplingRate(), c.rate);
            EXPECT_EQ (device->XgetOptionCardID (0), c.slot0);
            // The card in slot 1 survives even the change to 96 kHz; only the card that cannot
            // follow goes.
            EXPECT_EQ (device->XgetOptionCardID (1), 600010);
            editors.clear();
        }
    }

    // A card change the device refuses shows its warning and keeps the old card.
    TEST_F (XSchematicRateTest, ACardTheDeviceRefusesIsKept)
    {
        auto& schematic = xmakeModel<XSchematicContainer> (C_schematicID, device);
        ASSERT_EQ (schematic.XgetParent(), device);
        schematic.XsetDSPDeviceType (KorvelDSPTypeTaldor, 1);
        auto& editor = xshowEditorOf<XSchematicEditor> (schematic);
        // Slots 1 and 2 now both hold this card, and slot 3 is asked for it next.
        ASSERT_TRUE (device->XupdateCardSlotFromCardDescription (2, "4 Analog In"));
        xclearBoxes();
        var card ("4 Analog In");
        // Card properties are numbered by slot, so 114 + 3 addresses slot 3.
        EXPECT_FALSE (editor.XupdatePropertyAttributes ((KorvelPropertyID) (114 + 3), card));
        ASSERT_EQ (boxes.kinds.size(), 1);
        EXPECT_EQ (boxes.kinds[0], (int) KorvelMessageBoxWarning);
        // 600010 is the ID that this card has in slot 1, so slot 3 must not show it.
        EXPECT_NE (device->XgetOptionCardID (3), 600010);
    }

    // After a placement the project lists every preset that a processor of it defines.
    TEST_F (XSchematicEditorTest, APlacementRestoresTheProjectsMissingPresetEntries)
    {
        const auto processor = xprocessor();
        ASSERT_NE (processor.schematic, nullptr);
        auto* schematic = processor.schematic;

        auto* stored = xmodule (*schematic, C_gainID, { 40, 40 });
        ASSERT_NE (stored, nullptr);
        ASSERT_TRUE (stored->XreConstructIOPointsFromDefinition());
        ASSERT_TRUE (stored->XsetNumberOfInGroup (1));   // its values
        schematic->XaddChild (stored);
        // The preset is stored straight in the module, past the editor, so the project's list does
        // not learn of it. The order counts: the module gets its IO points and values first, and
        // only then is there something to store.
        ASSERT_TRUE (stored->XsetCurrentValueToPreset (5));
        auto* presets = processor.project->XgetProjectPresetContainer();
        ASSERT_NE (presets, nullptr);
        // The starting point that the test needs: the module has preset 5 and the project does not
        // list it.
        ASSERT_EQ (presets->XgetProjectPreset (5), nullptr);

        auto& editor = xshowEditorOf<XSchematicEditor> (*schematic);
        editor.XsetEditingDeviceModelName (processor.device->XgetObjectDefinitionName(), C_processor);
        // The placed module is a fresh one with no preset of its own; placing it is enough to
        // bring in the entry of the module stored earlier.
        ASSERT_TRUE (editor.XdropOrPasteComponentToContainer (xmodule (*schematic, C_gainID, { 300, 40 })));
        EXPECT_NE (presets->XgetProjectPreset (5), nullptr);
        // The list is not simply filled up: preset 6, which the test stored nowhere, stays out.
        EXPECT_EQ (presets->XgetProjectPreset (6), nullptr);
    }

    // The host is asked for the microphone-preamplifier editor and the processing-load view with
    // the schematic's fixed modules; a schematic without them asks nothing.
    TEST_F (XSchematicEditorTest, TheHostIsAskedForTheMicPreEditorAndTheLoadView)
    {
        const auto processor = xprocessor();
        ASSERT_NE (processor.schematic, nullptr);
        auto* schematic = processor.schematic;

        String name;
        XDSPModuleComponent *micPre = nullptr, *hardware = nullptr, *cpu = nullptr, *system = nullptr;
        // The modules come back through the reference arguments. Only system and cpu are required
        // here; the other two are passed on as found and compared as pointers.
        schematic->XgetSchematicMicPreModules (name, micPre, hardware, cpu, system);
        ASSERT_TRUE (system != nullptr && cpu != nullptr);
        XDSPCompilableComponent* loadSystem = nullptr;
        XDSPModuleComponent* secondCore = nullptr;
        schematic->XgetSchematicMIPsModules (loadSystem, secondCore);
        ASSERT_NE (loadSystem, nullptr);

        auto& editor = xshowEditorOf<XSchematicEditor> (*schematic);
        XEditorTest::XRecordingEditorListener listener;
        editor.XaddEditorListener (&listener);
        editor.XeditMicPreParameters();
        editor.XeditSystemMIPs();
        StringArray expected;
        expected.add ("edit micpre " + String (cpu->XgetComponentID()) + " " + name);
        expected.add ("edit mips " + String (loadSystem->XgetComponentID()));
        EXPECT_EQ (listener.lines, expected);
        ASSERT_EQ (listener.objects.size(), (size_t) 2);
        // The listener gets the modules in another order than the schematic's getter returns them:
        // micPre, system, hardware.
        EXPECT_EQ (listener.objects[0], (std::vector<const void*> { micPre, system, hardware }));
        // The recorded pointers are plain addresses, so the derived pointer is first cast to the
        // base type: an object's base part can have another address than the object itself.
        EXPECT_EQ (listener.objects[1], (std::vector<const void*> { static_cast<XDSPModuleComponent*> (loadSystem), secondCore, nullptr }));
        // The listener is a local object and the editor outlives the test body, so it has to be
        // taken off before it goes out of scope.
        editor.XremoveEditorListener (&listener);

        // A schematic made by the helper has no fixed modules, so both requests have to end
        // without a call to the listener.
        auto& bare = xschematic();
        auto& bareEditor = xeditor (bare);
        XEditorTest::XRecordingEditorListener none;
        bareEditor.XaddEditorListener (&none);
        bareEditor.XeditMicPreParameters();
        bareEditor.XeditSystemMIPs();
        EXPECT_TRUE (none.lines.isEmpty());
        bareEditor.XremoveEditorListener (&none);
    }
}
