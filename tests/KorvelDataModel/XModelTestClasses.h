#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelDataModel/KorvelBaseComponent/XDragableComponent.h"
#include "KorvelDataModel/KorvelBaseComponent/XNamedComponent.h"
#include "KorvelDataModel/KorvelContainer/XDocumentContainer.h"
#include "XModelTestView.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIComponent.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XXMLUtility.h"
#include "support/FileWriting.h"
#include <gtest/gtest.h>
#include <memory>

/*  Small concrete classes over the object model's bases, made through the factory by object IDs
    that the object-ID table does not use, so that containers can be loaded, saved, cloned and
    undone as the real pages and documents are. */
namespace XModelTest
{
    constexpr KorvelObjectID C_leafID = 6100001;        // named leaf, element COMPONENT, view C_viewID
    constexpr KorvelObjectID C_dragLeafID = 6100002;    // draggable leaf, element COMPONENT
    constexpr KorvelObjectID C_badViewLeafID = 6100003; // named leaf whose view ID makes no view
    constexpr KorvelObjectID C_pageID = 6100010;        // undoable container with a name registry, element PAGE
    constexpr KorvelObjectID C_plainPageID = 6100011;   // the same without registries
    constexpr KorvelObjectID C_documentID = 6100020;    // document container, element DOCUMENT
    constexpr KorvelObjectID C_viewID = 6100100;

    inline bool xwriteElement (FileOutputStream* stream, const char* tag, const std::function<bool()>& body)
    {
        return XXMLUtility::XappendText (stream, "\n<" + String (tag)) && body()
            && XXMLUtility::XappendText (stream, "\n</" + String (tag) + ">");
    }

    class XTestLeaf : public XNamedComponent
    {
    public:
        XTestLeaf()             { ++liveCount; }
        ~XTestLeaf() override   { --liveCount; }
        static inline int liveCount = 0;

        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "COMPONENT", [&] { return XNamedComponent::XupdateXML (s, a, b, c); });
        }
        void XdisconnectComponent() override    { ++disconnectCount; }
        int disconnectCount = 0;
    };

    class XTestDragLeaf : public XDragableComponent
    {
    public:
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "COMPONENT", [&] { return XDragableComponent::XupdateXML (s, a, b, c); });
        }
    };

    // A leaf whose writing runs out part way (memory, say): it hands the stream a few kilobytes
    // of its element, then throws.
    class XThrowingLeaf : public XTestDragLeaf
    {
    public:
        bool XupdateXML (FileOutputStream* s, bool, bool, bool) override
        {
            korveltest::writeThenThrow (*s, 3000);
            return true;
        }
    };

    inline const String C_pageTags[] = { "COMPONENT", "PAGE" };

    class XTestPage : public XUndoableContainer
    {
    public:
        XTestPage()
        {
            allowedChildTags = C_pageTags;
            allowedChildTagCount = 2;
        }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "PAGE", [&] { return XUndoableContainer::XupdateXML (s, a, b, c); });
        }
        void XsetPrintable (bool printable)    { childPrintable = printable; }
    };

    class XTestDocument : public XDocumentContainer
    {
    public:
        XTestDocument()
        {
            allowedChildTags = C_pageTags;
            allowedChildTagCount = 2;
        }
        bool XupdateXML (FileOutputStream* s, bool a, bool b, bool c) override
        {
            return xwriteElement (s, "DOCUMENT", [&] { return XDocumentContainer::XupdateXML (s, a, b, c); });
        }
        void XsetPrintable (bool printable)    { childPrintable = printable; }
    };

    using XTestView = XTestViewOf<>;

    inline XBaseObject* xmakeTestObject (KorvelObjectID id, const void* data, KorvelObjectID& gui, bool& names, bool& ids)
    {
        switch (id)
        {
            case C_leafID:         gui = C_viewID; return new XTestLeaf();
            case C_badViewLeafID:  gui = C_leafID; return new XTestLeaf();
            case C_dragLeafID:     return new XTestDragLeaf();
            case C_pageID:         names = true; return new XTestPage();
            case C_plainPageID:    return new XTestPage();
            case C_documentID:     names = true; ids = true; return new XTestDocument();
            case C_viewID:         return new XTestView (static_cast<XComponent*> (const_cast<void*> (data)));
            default:               return nullptr;
        }
    }

    // Installs the test classes into the factory for the lifetime of a test.
    class XModelFixture : public testing::Test
    {
    protected:
        void SetUp() override       { XBaseObject::XsetTestObjectMaker (&xmakeTestObject); }
        void TearDown() override    { XBaseObject::XsetTestObjectMaker (nullptr); }

        template <typename ObjectClass>
        static std::unique_ptr<ObjectClass> xmake (KorvelObjectID id, const XBaseObject* parent = nullptr)
        {
            return std::unique_ptr<ObjectClass> (dynamic_cast<ObjectClass*> (XBaseObject::XcreateObject (id, parent, nullptr)));
        }

        // Makes an object of the ID, adds it to the container and returns it.
        template <typename ObjectClass>
        static ObjectClass* xaddNew (XBaseContainer& container, KorvelObjectID id, const String& name = {})
        {
            auto* object = dynamic_cast<ObjectClass*> (XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&container), nullptr));
            if (auto* named = dynamic_cast<XNamedComponent*> (object); named != nullptr && name.isNotEmpty())
                named->XsetName (name);
            container.XaddChild (object);
            return object;
        }
    };

    // The text that an object writes as its element (no file header).
    inline String xwriteToText (XBaseObject& object)
    {
        const File file = File::createTempFile ("element");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXML (&stream, false, false, false);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // The attribute text of the object's start tag: everything its XupdateXMLAttribute writes.
    inline String xwriteAttributes (XBaseObject& object)
    {
        const File file = File::createTempFile ("attributes");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && object.XupdateXMLAttribute (&stream, false, false);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // A file stream that accepts `allowedWrites` writes and refuses every later one.
    class XFailingStream : public FileOutputStream
    {
    public:
        XFailingStream (const File& file, int allowedWrites) : FileOutputStream (file), remaining (allowedWrites) {}
        bool write (const void* data, size_t size) override
        {
            ++attempts;
            if (remaining <= 0)
                return false;
            --remaining;
            return FileOutputStream::write (data, size);
        }
        int remaining;
        int attempts = 0;
    };

    // Counts the change messages of a broadcaster; deliver them with dispatchPendingMessages.
    class XChangeCounter : public ChangeListener
    {
    public:
        void changeListenerCallback (ChangeBroadcaster*) override    { ++count; }
        int count = 0;
    };

    // Answers message boxes for the lifetime of a test and records what they said.
    class XScriptedResponder : public XMessageBoxResponder
    {
    public:
        explicit XScriptedResponder (bool answerToGive = true) : answer (answerToGive)   { XMessageBox::XsetResponder (this); }
        ~XScriptedResponder() override                                                   { XMessageBox::XsetResponder (nullptr); }

        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            kinds.add (kind);
            texts.add (text);
            return answer;
        }

        bool answer;
        Array<int> kinds;
        StringArray texts;
    };

    // Parses one element written by the model (a fragment without the file header).
    inline std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text.trim(), error);
        EXPECT_NE (element, nullptr) << error;
        return element;
    }
}
