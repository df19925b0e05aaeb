/*
 * Builds generic messages with their fields and stands a builder widget for a message in the host
 * window. A test calls xmessage first, adds fields with xconstant or xanyData, then passes the
 * message to xwidget and reaches the field widgets through xfieldWidget. The fixture owns messages
 * and widgets, and what the widgets raise is counted in the base fixture's events.
 */
#pragma once

#include "XGUIBuilderTestSupport.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageField.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessageProcessing.h"
#include "KorvelID/XDSPGenericParameterID.h"
#include "KorvelID/XGenericMessageDescription.h"

/*  Messages of a protocol being edited, with their widgets as the protocol editor screen makes
    them. */
namespace buildertest
{
    class XMessageFixture : public XBuilderFixture
    {
    protected:
        // Calls that leave out the id share ID 1 and the name "M1"; pass one where messages must
        // differ, as 3 gives "M3".
        XGenericMessageDescription& xmessage (KorvelGenericMessageType direction, int id = 1)
        {
            auto* message = messages.add (new XGenericMessageDescription());
            message->XsetMessageType (direction);
            message->XsetMessageID (id);
            message->XsetMessageName ("M" + String (id));
            return *message;
        }

        // A field of constant bytes (blank-separated hex), fixed to their count.
        static XGenericFieldDescription* xconstant (XGenericMessageDescription& message, int number, const String& hex)
        {
            // The number has to lie in 0 to 255, since the cast below would turn 256 into 0. The
            // size is fixed last, once the bytes it counts are set.
            auto* field = message.xcreateField();
            field->XsetFieldID ((unsigned char) number);
            field->XsetFieldSourceAsHardcodeValue();
            field->XsetFieldDataType (KorvelGenericFieldBinary);
            field->XsetupDataValue (hex);
            field->XsetDataSizeToFieldWidth();
            return field;
        }

        // A field of the type that takes whatever arrives (an incoming message's "General Data").
        static XGenericFieldDescription* xanyData (XGenericMessageDescription& message, int number, KorvelGenericFieldDataType type)
        {
            auto* field = message.xcreateField();
            field->XsetFieldID ((unsigned char) number);
            field->XsetFieldSourceAsIncomingUnspecified();
            field->XsetFieldDataType (type);
            return field;
        }

        XGUIBuilderMessage& xwidget (XGenericMessageDescription& message, bool editable = true, int x = 10, int y = 10)
        {
            auto* widget = widgets.add (new XGUIBuilderMessage (&message, &testParameter, &lists.keyIDs, &lists.keys, &lists.deviceIDs,
                                                                &lists.devices, &lists.tableIDs, editable));
            // Joins after construction, so nothing the constructor raises is counted.
            widget->XaddComponentListener (&events);
            xshow (*widget, x, y);
            return *widget;
        }

        XGUIBuilderMessageField& xfieldWidget (XGUIBuilderMessage& widget, int index)
        {
            return *widget.XgetFieldWidgets()[index];
        }

        // The base takes the widgets out of the window first; only then are they deleted, while
        // the messages and lists they were given pointers to still exist.
        void TearDown() override
        {
            XBuilderFixture::TearDown();
            widgets.clear();
        }

        XDSPGenericParameterID testParameter;
        OwnedArray<XGenericMessageDescription> messages;
        OwnedArray<XGUIBuilderMessage> widgets;
    };
}
