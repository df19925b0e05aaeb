#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelContainer/XBaseContainer.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <cstdio>
#include <memory>

// The controls of a page of "ControlPanelConfig.xml" on arbitrary bytes. The bytes are a page
// element (a Palvet, Vawen, mini or CAN page) or a single COMPONENT, which is read as the one
// control of a Palvet page. Each control the factory made for the page, of whichever kind its
// DEF_ID names, has read its attributes, address and graph children, option texts and picture
// blocks. Every one must then answer its values and texts, keep its lists within their bound,
// write an element that reads again into a control of the same kind that writes the same
// element, and clone into a control of the same kind that writes the same element too.
namespace
{
    std::unique_ptr<XmlElement> xasPage (std::unique_ptr<XmlElement> element)
    {
        if (element == nullptr || ! element->hasTagName ("COMPONENT"))
            return element;

        auto page = std::make_unique<XmlElement> ("TALDOR_PANEL");
        page->setAttribute ("DEF_ID", 130020);
        page->setAttribute ("COMP_ID", 1);
        page->setAttribute ("NAME", "P");
        page->setAttribute ("CONTAINER_WIDTH", 800);
        page->setAttribute ("CONTAINER_HEIGHT", 480);
        page->addChildElement (element.release());
        return page;
    }

    // A failed property names itself and the control's kind before the abort, with the elements
    // that differ, so a kept input tells what broke.
    void xcheckControlProperty (bool holds, const char* what, KorvelObjectID kind, const String& expected = {}, const String& found = {})
    {
        if (! holds)
            std::fprintf (stderr, "control kind %d: %s\n--- expected:\n%s\n--- found:\n%s\n", (int) kind, what,
                          expected.toRawUTF8(), found.toRawUTF8());
        xcheck (holds);
    }

    std::unique_ptr<XControlBaseComponent> xmakeControl (KorvelObjectID kind)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (kind, nullptr, nullptr));
        auto* control = dynamic_cast<XControlBaseComponent*> (made.get());
        xcheck (control != nullptr);
        made.release();
        return std::unique_ptr<XControlBaseComponent> (control);
    }

    void xcheckControl (XControlBaseComponent& control)
    {
        xcheck (control.XgetNumberOfDSPParameters() <= XControlBaseComponent::C_maxNumberOfDSPParameters);

        // Values and texts of whatever was read must neither divide by zero nor overflow.
        control.XconvertDisplayDoubleToDSPRawValue (1.5);
        control.XconvertDisplayDoubleToDisplayRawValue (-2.5);
        control.XconvertDisplayRawValueToDisplayDouble (3);
        control.XgetDSPDisplayStringFromDSPValue (7);
        control.XgetDSPDisplayStirngFromDisplayRawValue (-7);
        control.XgetDSPDisplayStirngFromDisplayRawValue (std::numeric_limits<int>::max());
        control.XgetParameterStringList();
        control.XgetDisplayString();

        const KorvelObjectID kind = control.XgetObjectID();
        const String written = xwriteObjectText (control, "control-kinds-fuzz");
        String error;
        const auto again = XXMLReader::XparseText (written, error);
        xcheck (again != nullptr);

        // What a control wrote reads again into a control of its kind that writes the same.
        auto copy = xmakeControl (kind);
        if (again != nullptr && copy->XloadXML (again.get()))
        {
            const String rewritten = xwriteObjectText (*copy, "control-kinds-fuzz");
            xcheckControlProperty (rewritten == written, "read again, writes another element", kind, written, rewritten);
        }

        auto clone = xmakeControl (kind);
        control.XobjectClone (clone.get(), true);
        xcheckControlProperty (clone->XgetNumberOfDSPParameters() == control.XgetNumberOfDSPParameters(), "a clone has other addresses", kind);
        const String cloned = xwriteObjectText (*clone, "control-kinds-fuzz");
        xcheckControlProperty (cloned == written, "a clone writes another element", kind, written, cloned);
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    // Attribute values reach the controls as valid UTF-8, as the XML reader hands them on.
    const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
    String error;
    const auto element = xasPage (XXMLReader::XparseText (text, error));
    if (element == nullptr)
        return 0;

    const auto page = xreadPage (*element);
    if (page == nullptr)
        return 0;

    auto* container = dynamic_cast<XBaseContainer*> (page.get());
    xcheck (container != nullptr);
    for (auto* child : container->XgetAllChildrenArray())
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            xcheckControl (*control);
    return 0;
}
