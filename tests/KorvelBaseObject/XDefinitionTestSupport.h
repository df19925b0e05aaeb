#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDefinitionLibraryManager.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XSystemSetting.h"
#include "KorvelUtility/XXMLUtility.h"
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

/*  Fixtures of the definition tests: elements and tables from inline text, an embedded-resource
    table of the test's own in place of BinaryData, a private data folder, the log level, and
    capturing what a definition writes. */
namespace XDefinitionTest
{
    inline std::unique_ptr<XmlElement> xparse (const String& text)
    {
        String error;
        auto element = XXMLReader::XparseText (text, error);
        EXPECT_NE (element, nullptr) << text << ": " << error;
        return element;
    }

    // A definition table: the common frame around the given LIBRARY content.
    inline String xtable (const String& definitions, const String& xmlType = "4")
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KORVEL>\n"
               "  <KORVEL_HEADER XML_TYPE=\"" + xmlType + "\" XML_MOD_TIME=\"10/29/2010 1:07:23 AM\"/>\n"
               "  <LIBRARY>\n" + definitions + "\n  </LIBRARY>\n</KORVEL>\n";
    }

    // The embedded resources that the libraries see while an instance lives: only the tables
    // added to it, each with the zero byte after its counted bytes as in BinaryData.
    class XResourceScope
    {
    public:
        XResourceScope()     { XObjectDefinitionLibrary::XsetResourceProvider (&xprovide); }
        ~XResourceScope()    { XObjectDefinitionLibrary::XsetResourceProvider (nullptr); xresources().clear(); }

        void Xadd (const String& name, const String& text)    { xresources()[name.toStdString()] = text.toStdString(); }
        void XaddBytes (const String& name, const std::string& bytes)    { xresources()[name.toStdString()] = bytes; }

    private:
        static std::map<std::string, std::string>& xresources()
        {
            static std::map<std::string, std::string> resources;
            return resources;
        }

        static const char* xprovide (const char* name, int& size)
        {
            const auto found = xresources().find (name);
            if (found == xresources().end())
            {
                size = 0;
                return nullptr;
            }
            size = (int) found->second.size();
            return found->second.c_str();
        }
    };

    // A fresh data folder for the settings while an instance lives.
    class XDataFolderScope
    {
    public:
        XDataFolderScope()
            : folder (File::getSpecialLocation (File::tempDirectory).getNonexistentChildFile ("definitions", ""))
        {
            folder.createDirectory();
            previous = XSystemSetting::XgetInstance()->systemDataFolder;
            XSystemSetting::XgetInstance()->systemDataFolder = folder.getFullPathName();
        }

        ~XDataFolderScope()
        {
            XSystemSetting::XgetInstance()->systemDataFolder = previous;
            folder.deleteRecursively();
        }

        File XgetFile (const String& relativePath) const    { return folder.getChildFile (relativePath); }

        File XwriteFile (const String& relativePath, const String& text) const
        {
            const File file = XgetFile (relativePath);
            file.getParentDirectory().createDirectory();
            file.replaceWithText (text);
            return file;
        }

        File folder;

    private:
        String previous;
    };

    // Shows warnings (level 2) while an instance lives.
    class XLogLevelScope
    {
    public:
        explicit XLogLevelScope (int level) : previous (XLogger::C_CurrentLogLevel.load())    { XLogger::C_CurrentLogLevel = level; }
        ~XLogLevelScope()    { XLogger::C_CurrentLogLevel = previous; }

    private:
        int previous;
    };

    // Empties the catalogue after a test.
    struct XManagerScope
    {
        ~XManagerScope()    { XDefinitionLibraryManager::XgetInstance()->XcleanupLibraries(); }
    };

    // What `write` puts into a file stream, or "<write failed>".
    template <class Write>
    String xcaptureWrite (Write&& write)
    {
        const File file = File::createTempFile ("definition");
        bool written = false;
        {
            FileOutputStream stream (file);
            written = stream.openedOk() && write (&stream);
        }
        String text = written ? file.loadFileAsString() : String ("<write failed>");
        file.deleteFile();
        return text;
    }

    // The number of log lines that end in the text.
    inline int xcountLines (const String& log, const String& ending)
    {
        int count = 0;
        for (const auto& line : StringArray::fromLines (log))
            if (line.endsWith (ending))
                ++count;
        return count;
    }

    // Two different texts with the same 64-bit hash (String::hashCode64), found by search. Two
    // characters x, y hash to 101 x + y, so pairs of letters from a wide enough set collide.
    inline std::pair<String, String> xcollidingNames()
    {
        Array<juce_wchar> letters;
        for (juce_wchar c = 'A'; c <= 'Z'; ++c)    letters.add (c);
        for (juce_wchar c = 'a'; c <= 'z'; ++c)    letters.add (c);
        for (juce_wchar c = 0xc0; c <= 0xff; ++c)  letters.add (c);

        std::map<int64, String> seen;
        for (auto first : letters)
            for (auto second : letters)
            {
                const String name = String::charToString (first) + String::charToString (second);
                const auto [entry, isNew] = seen.emplace (name.hashCode64(), name);
                if (! isNew)
                    return { entry->second, name };
            }

        ADD_FAILURE() << "no colliding pair found";
        return {};
    }

    // A library of one kind whose protected operations a test can reach.
    template <class Library>
    class XOpenLibrary : public Library
    {
    public:
        using Library::xaddDefinition;
        using Library::xremoveDefinition;
        using Library::xloadComponentDefinition;
    };
}
