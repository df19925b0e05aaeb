#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingEllipseComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingImageComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLabelComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingLineComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPageLogoutButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingPanelLogoutButtonComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingRectangleComponent.h"
#include "KorvelDataModel/KorvelDrawingComponent/XDrawingWebBrowserComponent.h"
#include "KorvelUtility/XSystemSetting.h"
#include "XCardTestSupport.h"
#include "XModelTestClasses.h"
#include <memory>

/*  The drawing elements as the factory makes them, with the program's own definition tables
    loaded (their definitions name them and let them write web pages). */
namespace XDrawingTest
{
    class XDrawingFixture : public XModelTest::XModelFixture
    {
    protected:
        static void SetUpTestSuite()       { definitions = std::make_unique<XCardTest::XEmbeddedDefinitions>(); }
        static void TearDownTestSuite()    { definitions.reset(); }

        void SetUp() override
        {
            XModelTest::XModelFixture::SetUp();
            ASSERT_TRUE (definitions->loaded);
        }

        // A new element of the object ID, made and initialised by the factory.
        template <typename ElementClass = XDrawingComponent>
        static std::unique_ptr<ElementClass> xelement (KorvelObjectID id)
        {
            auto* made = XBaseObject::XcreateObject (id, nullptr, nullptr);
            auto* element = dynamic_cast<ElementClass*> (made);
            EXPECT_NE (element, nullptr) << id;
            if (element == nullptr)
                delete made;
            return std::unique_ptr<ElementClass> (element);
        }

        // An element of the object ID read from the attribute text of a COMPONENT element.
        template <typename ElementClass = XDrawingComponent>
        static std::unique_ptr<ElementClass> xloadElement (KorvelObjectID id, const String& attributes)
        {
            auto element = xelement<ElementClass> (id);
            const auto parsed = XModelTest::xparse ("<COMPONENT DEF_ID=\"" + String (id) + "\" " + attributes + "/>");
            if (element != nullptr && parsed != nullptr)
                EXPECT_TRUE (element->XloadXML (parsed.get())) << attributes;
            return element;
        }

    private:
        static inline std::unique_ptr<XCardTest::XEmbeddedDefinitions> definitions;
    };

    // A fresh data folder for the settings while it lives.
    class XDataFolderScope
    {
    public:
        XDataFolderScope() : saved (XSystemSetting::XgetInstance()->systemDataFolder)
        {
            folder = File::createTempFile ("data");
            folder.createDirectory();
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        }

        ~XDataFolderScope()
        {
            XSystemSetting::XgetInstance()->systemDataFolder = saved;
            folder.deleteRecursively();
        }

        File folder;

    private:
        String saved;
    };

    // What an element's web piece wrote to the page and to the script, and what it returned.
    struct XWebPiece
    {
        bool written = false;
        String page;
        String script;
        int objectIndex = 0;
    };

    // Writes the element's web piece starting at `objectIndex`; either stream may be made to
    // refuse writes after the given number of them.
    inline XWebPiece xwriteWebPiece (XSizableComponent& element, int objectIndex = 0,
                                     int allowedPageWrites = 1000, int allowedScriptWrites = 1000)
    {
        const File pageFile = File::createTempFile ("page"), scriptFile = File::createTempFile ("script");
        XWebPiece piece;
        {
            XModelTest::XFailingStream page (pageFile, allowedPageWrites);
            XModelTest::XFailingStream script (scriptFile, allowedScriptWrites);
            XSizableComponent::XWebControlMap map;
            int pageIndex = 3;
            piece.written = element.XgenerateWebFiles (&page, &script, map, pageIndex, objectIndex);
            EXPECT_EQ (pageIndex, 3);
            EXPECT_EQ (map.size(), 0);
        }
        piece.page = pageFile.loadFileAsString();
        piece.script = scriptFile.loadFileAsString();
        piece.objectIndex = objectIndex;
        pageFile.deleteFile();
        scriptFile.deleteFile();
        return piece;
    }
}
