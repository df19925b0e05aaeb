#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XLogger.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "ProjectListsFuzzSupport.h"
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <memory>
#include <unistd.h>

// Arbitrary bytes as a project file, read by the project's loader in a data folder of its own.
// Whatever the bytes: the loader returns; in a file it takes, each child element of the project
// was read or is named by a line of the log that skips it; the file is saved, the saved file is
// read into a second project, which saves it again, and the two saved texts are the same.
using namespace projectlistsfuzz;

namespace
{
    // Every question a load or save asks is answered with its first button: a save that only
    // warns goes on.
    class XProjectFileFuzzAnswers : public XMessageBoxResponder
    {
    public:
        XProjectFileFuzzAnswers()     { XMessageBox::XsetResponder (this); }
        ~XProjectFileFuzzAnswers() override    { XMessageBox::XsetResponder (nullptr); }
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    std::unique_ptr<XProjectContainer> xnewProject()
    {
        return xmakeList<XProjectContainer> (XProjectContainer::C_objectID);
    }

    // What the log writes (to standard error) while it lives, from warnings up, kept in a file.
    class XLogToFile
    {
    public:
        explicit XLogToFile (const File& target) : file (target)
        {
            std::fflush (stderr);
            saved = ::dup (2);
            const int descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            xcheck (saved >= 0 && descriptor >= 0 && ::dup2 (descriptor, 2) == 2);
            ::close (descriptor);
            XLogger::C_CurrentLogLevel = (int) XLogLevelWarning;
        }

        ~XLogToFile()    { end(); }

        // The lines written; the log goes back to standard error at its old level.
        StringArray end()
        {
            if (saved >= 0)
            {
                std::fflush (stderr);
                ::dup2 (saved, 2);
                ::close (saved);
                saved = -1;
                XLogger::C_CurrentLogLevel = level;
            }
            return StringArray::fromLines (file.loadFileAsString());
        }

    private:
        const File file;
        const int level = XLogger::C_CurrentLogLevel.load();
        int saved = -1;
    };

    bool xisOneOf (const String& tag, const String* tags, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            if (tags[i] == tag)
                return true;
        return false;
    }

    // Every child element of the project's element was read or named by a skip line of the log
    // ("Skipping element <tag> in PROJECT"): the project's own parts are read; so is each device
    // or component, unless skipped, which the project's child count shows.
    void xcheckEveryChildReadOrSkipped (const XmlElement& projectElement, const XProjectContainer& project, const StringArray& log)
    {
        std::map<String, int> skipped;
        for (const auto& line : log)
            if (line.contains (" in PROJECT, "))
                ++skipped[line.fromFirstOccurrenceOf ("Skipping element ", false, false).upToFirstOccurrenceOf (" in PROJECT, ", false, false)];

        std::map<String, int> present;
        int children = 0;
        for (auto* child : projectElement.getChildIterator())
        {
            const String& tag = child->getTagName();
            ++present[tag];
            if (xisOneOf (tag, XProjectContainer::C_allowedXMLNode, std::size (XProjectContainer::C_allowedXMLNode)))
                ++children;
        }

        int skippedChildren = 0;
        for (const auto& [tag, count] : present)
        {
            const int skips = skipped.count (tag) != 0 ? skipped[tag] : 0;
            if (xisOneOf (tag, XProjectContainer::C_allowedXMLNode, std::size (XProjectContainer::C_allowedXMLNode)))
                skippedChildren += skips;
            else if (tag == "PROJECT_PRESET_LIST")
                xcheck (skips == count - 1);
            else if (tag == "PROJECT_PRESET")
                xcheck (skips == (present.count ("PROJECT_PRESET_LIST") != 0 ? count : 0));
            else if (tag == "SCHEDULER" || tag == "CTL_SCHEMATIC" || tag == "EDIT_ATTR")
                xcheck (skips == 0);
            else
                xcheck (skips == count);
        }
        xcheck (project.XgetNumberOfChild() + skippedChildren == children);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    const XProjectFileFuzzAnswers answers;

    const ScopedFolder scratch ("project-file-fuzz");
    XSystemSetting::XgetInstance()->systemDataFolder = scratch.folder.getFullPathName();
    const File input = scratch.folder.getChildFile ("Input.xml");
    xcheck (input.replaceWithData (data, jmin (size, (size_t) 1 << 20)));

    auto project = xnewProject();
    String message;
    XLogToFile log (scratch.folder.getChildFile ("Log.txt"));
    const bool loaded = project->XloadProjectXML (input.getFullPathName(), message);
    const StringArray lines = log.end();
    if (! loaded)
        return 0;

    String error;
    const auto root = XXMLReader::XparseFile (input, error);
    xcheck (root != nullptr);
    auto* projectElement = root->getChildByName ("PROJECT");
    xcheck (projectElement != nullptr);
    xcheckEveryChildReadOrSkipped (*projectElement, *project, lines);

    // A project the loader took may still fail the save's checks; then nothing is compared.
    const File first = scratch.folder.getChildFile ("First.xml");
    if (! project->XsaveProjectXML (first))
        return 0;
    const String firstText = first.loadFileAsString();

    // What the project wrote is a project file that reads back and writes the same text.
    auto second = xnewProject();
    xcheck (second->XloadProjectXML (first.getFullPathName(), message));
    const File again = scratch.folder.getChildFile ("Second.xml");
    xcheck (second->XsaveProjectXML (again));
    xcheck (again.loadFileAsString() == firstText);
    return 0;
}
