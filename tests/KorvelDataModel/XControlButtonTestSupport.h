#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetButtonComponent.h"
#include "KorvelDataModel/KorvelControl/XControlPresetUpdateComponent.h"
#include "XDrawingElementTestSupport.h"
#include "XModelTestClasses.h"
#include <gtest/gtest.h>
#include <memory>

/*  The button controls as the factory makes them and as they read a page's COMPONENT element,
    with the program's own definition tables loaded and a fresh data folder. */
namespace XButtonTest
{
    // The object IDs of the button control's rows.
    constexpr KorvelObjectID C_buttonRows[] = { 112005, 112017, 112018, 112019, 112020, 115000, 116000 };
    constexpr KorvelObjectID C_toggleButtonID = 112005;
    constexpr KorvelObjectID C_presetButtonID = 112012;
    constexpr KorvelObjectID C_presetUpdateID = 112015;

    // A button of the test's own whose inner flags a test may read; made as the factory would.
    class XButtonProbe : public XControlButtonComponent
    {
    public:
        XButtonProbe()
        {
            XreMapObjectID (C_toggleButtonID);
            XobjectInitialize();
        }

        using XControlButtonComponent::writeUnchanged;
    };

    class XButtonFixture : public XDrawingTest::XDrawingFixture
    {
    protected:
        // An object of the row made by the factory under `parent`, then read from a COMPONENT
        // element with the attributes and children; the read is expected to succeed.
        template <typename ControlClass = XControlButtonComponent>
        static std::unique_ptr<ControlClass> xread (KorvelObjectID id, const String& attributes,
                                                    const String& children = {}, const XBaseObject* parent = nullptr)
        {
            auto* made = XBaseObject::XcreateObject (id, parent, nullptr);
            std::unique_ptr<ControlClass> control (dynamic_cast<ControlClass*> (made));
            EXPECT_NE (control, nullptr) << id;
            if (control == nullptr)
            {
                delete made;
                return nullptr;
            }
            xload (*control, id, attributes, children);
            return control;
        }

        static void xload (XBaseObject& control, KorvelObjectID id, const String& attributes, const String& children = {})
        {
            const auto parsed = XModelTest::xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" COMP_ID=\"12\" " + attributes + ">"
                                                    + children + "</COMPONENT>");
            ASSERT_NE (parsed, nullptr) << attributes;
            EXPECT_TRUE (control.XloadXML (parsed.get())) << attributes;
        }

        // The object written as its element, read back by a new object of the same row.
        template <typename ControlClass>
        static std::unique_ptr<ControlClass> xroundTrip (ControlClass& control)
        {
            const String text = XModelTest::xwriteToText (control);
            auto parsed = XModelTest::xparse (text);
            EXPECT_NE (parsed, nullptr) << text;
            if (parsed == nullptr)
                return nullptr;
            const KorvelObjectID id = XBaseObject::XgetXMLObjectType (parsed.get());
            std::unique_ptr<ControlClass> copy (dynamic_cast<ControlClass*> (XBaseObject::XcreateObject (id, nullptr, nullptr)));
            EXPECT_NE (copy, nullptr) << text;
            if (copy != nullptr)
                EXPECT_TRUE (copy->XloadXML (parsed.get())) << text;
            return copy;
        }

        XDrawingTest::XDataFolderScope data;
    };
}
