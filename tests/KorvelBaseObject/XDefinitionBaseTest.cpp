/*
 * Tests how object definitions read their XML attributes, write them back and clone themselves,
 * layer by layer: the root fields, the maker, the palette fields and the control's own. Each test
 * loads a definition from a one-line element and then compares getters, written text or log lines.
 * A row without a usable ID is refused at the root, and the tests pin down what the object holds
 * afterwards. Reading, writing and cloning do not cover the same fields, so a field added to one
 * of them needs a decision for the other two.
 */
#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XDefinitionTestSupport.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XControlDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XEditorDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XIODefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XLinkDefinition.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XParameterDefinition.h"
#include "KorvelID/XLogCapture.h"

using namespace XDefinitionTest;

namespace
{
    // Log lines are counted by this text, so it has to follow the logged wording to the letter.
    const String C_noID ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!");

    // A file stream that accepts `allowedWrites` writes and refuses every later one.
    class XFailingStream : public FileOutputStream
    {
    public:
        XFailingStream (const File& file, int allowedWrites) : FileOutputStream (file), remaining (allowedWrites) {}
        bool write (const void* data, size_t size) override
        {
            // The count is tested before it drops: with 2 allowed writes the calls see 2, 1 and
            // then 0, which is refused. It goes on below zero, so later writes stay refused.
            if (remaining-- <= 0)
                return false;
            return FileOutputStream::write (data, size);
        }
        int remaining;
    };

    // What a writer put into the stream before it gave up, and its result.
    template <class Write>
    std::pair<bool, String> xwriteWithFailure (int allowedWrites, Write&& write)
    {
        const File file = File::createTempFile ("failing");
        bool result = true;
        {
            // The stream has to be closed before the file is read, or buffered text could be
            // absent from the result.
            XFailingStream stream (file, allowedWrites);
            result = write (&stream);
        }
        const String text = file.loadFileAsString();
        file.deleteFile();
        return { result, text };
    }
}

//==============================================================================
TEST (XDefinitionRoot, ZeroIDIsRefusedWithALogLineButAParameterReadsItSilently)
{
    // An ID of 0 counts as no ID. Both types get the same element, so the difference in outcome
    // comes from the type alone.
    const auto element = xparse ("<DEFINITION ID=\"0\" NAME=\"GAIN\" DESC=\"Gain\" CAT1=\"A\" CAT2=\"B\"/>");

    {
        XObjectDefinition module;
        XLogCapture log;
        EXPECT_EQ (module.XloadXML (element.get()), 0u);
        EXPECT_EQ (log.XcountErrorLines (C_noID), 1);
        // The refusal comes before the other attributes are read, so the name stays empty.
        EXPECT_EQ (module.XgetDefinitionName(), String());
    }
    {
        XParameterDefinition parameter;
        XLogCapture log;
        // The parameter also returns 0 but has read the remaining fields, so for this type a
        // result of 0 does not mean that the object is empty.
        EXPECT_EQ (parameter.XloadXML (element.get()), 0u);
        EXPECT_EQ (log.XcountErrorLines (C_noID), 0);
        EXPECT_EQ (parameter.XgetDefinitionName(), String ("GAIN"));
        EXPECT_EQ (parameter.XgetDefinitionDescription(), String ("Gain"));
        EXPECT_EQ (parameter.XgetDefinitionCategory2(), String ("B"));
    }

    XObjectDefinition definition;
    XLogCapture log;
    // A null element has a log line of its own, apart from the one for an absent ID.
    EXPECT_EQ (definition.XloadXML (nullptr), 0u);
    EXPECT_EQ (log.XcountErrorLines ("XObjectDeifnition->XloadXML: XML element is null. Definition Skipped!"), 1);
}

TEST (XDefinitionRoot, ARefusedReadKeepsTheEarlierFieldsButNotTheID)
{
    XObjectDefinition definition;
    ASSERT_EQ (definition.XloadXML (xparse ("<DEFINITION ID=\"7\" NAME=\"KEEP\" CAT2=\"Two\"/>").get()), 7u);

    XLogCapture log;
    // The refused read resets the ID to 0 but leaves the name and category of row 7 in place. Code
    // that reuses an object must go by the returned ID and not by whether the fields are filled.
    EXPECT_EQ (definition.XloadXML (xparse ("<DEFINITION NAME=\"OTHER\"/>").get()), 0u);
    EXPECT_EQ (definition.XgetDefinitionID(), 0u);
    EXPECT_EQ (definition.XgetDefinitionName(), String ("KEEP"));
    EXPECT_EQ (definition.XgetDefinitionCategory2(), String ("Two"));

    // A second good read without CAT2 clears it.
    EXPECT_EQ (definition.XloadXML (xparse ("<DEFINITION ID=\"8\" NAME=\"KEEP\"/>").get()), 8u);
    EXPECT_EQ (definition.XgetDefinitionCategory2(), String());
}

TEST (XDefinitionRoot, OnlyUpperCaseTrueHides)
{
    struct Case { const char* hidden; bool expected; };
    // The comparison is exact, so other spellings of true, and 1, leave the object visible.
    for (const auto& c : { Case { "TRUE", true }, Case { "true", false }, Case { "True", false }, Case { "1", false } })
    {
        XObjectDefinition definition;
        definition.XloadXML (xparse ("<DEFINITION ID=\"1\" HIDDEN=\"" + String (c.hidden) + "\"/>").get());
        EXPECT_EQ (definition.XisHidden(), c.expected) << c.hidden;
    }
}

TEST (XDefinitionRoot, WritesFiveEscapedAttributesAndStopsAtTheFirstRefusedWrite)
{
    XObjectDefinition definition;
    definition.XloadXML (xparse ("<DEFINITION ID=\"240001\" NAME=\"A&amp;B\" DESC=\"say &quot;hi&quot;\" CAT1=\"&lt;x&gt;\" HIDDEN=\"TRUE\"/>").get());

    // Special characters are escaped again on the way out, and an attribute that was not in the
    // source, here CAT2, is written empty. HIDDEN is read but not written, so the flag does not
    // survive a round trip.
    EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return definition.XupdateXML (s); }),
               String (" ID=\"240001\" NAME=\"A&amp;B\" DESC=\"say &quot;hi&quot;\" CAT1=\"&lt;x&gt;\" CAT2=\"\""));

    // ID and NAME each take one write, so two allowed writes let exactly these through. The false
    // result must reach the caller, as the text already in the file is cut short.
    const auto [result, text] = xwriteWithFailure (2, [&] (FileOutputStream* s) { return definition.XupdateXML (s); });
    EXPECT_FALSE (result);
    EXPECT_EQ (text, String (" ID=\"240001\" NAME=\"A&amp;B\""));
}

TEST (XDefinitionRoot, CloneCopiesTheRootFieldsButNotTheDeletedMark)
{
    XObjectDefinition source;
    source.XloadXML (xparse ("<DEFINITION ID=\"3\" NAME=\"N\" DESC=\"D\" CAT1=\"C1\" CAT2=\"C2\" HIDDEN=\"TRUE\"/>").get());

    XObjectDefinition target;
    // Only the target is marked, so the mark found after the clone shows that cloning neither
    // copies nor clears it.
    target.XsetMarkedDeleted (true);
    source.XcloneObject (&target);
    // A null target must be tolerated.
    source.XcloneObject (nullptr);

    EXPECT_EQ (target.XgetDefinitionID(), 3u);
    EXPECT_EQ (target.XgetDefinitionName(), String ("N"));
    EXPECT_EQ (target.XgetDefinitionDescription(), String ("D"));
    EXPECT_EQ (target.XgetDefinitionCategory1(), String ("C1"));
    EXPECT_EQ (target.XgetDefinitionCategory2(), String ("C2"));
    EXPECT_TRUE (target.XisHidden());
    EXPECT_TRUE (target.XisMarkedDeleted());

    // Preparing for a Lua driver replaces both categories and clears the hidden flag that the
    // clone brought along.
    target.XinitDefinitionForLuaDriver();
    EXPECT_EQ (target.XgetDefinitionCategory1(), String ("Custom Defined"));
    EXPECT_EQ (target.XgetDefinitionCategory2(), String ("Others"));
    EXPECT_FALSE (target.XisHidden());
}

//==============================================================================
TEST (XDefinitionManufacturer, ReadsWritesAndClonesTheMakerButNotThePaletteFields)
{
    XDragableDefinition source;
    ASSERT_EQ (source.XloadXML (xparse ("<DEFINITION ID=\"70012\" NAME=\"SYSTEM_PROJECT_DATA\" MANUFACTURER=\"Smith &amp; Co\""
                                        " OEM=\"Korvel Hanvel\" IMAGE=\"x.png\" DRAG_CUR=\"cursor_korvel.cur\" DRAG_TYPE=\"None\""
                                        " DISPLAY_ORDER=\" 303abc\" LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"1\"/>").get()), 70012u);
    EXPECT_EQ (source.XgetManufacturer(), String ("Smith & Co"));
    EXPECT_EQ (source.XgetRegionName(), String());
    // The number is read from the text " 303abc" by skipping the leading space and stopping at the
    // first letter, which gives 303.
    EXPECT_EQ (source.XgetDefinitionDisplayOrder(), 303u);
    EXPECT_TRUE (source.XisLimitedInstanceObject());
    EXPECT_EQ (source.XgetTotalLimitCount(), 1u);

    const String written = xcaptureWrite ([&] (FileOutputStream* s) { return source.XupdateXML (s); });
    // The maker's three attributes follow the five root ones, and REGION is written empty because
    // the source had none. The image, drag, order and limit attributes are left out although they
    // were read.
    EXPECT_EQ (written, String (" ID=\"70012\" NAME=\"SYSTEM_PROJECT_DATA\" DESC=\"\" CAT1=\"\" CAT2=\"\""
                                " MANUFACTURER=\"Smith &amp; Co\" OEM=\"Korvel Hanvel\" REGION=\"\""));

    // What was written reads back to the same maker.
    XManufacturerDefinition reread;
    // The written text begins with a space, so it can follow the element name directly.
    reread.XloadXML (xparse ("<DEFINITION" + written + "/>").get());
    EXPECT_EQ (reread.XgetManufacturer(), String ("Smith & Co"));

    XDragableDefinition draggable;
    // Both objects are of the same draggable type, yet only the maker and root fields cross over;
    // image, limit and display order keep the defaults of a new object.
    source.XcloneObject (&draggable);
    EXPECT_EQ (draggable.XgetManufacturer(), String ("Smith & Co"));
    EXPECT_EQ (draggable.XgetDefinitionImageFile(), String());
    EXPECT_FALSE (draggable.XisLimitedInstanceObject());
    EXPECT_EQ (draggable.XgetDefinitionDisplayOrder(), 0u);

    XObjectDefinition root;
    // A target of the plain root type takes the fields it has room for.
    source.XcloneObject (&root);
    EXPECT_EQ (root.XgetDefinitionName(), String ("SYSTEM_PROJECT_DATA"));

    draggable.XinitDefinitionForLuaDriver();
    EXPECT_EQ (draggable.XgetManufacturer(), String ("User Defined"));
}

TEST (XDefinitionManufacturer, LowerCaseFlagsAndARefusedRootLeaveTheLayersUnread)
{
    XDragableDefinition definition;
    definition.XloadXML (xparse ("<DEFINITION ID=\"1\" LIMITED_OBJ=\"true\"/>").get());
    // The flag needs upper-case TRUE, as HIDDEN does.
    EXPECT_FALSE (definition.XisLimitedInstanceObject());
    EXPECT_EQ (definition.XgetManufacturer(), String());
    EXPECT_EQ (definition.XgetOEMName(), String());

    XLogCapture log;
    XControlDefinition control;
    // The row has no ID, so the root refuses it and the layers above stop as well: maker, template
    // and flag all stay at their defaults although the row gives each a value.
    EXPECT_EQ (control.XloadXML (xparse ("<DEFINITION NAME=\"Dial\" MANUFACTURER=\"M\" TEMPLATE=\"ControlDialTemplate\" TALDOR_ONLY=\"TRUE\"/>").get()), 0u);
    EXPECT_EQ (control.XgetManufacturer(), String());
    EXPECT_EQ (control.XgetControlTemplate(), String());
    EXPECT_FALSE (control.XisTaldorOnly());
}

TEST (XDefinitionControl, ReadsTemplateAndTaldorOnlyOnTopOfThePaletteFields)
{
    struct Case { const char* attributes; const char* templateName; bool taldorOnly; };
    // The last row leaves TALDOR_ONLY out and has an empty template, which must read as false and
    // as an empty name and not make the load fail.
    const Case cases[] = {
        { "ID=\"112010\" NAME=\"Graph\" TEMPLATE=\"ControlGraphTemplate\" TALDOR_ONLY=\"TRUE\"", "ControlGraphTemplate", true },
        { "ID=\"112000\" NAME=\"Dial\" TEMPLATE=\"ControlDialTemplate\" TALDOR_ONLY=\"FALSE\"", "ControlDialTemplate", false },
        { "ID=\"120000\" NAME=\"GENERIC_CONTROL\" TEMPLATE=\"\"", "", false },
    };

    for (const auto& c : cases)
    {
        XControlDefinition control;
        EXPECT_GT (control.XloadXML (xparse ("<DEFINITION " + String (c.attributes) + " IMAGE=\"control_dial.png\"/>").get()), 0u);
        EXPECT_EQ (control.XgetControlTemplate(), String (c.templateName));
        EXPECT_EQ (control.XisTaldorOnly(), c.taldorOnly);
        EXPECT_EQ (control.XgetDefinitionImageFile(), String ("control_dial.png"));
    }
}

TEST (XDefinitionPlainKinds, EditorIOAndLinkReadOnlyTheRootAttributes)
{
    const auto element = xparse ("<DEFINITION ID=\"5\" NAME=\"N\" DESC=\"D\" MANUFACTURER=\"M\" EXTRA=\"x\"/>");
    // Held as root pointers, the three kinds go through the same calls, and each runs its own
    // overrides if it has them.
    std::unique_ptr<XObjectDefinition> kinds[] = { std::make_unique<XEditorDefinition>(), std::make_unique<XIODefinition>(),
                                                   std::make_unique<XLinkDefinition>() };
    for (auto& kind : kinds)
    {
        EXPECT_EQ (kind->XloadXML (element.get()), 5u);
        // MANUFACTURER and EXTRA were in the element but are absent here, so these kinds add
        // nothing to the root's five attributes.
        EXPECT_EQ (xcaptureWrite ([&] (FileOutputStream* s) { return kind->XupdateXML (s); }),
                   String (" ID=\"5\" NAME=\"N\" DESC=\"D\" CAT1=\"\" CAT2=\"\""));
    }
}
