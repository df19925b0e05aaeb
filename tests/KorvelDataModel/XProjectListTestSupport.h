#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/XBaseObject.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelDataModel/XModelTestClasses.h"
#include "KorvelProxy/CabrelonPanelTestSupport.h"
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <string>

// What the tests of the project's lists (schedules, 3rd-party table, web server) share: a fixed
// time zone, a data folder of their own and editors made by stand-ins.
namespace XProjectListTest
{
    // The process's time zone set to `zone` for the life of the object, then restored.
    class ScopedTimeZone
    {
    public:
        explicit ScopedTimeZone (const char* zone)
        {
            if (const char* old = std::getenv ("TZ"))
            {
                hadZone = true;
                saved = old;
            }
            ::setenv ("TZ", zone, 1);
            ::tzset();
        }

        ~ScopedTimeZone()
        {
            if (hadZone)
                ::setenv ("TZ", saved.c_str(), 1);
            else
                ::unsetenv ("TZ");
            ::tzset();
        }

    private:
        bool hadZone = false;
        std::string saved;
    };

    // The settings' data folder pointed at a fresh folder for the life of the object.
    using ScopedDataFolder = korveltest::cabrelonpanel::ScopedDataFolder;

    // The editors the factory makes while a test runs: which object ID was asked for with which
    // creation data, and whether one is made at all.
    struct EditorRecord
    {
        std::vector<std::pair<KorvelObjectID, const void*>> made;
        bool makes = true;
    };

    inline EditorRecord& xeditors()
    {
        static EditorRecord record;
        return record;
    }

    inline XBaseObject* xmakeEditor (KorvelObjectID id, const void* data, KorvelObjectID&, bool&, bool&)
    {
        if (! xeditors().makes)
            return nullptr;
        xeditors().made.emplace_back (id, data);
        return new XModelTest::XTestLeaf();
    }

    // Installs the editor stand-ins for the given editor IDs while alive.
    class ScopedEditors
    {
    public:
        explicit ScopedEditors (std::vector<KorvelObjectID> ids)
        {
            xeditors() = {};
            XBaseObject::XsetTestObjectMaker (&xmakeEditor, std::move (ids));
        }
        ~ScopedEditors()    { XBaseObject::XsetTestObjectMaker (nullptr); }
    };

    // A list's one editor: made by `editorID` with the list itself as its data and the owner as
    // its parent, panel type `expectedType`; when the factory makes none, false and no editor.
    inline void xcheckSingleEditor (XBaseContainer& list, KorvelObjectID editorID, KorvelEditingPanelType expectedType)
    {
        const ScopedEditors editors ({ editorID });
        XModelTest::XTestLeaf owner;
        Array<XBaseObject*> made;
        auto type = expectedType == KorvelEditingPanelSingle ? KorvelEditingPanelSiteManager : KorvelEditingPanelSingle;

        ASSERT_TRUE (list.XcreateObjectEditor (&owner, type, made));
        EXPECT_EQ (type, expectedType);
        ASSERT_EQ (made.size(), 1);
        ASSERT_EQ (xeditors().made.size(), 1u);
        EXPECT_EQ (xeditors().made[0].first, editorID);
        EXPECT_EQ (xeditors().made[0].second, static_cast<const void*> (dynamic_cast<const XBaseObject*> (&list)));
        EXPECT_EQ (made[0]->XgetParent(), &owner);
        delete made[0];

        xeditors().makes = false;
        made.clear();
        EXPECT_FALSE (list.XcreateObjectEditor (&owner, type, made));
        EXPECT_TRUE (made.isEmpty());
    }
}
