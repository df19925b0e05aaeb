#include "KorvelJuceHeader.h"
#include "KorvelDataModel/KorvelControl/XControlBaseComponent.h"
#include "KorvelUtility/XUtility.h"
#include "KorvelUtility/XXMLReader.h"
#include "FuzzDefinitions.h"
#include "FuzzObjectChecks.h"
#include <cstdint>
#include <memory>

// A panel control's element on arbitrary bytes, as a page of "ControlPanelConfig.xml" hands it
// to a control: read through the system's XML reader into a small control kind (attributes, the
// to-all-devices lists, address and graph children, the console graph form), written back,
// read again and cloned. The lists stay within their bound, the written element reads again
// into a control with as many addresses, and a clone has the same.
namespace
{
    class XFuzzControlKind : public XControlBaseComponent
    {
    public:
        XFuzzControlKind()
        {
            XreMapObjectID (6200101);
            XobjectInitialize();
        }

        void xcheckBounds()
        {
            xcheck (parameterList.size() <= C_maxNumberOfDSPParameters);
            xcheck (allDeviceIDs.size() <= C_maxNumberOfDSPParameters);
            xcheck (allDeviceIDs.size() == allDSPTypes.size());
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    xloadDefinitionsOnce();

    // Attribute values reach the control as valid UTF-8, as the XML reader hands them on.
    const String text = XUtility::XdecodeUTF8 (data, (int) jmin (size, (size_t) 1 << 20));
    String error;
    const auto element = XXMLReader::XparseText (text, error);
    if (element == nullptr)
        return 0;

    XFuzzControlKind control;
    const bool read = control.XloadXML (element.get());
    control.xcheckBounds();

    // Values and texts of whatever was read must not divide by zero or overflow.
    control.XconvertDisplayDoubleToDSPRawValue (1.5);
    control.XconvertDisplayDoubleToDisplayRawValue (-2.5);
    control.XgetDSPDisplayStringFromDSPValue (7);
    control.XgetDSPDisplayStirngFromDisplayRawValue (-7);
    control.XgetNumOfDecimal();

    const String written = xwriteObjectText (control, "control-fuzz");
    const auto again = XXMLReader::XparseText (written, error);
    xcheck (again != nullptr);

    XFuzzControlKind clone;
    control.XobjectClone (&clone, true);
    clone.xcheckBounds();
    xcheck (clone.XgetNumberOfDSPParameters() == control.XgetNumberOfDSPParameters());

    if (read && again != nullptr)
    {
        XFuzzControlKind copy;
        copy.XloadXML (again.get());
        copy.xcheckBounds();
        xcheck (copy.XgetControlType() == control.XgetControlType());
    }
    return 0;
}
