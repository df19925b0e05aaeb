#include "XPageEditorTestSupport.h"
#include "BinaryData.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XCabrelonDeviceDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIOBoardDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XTaldorDeviceDefinition.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelDataModel/KorvelContainer/XSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/XTaldorBaseDevice.h"
#include "KorvelDataModel/KorvelDSP/XDSPPhysicalIOCardComponent.h"
#include "KorvelGUIComponent/KorvelDSPGUIComponent/XGUIDSPModuleComponent.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XSchematicEditor.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLUtility.h"
#include <limits>
#include <map>

/*  A new processor's schematic as the designer opens it: every device model of the designer's
    tables dropped into a project (its points from the definition, then its default schematic with
    the card modules the device puts in), opened in its schematic editor in the program's look.
    Once the views have taken their sizes, no two blocks lie over each other and each lies inside
    the size the schematic's template states. */
namespace XDefaultSchematicLayoutTest
{
    using XPageEditorTest::XPageEditorFixture;

    constexpr KorvelObjectID C_projectID = 130001;

    XDefinitionLibraryManager& xmanager()    { return *XDefinitionLibraryManager::XgetInstance(); }

    // The template a model's default child is made from, by the name its definition gives.
    String xchildTemplate (int model)
    {
        const auto definition = xmanager().XgetDefinition ((unsigned int) model);
        if (auto* taldor = dynamic_cast<XTaldorDeviceDefinition*> (definition.get()))
            return taldor->XgetChildContainerTemplate();
        if (auto* cabrelon = dynamic_cast<XCabrelonDeviceDefinition*> (definition.get()))
            return cabrelon->XgetChildContainerTemplate();
        return {};
    }

    // The canvas the template's schematic states (empty when the template does not read).
    Rectangle<int> xstatedSize (const String& templateName)
    {
        for (const auto& name : { templateName, XUtility::XconvertFileNameToResourceName (templateName) })
        {
            int size = 0;
            const char* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
            if (data == nullptr)
                continue;
            String error;
            const auto root = XXMLReader::XparseText (String::fromUTF8 (data, size), error);
            if (auto* schematic = root != nullptr ? root->getChildByName ("SCHEMATIC") : nullptr)
                return { schematic->getIntAttribute ("CONTAINER_WIDTH"), schematic->getIntAttribute ("CONTAINER_HEIGHT") };
        }
        return {};
    }

    // Every device model of the designer's tables, in ID order.
    Array<int> xmodels()
    {
        Array<int> models = xmanager().XgetDefinitionIDList (KorvelDefintionLibraryTaldorDevice);
        models.addArray (xmanager().XgetDefinitionIDList (KorvelDefintionLibraryCabrelonDevice));
        models.sort();
        return models;
    }

    struct XBlock
    {
        String name;
        Rectangle<int> area;
        bool card = false;
    };

    class XDefaultSchematicTest : public XPageEditorFixture
    {
    protected:
        // A model made in the project with its default child, as the designer drops one (its
        // points from the definition first); null when the factory makes no device of it.
        std::unique_ptr<XBaseObject> xdrop (int model)
        {
            if (project == nullptr)
                project = &xmakeModel<XProjectContainer> (C_projectID);
            std::unique_ptr<XBaseObject> device (XBaseObject::XcreateObject ((KorvelObjectID) model, project, nullptr));
            if (auto* taldor = dynamic_cast<XTaldorBaseDevice*> (device.get()))
                taldor->XreConstructIOPointsFromDefinition();
            if (auto* container = dynamic_cast<XBaseContainer*> (device.get()); container != nullptr && container->XgetNumberOfChild() == 0)
                container->XcreateDefaultChild();
            return device;
        }

        // The device's schematic, when its first child is one.
        static XSchematicContainer* xschematicOf (XBaseObject& device)
        {
            auto* container = dynamic_cast<XBaseContainer*> (&device);
            return container != nullptr ? dynamic_cast<XSchematicContainer*> (container->XgetAllChildrenArray()[0]) : nullptr;
        }

        // The schematic editor the device opens for its schematic, its views built at the
        // schematic's size in the fixture's window.
        XSchematicEditor& xopen (XBaseObject& device, Component* host = nullptr)
        {
            KorvelEditingPanelType panelType {};
            Array<XBaseObject*> made;
            auto* container = dynamic_cast<XBaseContainer*> (&device);
            if (container == nullptr || ! container->XcreateObjectEditor (nullptr, panelType, made) || made.size() != 1)
            {
                for (auto* each : made)
                    delete each;
                throw std::runtime_error ("the device made no editor");
            }
            return xshowEditor<XSchematicEditor> (made.getFirst(), host);
        }

        // The blocks of the schematic where its editor shows them; a child the editor shows no
        // view of is a fault of its own.
        static std::vector<XBlock> xblocks (XSchematicContainer& schematic, XBaseEditor& editor, StringArray& faults)
        {
            std::vector<XBlock> blocks;
            for (auto* child : schematic.XgetAllChildrenArray())
            {
                auto* model = dynamic_cast<XSizableComponent*> (child);
                if (model == nullptr)
                    continue;
                auto* named = dynamic_cast<XNamedComponent*> (child);
                const String name = named != nullptr ? named->XgetComponentName() : String ("?");
                auto* view = dynamic_cast<Component*> (editor.XgetChildComponent (model->XgetComponentID()));
                if (view == nullptr)
                {
                    faults.add (name + " has no view");
                    continue;
                }
                blocks.push_back ({ name, view->getBounds(), dynamic_cast<XDSPPhysicalIOCardComponent*> (child) != nullptr });
            }
            return blocks;
        }

        // What is wrong with the layout: blocks over each other or outside the stated canvas.
        static StringArray xlayoutFaults (const std::vector<XBlock>& blocks, Rectangle<int> stated)
        {
            StringArray faults;
            for (size_t i = 0; i < blocks.size(); ++i)
            {
                if (! stated.contains (blocks[i].area))
                    faults.add (blocks[i].name + " " + blocks[i].area.toString() + " outside the stated size");
                for (size_t j = i + 1; j < blocks.size(); ++j)
                    if (blocks[i].area.intersects (blocks[j].area))
                        faults.add (blocks[i].name + " " + blocks[i].area.toString() + " over " + blocks[j].name + " "
                                    + blocks[j].area.toString());
            }
            return faults;
        }

        // One model of each template (the first in ID order whose default child is a schematic),
        // of the named templates only when some are named.
        std::map<String, int> xoneModelPerTemplate (const StringArray& only = {})
        {
            std::map<String, int> kinds;
            for (int id : xmodels())
            {
                const String name = xchildTemplate (id);
                if (kinds.count (name) != 0 || (! only.isEmpty() && ! only.contains (name)))
                    continue;
                auto device = xdrop (id);
                if (device != nullptr && xschematicOf (*device) != nullptr)
                    kinds[name] = id;
            }
            return kinds;
        }

        // An image into the test output folder.
        static void xsavePicture (const Image& image, const String& fileName)
        {
            FileOutputStream out (GuiTestSupport::outputFolder().getChildFile (fileName));
            ASSERT_TRUE (out.openedOk() && out.setPosition (0) && out.truncate().wasOk());
            EXPECT_TRUE (PNGImageFormat().writeImageToStream (image, out));
        }

        XProjectContainer* project = nullptr;
    };

    TEST_F (XDefaultSchematicTest, EveryModelsNewSchematicKeepsItsBlocksApartAndInsideItsStatedSize)
    {
        const auto models = xmodels();
        ASSERT_EQ (models.size(), 523 + 239);

        // Each fault once, with the models that show it.
        std::map<String, StringArray> faults;
        int schematics = 0, cards = 0;
        for (int id : models)
        {
            auto device = xdrop (id);
            auto* schematic = device != nullptr ? xschematicOf (*device) : nullptr;
            if (schematic == nullptr)
                continue;
            ++schematics;

            const String name = xchildTemplate (id);
            const auto stated = xstatedSize (name);
            const String where = name + " (" + String (stated.getWidth()) + " x " + String (stated.getHeight()) + "): ";
            auto& editor = xopen (*device);
            StringArray found;
            const auto blocks = xblocks (*schematic, editor, found);
            found.addArray (xlayoutFaults (blocks, stated));
            for (const auto& block : blocks)
                cards += block.card ? 1 : 0;
            for (const auto& fault : found)
                faults[where + fault].add (String (id));

            editors.pop_back();
        }

        EXPECT_GT (schematics, 250);
        EXPECT_GT (cards, 100);
        StringArray lines;
        for (const auto& [fault, byModels] : faults)
            lines.add (fault + " (" + String (byModels.size()) + " models: " + byModels.joinIntoString (" ").substring (0, 48) + ")");
        EXPECT_TRUE (lines.isEmpty()) << lines.size() << " faults:\n" << lines.joinIntoString ("\n");
    }

    // One model of each template, its new schematic opened in the editor in a window of the
    // display: every block is drawn whole, no pixel of its own (title, pins, body) covered by
    // another block. The editor's whole canvas and the part the window shows go to the test
    // output folder as <template>.png and <template>-screen.png.
    TEST_F (XDefaultSchematicTest, EachKindOfNewSchematicShowsEveryBlockWhole)
    {
        // A block's pixels are the same alone and on the canvas within the screen's tolerance (3),
        // but for the smoothed arcs of its 1 px border in the corner squares: the renderer smooths
        // an arc by a few levels differently at another place on the canvas (seen: 4 and 5 at the
        // top right arc of the same card kind at x 10 and at x 1790, each the other's colours).
        // A block over another differs by far more, in a corner too.
        constexpr int C_antiAliasing = 8;
        const auto toleranceAt = [] (int x, int y, int width, int height)
        {
            constexpr int corner = XGUISizableComponent::C_cornerSize;
            const bool inCorner = (x < corner || x >= width - corner) && (y < corner || y >= height - corner);
            return inCorner ? C_antiAliasing : 3;
        };
        const auto kinds = xoneModelPerTemplate();
        ASSERT_EQ (kinds.size(), 18u);

        auto& host = xwindow ({ 0, 0, 1280, 800 });
        for (const auto& [name, id] : kinds)
        {
            SCOPED_TRACE (name + " (model " + String (id) + ")");
            auto device = xdrop (id);
            auto* schematic = xschematicOf (*device);
            ASSERT_NE (schematic, nullptr);
            auto& editor = xopen (*device, &host);
            GuiTestSupport::pumpMessages (50);

            const auto canvas = GuiTestSupport::snapshot (editor);
            ASSERT_EQ (canvas.getWidth(), schematic->XgetContainerWidth());
            xsavePicture (canvas, name + ".png");
            EXPECT_TRUE (GuiTestSupport::screenshot (name + "-screen").existsAsFile());

            int blocks = 0;
            for (auto* child : schematic->XgetAllChildrenArray())
            {
                auto* model = dynamic_cast<XNamedComponent*> (child);
                auto* view = model != nullptr ? dynamic_cast<Component*> (editor.XgetChildComponent (model->XgetComponentID())) : nullptr;
                if (view == nullptr)
                    continue;
                ++blocks;
                // Where the view draws opaque pixels of its own, the canvas shows them.
                const auto own = view->createComponentSnapshot (view->getLocalBounds(), true, 1.0f);
                const auto at = editor.getLocalPoint (view, Point<int>());
                int drawn = 0, covered = 0;
                Point<int> firstCovered;
                String colours;
                for (int y = 0; y < own.getHeight(); ++y)
                    for (int x = 0; x < own.getWidth(); ++x)
                    {
                        const auto pixel = own.getPixelAt (x, y);
                        if (pixel.getAlpha() != 255)
                            continue;
                        ++drawn;
                        if (! XEditorTest::XEditorFixture::xsameColour (pixel.getARGB(), GuiTestSupport::pixelAt (canvas, at.x + x, at.y + y),
                                                                        toleranceAt (x, y, own.getWidth(), own.getHeight())))
                            if (covered++ == 0)
                            {
                                firstCovered = { x, y };
                                colours = String::toHexString ((int) pixel.getARGB()) + " drawn as "
                                        + String::toHexString ((int) GuiTestSupport::pixelAt (canvas, at.x + x, at.y + y));
                            }
                    }
                EXPECT_GT (drawn, view->getWidth() * view->getHeight() / 2) << model->XgetComponentName();
                EXPECT_EQ (covered, 0) << model->XgetComponentName() << " at " << view->getBounds().toString() << ": " << covered
                                       << " of its " << drawn << " pixels covered, the first at "
                                       << firstCovered.toString() << " (" << colours << ")";
            }
            EXPECT_EQ (blocks, schematic->XgetNumberOfChild());
            editors.pop_back();
        }
    }
}

namespace XDefaultSchematicLayoutTest
{
    // The cards a new processor places itself (the network logic and network voltage pairs, the
    // action-trigger card), in the editor in the program's look: each shows its title on one line
    // without an ellipsis (the title's width at its font fits the strip it is drawn in) and its slot
    // label in whole words (laid out as the look draws the label: no word broken across lines, no
    // ellipsis, inside the label). Each card goes to the test output folder as
    // new-card-<template>-<slot>-<in|out>.png.
    TEST_F (XDefaultSchematicTest, TheCardsOfANewProcessorShowTheirTitleAndLabelWhole)
    {
        const auto kinds = xoneModelPerTemplate ({ "Taldor_3U_Schematic_xml", "Morvik_Schematic_xml" });
        ASSERT_EQ (kinds.size(), 2u);

        auto& host = xwindow ({ 0, 0, 1280, 800 });
        for (const auto& [name, id] : kinds)
        {
            SCOPED_TRACE (name + " (model " + String (id) + ")");
            auto device = xdrop (id);
            auto* schematic = xschematicOf (*device);
            ASSERT_NE (schematic, nullptr);
            auto& editor = xopen (*device, &host);
            GuiTestSupport::pumpMessages (50);
            const auto canvas = GuiTestSupport::snapshot (editor);

            int cards = 0;
            for (auto* child : schematic->XgetAllChildrenArray())
            {
                auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child);
                auto* view = card != nullptr ? dynamic_cast<XGUIDSPPhysicalIOCardComponent*> (editor.XgetChildComponent (card->XgetComponentID()))
                                             : nullptr;
                if (view == nullptr)
                    continue;
                ++cards;
                const String title = card->XgetComponentName();
                SCOPED_TRACE (title + " at " + view->getBounds().toString());

                const auto at = editor.getLocalPoint (view, Point<int>());
                xsavePicture (canvas.getClippedImage (view->getBounds().withPosition (at).expanded (10)),
                              "new-card-" + name + "-" + String (card->XgetCardSlotNumber()) + (card->XisInputCard() ? "-in" : "-out") + ".png");

                // The title strip is 3 px in from each side.
                const float titleWidth = Font ((float) card->XgetComponentFontSize()).getStringWidthFloat (title);
                EXPECT_LE (titleWidth, (float) (view->getWidth() - 6)) << "the title is cut";

                // The label as the look lays it out.
                const auto& label = view->XgetSlotLabel();
                const auto area = view->getLookAndFeel().getLabelBorderSize (const_cast<Label&> (label)).subtractedFrom (label.getLocalBounds());
                const Font font = label.getFont();
                GlyphArrangement glyphs;
                glyphs.addFittedText (font, label.getText(), (float) area.getX(), (float) area.getY(), (float) area.getWidth(),
                                      (float) area.getHeight(), label.getJustificationType(),
                                      jmax (1, (int) ((float) area.getHeight() / font.getHeight())), label.getMinimumHorizontalScale());
                StringArray lines;
                float lastBaseline = -1.0f;
                for (int g = 0; g < glyphs.getNumGlyphs(); ++g)
                {
                    const auto& glyph = glyphs.getGlyph (g);
                    if (lines.isEmpty() || glyph.getBaselineY() != lastBaseline)
                        lines.add ({});
                    lastBaseline = glyph.getBaselineY();
                    lines.getReference (lines.size() - 1) += glyph.getCharacter();
                }
                for (auto& line : lines)
                    line = line.trim();
                EXPECT_EQ (lines.joinIntoString (" "), label.getText()) << "laid out as: " << lines.joinIntoString (" / ");
                EXPECT_TRUE (area.toFloat().expanded (0.5f).contains (glyphs.getBoundingBox (0, -1, true)))
                    << glyphs.getBoundingBox (0, -1, true).toString() << " outside " << area.toString();

                // The label is drawn: white text inside the card's colour across its area.
                int white = 0;
                const auto labelArea = view->getLocalArea (&label, label.getLocalBounds());
                for (int y = labelArea.getY(); y < labelArea.getBottom(); ++y)
                    for (int x = labelArea.getX(); x < labelArea.getRight(); ++x)
                        white += GuiTestSupport::pixelAt (canvas, at.x + x, at.y + y) == 0xFFFFFFFF ? 1 : 0;
                EXPECT_GT (white, 50);
            }
            EXPECT_GE (cards, 5);
            // The template left the room the cards take: the canvas is the size it states.
            EXPECT_EQ (Rectangle<int> (schematic->XgetContainerWidth(), schematic->XgetContainerHeight()), xstatedSize (name));
            editors.pop_back();
        }
    }
}

namespace XDefaultSchematicLayoutTest
{
    // The option cards a processor's slots take (every card kind of the IO board table but the
    // network slots' own), each put into slots of a new Taldor 3U processor as the processor puts
    // a slot's card. In the editor in the program's look, on the screen: a card whose column
    // leaves it room draws its title whole, without an ellipsis (the title's ink spans its width
    // at its font); one whose title needs more than that (an input card beside the template's
    // input points, which stand 150 px from the column) takes all the room there is. No card lies
    // over a block, and all lie inside the canvas. Each screen goes to the test output folder as
    // option-card-<slot>-<in|out>.png. Before, every option card was 100 px wide.
    TEST_F (XDefaultSchematicTest, TheOptionCardsOfANewProcessorShowTheirTitlesWhereTheirColumnLeavesRoom)
    {
        const auto kinds = xoneModelPerTemplate ({ "Taldor_3U_Schematic_xml" });
        ASSERT_EQ (kinds.size(), 1u);
        const auto& [templateName, model] = *kinds.begin();
        auto device = xdrop (model);
        auto* schematic = xschematicOf (*device);
        ASSERT_NE (schematic, nullptr);

        // One board of each card kind of the option slots, with its points.
        std::map<int, int> pointsOfKind;
        for (int id : xmanager().XgetDefinitionIDList (KorvelDefintionLibraryIOBoard))
        {
            const auto definition = xmanager().XgetDefinition ((unsigned int) id);
            auto* board = dynamic_cast<XIOBoardDefinition*> (definition.get());
            const int kind = board != nullptr ? board->XgetCardModuleID() : 0;
            std::unique_ptr<XBaseObject> probe (kind > 0 && kind != XIOBoardDefinition::C_noModule
                                                    ? XBaseObject::XcreateObject ((KorvelObjectID) kind, nullptr, nullptr) : nullptr);
            auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (probe.get());
            if (card != nullptr && kind != 65525 && kind != 65524 && kind != 65511 && kind != 65510 && kind != 65509 && kind != 65508)
                pointsOfKind.emplace (kind, (int) board->XgetNumberOfPoints());
        }
        ASSERT_GE (pointsOfKind.size(), 11u);

        // Each kind twice, in a slot of one digit and in one of two, as far as the 24 slots go.
        int slot = 1;
        for (int round = 0; round < 2; ++round)
            for (const auto& [kind, points] : pointsOfKind)
            {
                if (kind == 65506 || slot > 24)
                    continue;   // the serial output card comes with its input card
                SCOPED_TRACE ("card " + String (kind) + " in slot " + String (slot));
                ASSERT_TRUE (schematic->XreplaceCardModuleToSchematic ((KorvelObjectID) kind, slot++, points));
            }

        auto& host = xwindow ({ 0, 0, 1280, 800 });
        auto& editor = xopen (*device, &host);
        GuiTestSupport::pumpMessages (50);

        std::vector<XDSPPhysicalIOCardComponent*> cards;
        for (auto* child : schematic->XgetAllChildrenArray())
            if (auto* card = dynamic_cast<XDSPPhysicalIOCardComponent*> (child); card != nullptr && card->XgetCardSlotNumber() <= 24)
                cards.push_back (card);
        ASSERT_GE (cards.size(), pointsOfKind.size());

        // The room a card's column leaves it on the screen: up to the nearest other view to its
        // right beside it, less the 10 px gap between blocks (none: the canvas follows the cards).
        const auto roomOf = [&editor] (Component& view)
        {
            int room = std::numeric_limits<int>::max();
            for (auto* other : editor.getChildren())
                if (other != &view && dynamic_cast<XGUIComponent*> (other) != nullptr && other->getX() > view.getX()
                    && other->getY() < view.getBottom() && view.getY() < other->getBottom())
                    room = jmin (room, other->getX() - 10 - view.getX());
            return room;
        };

        // Each card on the screen in turn: the editor is moved so that the card lies in the window.
        StringArray whole, cut;
        for (auto* card : cards)
        {
            auto* view = dynamic_cast<Component*> (editor.XgetChildComponent (card->XgetComponentID()));
            ASSERT_NE (view, nullptr);
            const String title = card->XgetComponentName();
            SCOPED_TRACE (title + " at " + view->getBounds().toString());
            editor.setTopLeftPosition (20 - view->getX(), 20 - view->getY());
            const Image screen = GuiTestSupport::loadScreenshot (GuiTestSupport::screenshot ("option-card-" + String (card->XgetCardSlotNumber())
                                                                                                + (card->XisInputCard() ? "-in" : "-out")));
            ASSERT_TRUE (screen.isValid());

            // The title's ink in its strip (3 px in from each side, rows 2 to 17; its rounded ends
            // let the card's colour through in the outer rows): the pixels nearer the text colour
            // than the strip's own colour, which most of them show.
            const auto strip = Rectangle<int> (3, 2, view->getWidth() - 6, 15).reduced (0, 3);
            std::map<uint32, int> colours;
            for (int y = strip.getY(); y < strip.getBottom(); ++y)
                for (int x = strip.getX(); x < strip.getRight(); ++x)
                    ++colours[xpixelOf (screen, *view, { x, y })];
            const Colour fill (std::max_element (colours.begin(), colours.end(),
                                                 [] (const auto& a, const auto& b) { return a.second < b.second; })->first);
            String body, border, text;
            card->XgetComponentColourName (body, border, text);
            const Colour ink (XUtility::XgetColourARGB (text));
            const auto distance = [] (Colour a, Colour b)
            {
                return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
            };
            int left = -1, right = -1;
            for (int y = strip.getY(); y < strip.getBottom(); ++y)
                for (int x = strip.getX(); x < strip.getRight(); ++x)
                    if (const Colour pixel (xpixelOf (screen, *view, { x, y })); distance (pixel, ink) < distance (pixel, fill))
                    {
                        left = left < 0 ? x : jmin (left, x);
                        right = jmax (right, x);
                    }
            ASSERT_GE (left, 0) << "no title drawn";

            // Whole: the ink spans the title's advance width less its first and last glyphs'
            // bearings (a few px); an ellipsis would end it short of that at the strip's end.
            const float width = Font ((float) card->XgetComponentFontSize()).getStringWidthFloat (title);
            const int inkSpan = right - left + 1;
            const bool fits = width <= (float) strip.getWidth();
            (fits ? whole : cut).add (title);
            if ((float) (roomOf (*view) - 6) >= width)
            {
                EXPECT_TRUE (fits) << "the title is wider than its strip, though the column leaves room";
                EXPECT_LE ((float) inkSpan, width + 1.0f) << "the title's ink spans " << inkSpan << " px";
                EXPECT_GE ((float) inkSpan, width - 5.0f) << "the title's ink spans " << inkSpan << " px";
            }
            else
            {
                EXPECT_EQ (view->getWidth(), roomOf (*view)) << "a card too wide for its column takes all the room there is";
            }
        }
        RecordProperty ("whole titles", whole.joinIntoString (", ").toStdString());
        RecordProperty ("cut titles", cut.joinIntoString (", ").toStdString());
        editor.setTopLeftPosition (0, 0);

        // The canvas follows its blocks: the option cards widen it past the size the template states.
        StringArray faults;
        const auto blocks = xblocks (*schematic, editor, faults);
        faults.addArray (xlayoutFaults (blocks, { schematic->XgetContainerWidth(), schematic->XgetContainerHeight() }));
        EXPECT_TRUE (faults.isEmpty()) << faults.joinIntoString ("\n");
        editors.pop_back();
    }
}
