#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XProjectContainer.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include "KorvelUtility/XSystemSetting.h"
#include "FuzzDefinitions.h"
#include "ProjectListsFuzzSupport.h"
#include <cstdint>
#include <memory>

// Arbitrary bytes as a project file, read by the project's loader in a data folder of its own.
// Whatever the bytes: the loader returns; a file it takes is saved, the saved file is read into a
// second project, which saves it again, and the two saved texts are the same.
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
    if (! project->XloadProjectXML (input.getFullPathName(), message))
        return 0;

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
