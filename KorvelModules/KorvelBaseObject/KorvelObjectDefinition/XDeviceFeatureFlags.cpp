#include "KorvelJuceGraphicsHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XDeviceFeatureFlags.h"

namespace
{
    struct XFlagAttribute
    {
        const char* name;
        bool taldorOnly;
    };

    // In the order of the flags.
    const XFlagAttribute C_flagAttributes[] = {
        { "CHECK_SCHEMATIC", false }, { "CHECK_MINI", false }, { "CHECK_TOUCH", false }, { "CHECK_CLOCK", false },
        { "NEED_INIT", false }, { "FIXED_ARCHI", false }, { "FIXED_MODS", false }, { "HIDE_MIPS", false },
        { "CLEAR_DATA", false }, { "EXPORT_DSG", false }, { "IMPORT_DSG", false }, { "FLASH", false },
        { "MUTE", false }, { "SCHEDULER", true }, { "CONTROLLER", true }, { "CAN", true },
        { "PRESET_TRIGGER", true }, { "FWUPGRADE", false }, { "FPFWUPGRADE", false }, { "IOFWUPGRADE", false },
        { "PEBAR_RECOVERY", true }, { "SET_NET", false }, { "NET_TEST", false }, { "SET_NAME", false },
        { "SET_PASS", false }, { "REMOTE_RST", false }, { "TALDOR_CTL", false }
    };

    const char* const C_firmwareTypeName[] = { "Cabrelon_img", "Cabrelon_zip", "Android_zip", "Taldor_xfw" };
}

void XDeviceFeatureFlags::xloadFeatureFlags (const XmlElement& element, bool taldorFamily)
{
    static_assert (sizeof (C_flagAttributes) / sizeof (C_flagAttributes[0]) == FlagCount, "one attribute per flag");

    for (int flag = 0; flag < FlagCount; ++flag)
        if (taldorFamily || ! C_flagAttributes[flag].taldorOnly)
            flags[flag] = element.getStringAttribute (C_flagAttributes[flag].name) == "TRUE";

    const String type = element.getStringAttribute ("FWTYPE");
    firmwareType = 0;
    for (int i = 0; i < 4; ++i)
        if (type == C_firmwareTypeName[i])
            firmwareType = i + 1;
}
