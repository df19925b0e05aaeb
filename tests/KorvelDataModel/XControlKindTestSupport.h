#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelID/XPropertyDataList.h"
#include "XDrawingElementTestSupport.h"
#include "XModelTestClasses.h"
#include "support/ScriptLiteral.h"
#include <gtest/gtest.h>
#include <memory>

/*  The panel control kinds as the factory makes them, with the program's own definition tables
    loaded (a control's definition lets it write its web entry): read from COMPONENT elements,
    written back, and their web entries checked. */
namespace XControlKindTest
{
    // The element text the object writes; `panelForm` is the flag with which the files of
    // Cabrelon panels are written.
    inline String xwriteControlElement (XBaseObject& object, bool panelForm = false)
    {
        const File file = File::createTempFile ("control");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXML (&stream, false, false, panelForm);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // The attributes a kind writes after those of the control base.
    inline String xownAttributes (XControlBaseComponent& control, bool panelForm = false)
    {
        const auto write = [&control, panelForm] (bool whole)
        {
            const File file = File::createTempFile ("attributes");
            {
                FileOutputStream stream (file);
                EXPECT_TRUE (whole ? control.XupdateXMLAttribute (&stream, false, panelForm)
                                   : control.XControlBaseComponent::XupdateXMLAttribute (&stream, false, panelForm));
            }
            const String text = file.loadFileAsString();
            file.deleteFile();
            return text;
        };

        const String base = write (false), whole = write (true);
        EXPECT_TRUE (whole.startsWith (base)) << whole;
        return whole.substring (base.length());
    }

    // Every object-list entry of a script is a JavaScript object literal; the number of entries.
    inline int xcheckScriptEntries (const String& script)
    {
        const StringArray entries = XScriptLiteral::XobjectListEntries (script);
        for (const auto& entry : entries)
        {
            String error;
            EXPECT_TRUE (XScriptLiteral::XisObjectLiteral (entry, error)) << error;
        }
        return entries.size();
    }

    // Where the tests place a control: component 12 at (0, 0), 80 wide and 40 high.
    const String C_placedControl ("COMP_ID=\"12\" WIDTH=\"80\" HEIGHT=\"40\" ");

    // The control-base lines of the web entry of a control placed so, in the default colours and
    // without parameters.
    inline String xbaseWebLines()
    {
        return "x:0, y:30, width:80, height:40,\n"
               "fontSize:15, objColor:\"black\", borderColor:\"darkslategrey\", textColor:\"white\",\n"
               "numParam:0,\nnonControl:false,\n"
               "uimax:2147483647, uimin:-2147483647, uistep:2147483647, unit:\"\", showunit:true, precision:0";
    }

    // A kind whose UI raw value a test sets, made as the factory makes the row's object.
    template <typename Kind>
    class XValueProbe : public Kind
    {
    public:
        explicit XValueProbe (KorvelObjectID id)
        {
            this->XreMapObjectID (id);
            this->XobjectInitialize();
        }

        void xsetUIRawValue (int value) noexcept    { this->uiRawValue = value; }
    };

    class XControlKindFixture : public XDrawingTest::XDrawingFixture
    {
    protected:
        // A control of the row's object ID read from a COMPONENT element; the read is expected to succeed.
        template <typename Kind>
        static std::unique_ptr<Kind> xloadControl (KorvelObjectID id, const String& attributes, const String& children = {})
        {
            auto control = xelement<Kind> (id);
            const auto parsed = XModelTest::xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" " + attributes + ">" + children
                                                    + "</COMPONENT>");
            if (control != nullptr && parsed != nullptr)
                EXPECT_TRUE (control->XloadXML (parsed.get())) << attributes;
            return control;
        }

        // A control of the row's object ID placed as the tests place it, read from its element.
        template <typename Kind>
        static std::unique_ptr<Kind> xplacedControl (KorvelObjectID id, const String& attributes, const String& children = {})
        {
            return xloadControl<Kind> (id, C_placedControl + attributes, children);
        }

        // The control written as its element and read into a new object of its object ID.
        template <typename Kind>
        static std::unique_ptr<Kind> xreadBack (Kind& control, bool panelForm = false)
        {
            const String text = xwriteControlElement (control, panelForm);
            const auto parsed = XModelTest::xparse (text);
            auto copy = xelement<Kind> (control.XgetObjectID());
            if (copy != nullptr && parsed != nullptr)
                EXPECT_TRUE (copy->XloadXML (parsed.get())) << text;
            return copy;
        }

        // The rows the control adds to a property list.
        static std::unique_ptr<XPropertyDataList> xpropertyRows (XBaseObject& control, bool editing, bool arranging)
        {
            auto list = std::make_unique<XPropertyDataList>();
            EXPECT_TRUE (control.XloadPropertyAttributes (*list, editing, arranging));
            return list;
        }
    };
}
