#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelCompilableComponent/XCompilableComponent.h"
#include "KorvelDataModel/KorvelContainer/XControlSchematicContainer.h"
#include "KorvelDataModel/KorvelDevice/KorvelDeviceTypes.h"
#include "KorvelUtility/XMessageBox.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A control-logic schematic file's bytes, opened as the designer opens the project controller's
// file: the header decides whether it is read at all (a refused file raises the user's warning,
// answered here), then its CTL_SCHEMATIC element is read with its children. A schematic that
// read validates without leaving the compile environment installed, and saves (through its
// temporary file beside the target) into a file whose hash is its MD5 and which reads again
// into a schematic that writes the same element.
namespace
{
    const File& xworkFolder()
    {
        static const File folder = []
        {
            const File made = File::createTempFile ("control_schematic_file");
            made.createDirectory();
            return made;
        }();
        return folder;
    }

    class XCountingResponder : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override
        {
            ++answered;
            return true;
        }
        int answered = 0;
    };

    std::unique_ptr<XControlSchematicContainer> xmakeSchematic()
    {
        std::unique_ptr<XControlSchematicContainer> schematic (dynamic_cast<XControlSchematicContainer*> (
            XBaseObject::XcreateObject (XControlSchematicContainer::C_controlSchematicContainerObjectID, nullptr, nullptr)));
        xcheck (schematic != nullptr);
        return schematic;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();
    static XCountingResponder responder;
    XMessageBox::XsetResponder (&responder);

    const File file = xworkFolder().getChildFile ("ProjectControlSchematic.xml");
    xcheck (file.replaceWithData (data, size));

    auto schematic = xmakeSchematic();
    const int warningsBefore = responder.answered;
    const bool loaded = schematic->XloadControlSchematicXML (file.getFullPathName());
    if (! loaded)
        return 0;
    xcheck (responder.answered == warningsBefore);

    KorvelResultStatus status = KorvelResultStatusOK;
    String message;
    if (! schematic->XvalidateSchematic (status, message))
        xcheck (status == KorvelResultStatusError && message.endsWith ("\n"));
    xcheck (XCompilableComponent::C_logicIOBufferSequencePtr == nullptr
            && XCompilableComponent::C_audioIOBufferSequencePtr == nullptr);

    const File saved = xworkFolder().getChildFile ("saved.xml");
    String hash;
    xcheck (schematic->XsaveControlSchematicXML (saved, hash, false));
    xcheck (hash == MD5 (saved).toHexString());
    xcheck (! xworkFolder().getChildFile ("temp_saved.xml").exists());

    auto again = xmakeSchematic();
    xcheck (again->XloadControlSchematicXML (saved.getFullPathName()));
    xcheck (again->XgetNumberOfChild() == schematic->XgetNumberOfChild());
    xcheck (again->XgetMaxIOBuffer() == schematic->XgetMaxIOBuffer());
    xcheck (xwriteObjectText (*again, "control-schematic-fuzz") == xwriteObjectText (*schematic, "control-schematic-fuzz"));
    return 0;
}
