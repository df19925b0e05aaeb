#pragma once

#include "KorvelJuceHeader.h"
#include "KorvelUtility/XOem.h"
#include "KorvelUtility/XSystemSetting.h"
#include <array>

namespace XComponentSelectionTest
{
    /*  The settings the palette reads and writes (super user, region, the five open-state texts,
        the data folder) and the edition, as they were when made; put back by xrestore. */
    struct XPaletteSettings
    {
        XPaletteSettings()
        {
            const auto* settings = XSystemSetting::XgetInstance();
            superUser = settings->SUPER_USER;
            region = settings->REGION;
            trees = { settings->SYSTEM_CABRELON_BRAND_TREE, settings->SYSTEM_CABRELON_TYPE_TREE, settings->DSP_TREE,
                      settings->CTL_TREE, settings->CONTROL_TREE };
            folder = settings->systemDataFolder;
            edition = XOem::XgetOem();
        }

        void xrestore() const
        {
            auto* settings = XSystemSetting::XgetInstance();
            settings->SUPER_USER = superUser;
            settings->REGION = region;
            xsetTrees (trees);
            settings->systemDataFolder = folder;
            XOem::XsetOem (edition);
        }

        // Brand, type, DSP, control-logic and panel-control texts, in this order.
        static void xsetTrees (const std::array<String, 5>& texts)
        {
            auto* settings = XSystemSetting::XgetInstance();
            settings->SYSTEM_CABRELON_BRAND_TREE = texts[0];
            settings->SYSTEM_CABRELON_TYPE_TREE = texts[1];
            settings->DSP_TREE = texts[2];
            settings->CTL_TREE = texts[3];
            settings->CONTROL_TREE = texts[4];
        }

        bool superUser = false;
        int region = 0;
        std::array<String, 5> trees;
        String folder;
        KorvelOemID edition = KorvelOemKorvel;
    };

}
