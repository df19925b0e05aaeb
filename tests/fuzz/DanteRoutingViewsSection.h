#pragma once

#include "KorvelJuceHeader.h"
#include "FuzzByteReader.h"
#include "FuzzCheck.h"
#include "../KorvelDataModel/XDanteRoutingSupport.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteDetailConnectionEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteOverviewEditor.h"
#include "KorvelGUIComponent/KorvelEditorGUIComponent/XDanteStripEditors.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteIOLabelGUIComponent.h"
#include "KorvelGUIComponent/KorvelNVGUIComponent/XDVDanteOverviewGUIComponent.h"
#include "KorvelGUIComponent/KorvelSystemGUIComponent/XGUISystemDanteConnectionDetailIO.h"
#include <memory>
#include <vector>

/*  The Dante routing views from fuzz bytes, for a network-view fuzz target (no test framework):
    up to four Dante units with channel counts from -1 to 1000, subscription texts with and
    without "@" (naming the other units or none), interface counts, clock and servo states and
    sampling rates, shown by the four routing editors over one connection-detail container. The
    matrix is laid out and located at positions from the bytes, a tile is selected, and every
    editor is painted into a bounded image. Checked: the matrix is as large as its blocks, every
    located point lies on another device's view and faces the other way, a strip never lists more
    than a table holds nor a text from past its end, and the overview draws at most one line per
    other tile.

    The caller has started the views (FuzzGUI.h xstartViewsOnce): JUCE's GUI library, the views'
    constants and the definition catalogue. Logging is the caller's. */
namespace XDanteRoutingViewsSection
{
    constexpr int C_maxUnits = 4;
    constexpr int C_maxCount = 1000;
    constexpr int C_paintedSize = 300;

    inline int xcount (XFuzzByteReader& bytes)
    {
        return (int) (bytes.xnumber (2) % (uint64_t) (C_maxCount + 2)) - 1;
    }

    inline String xtext (XFuzzByteReader& bytes, int maxLength)
    {
        String text;
        const int length = bytes.xbyte() % (maxLength + 1);
        for (int i = 0; i < length; ++i)
        {
            const auto c = (juce_wchar) (bytes.xbyte() % 0x60 + 0x20);
            text << String::charToString (c == 0x7f ? juce_wchar ('?') : c);
        }
        return text;
    }

    inline void xpaint (Component& component)
    {
        Image image (Image::ARGB, C_paintedSize, C_paintedSize, true, SoftwareImageType());
        Graphics g (image);
        component.paintEntireComponent (g, true);
    }

    inline bool xhasGuardText (const XDVDanteIOLabelGUIComponent::XTexts& texts)
    {
        for (const auto& text : texts)
            if (text == korveltest::DanteChannelTables::C_guardText)
                return true;
        return false;
    }

    // Runs one section from the bytes that follow the section selector.
    inline void XrunSection (XFuzzByteReader& bytes)
    {
        std::vector<std::unique_ptr<XDanteRouting::XUnit>> units;
        StringArray names;
        const int unitCount = 1 + bytes.xbyte() % C_maxUnits;
        for (int u = 0; u < unitCount; ++u)
            names.add (bytes.xbyte() % 8 == 0 ? String() : "U" + String (u));

        for (int u = 0; u < unitCount; ++u)
        {
            const int inputs = xcount (bytes), outputs = xcount (bytes);
            units.push_back (std::make_unique<XDanteRouting::XUnit> (0x001DC1F00000ll + u, names[u], inputs, outputs));
            auto& unit = *units.back();
            const unsigned char mac[6] = { 0, 0x1d, 0xc1, 0, 0, (unsigned char) u };
            unit.proxy->XdeviceInterfaceUpdate ((int) (bytes.xbyte() % 5) - 1, bytes.xbyte() % 3, mac, (unsigned int) bytes.xnumber (4));
            const unsigned long long rates[] = { 0, 44100, 48000, 96000 };
            unit.proxy->XdeviceSamplingRateUpdate (rates[bytes.xbyte() % 4], {});
            for (int k = 0; k < 2; ++k)
            {
                unit.proxy->XdeviceInterfaceOnlineStatusUpdate (k, (bytes.xbyte() & 1) != 0, (int) bytes.xnumber (2));
                unit.proxy->XdeviceClockingStateUpdate (k, (KorvelDanteClockState) (bytes.xbyte() % 9));
            }
            unit.proxy->XdeviceClockingDetailUpdate ((KorvelDanteClockServoState) (bytes.xbyte() % 8), (bytes.xbyte() & 1) != 0, 0, 0, 0);

            const int subscriptions = bytes.xbyte() % 8;
            for (int s = 0; s < subscriptions; ++s)
            {
                const int channel = bytes.xbyte() % 128;
                const int partner = bytes.xbyte() % (unitCount + 1);
                String text = xtext (bytes, 6);
                if ((bytes.xbyte() & 1) != 0)
                    text << "@" << (partner < unitCount ? names[partner] : xtext (bytes, 4));
                unit.xsubscribe (channel, text);
                unit.proxy->XdeviceDanteReceiveChannelConnectionChanged (channel, text);
            }
            for (int i = 0; i < 4; ++i)
            {
                const int channel = bytes.xbyte() % 128;
                const String name = xtext (bytes, 5), label = xtext (bytes, 5);
                unit.xnameTransmit (channel, name, label);
                unit.proxy->XdeviceDanteTransmitChannelNameChanged (channel, name, label);
            }
        }

        auto container = std::make_unique<XDanteConnectionDetailContainer>();
        auto matrix = std::make_unique<XDanteDetailConnectionEditor> (container.get());
        auto transmitters = std::make_unique<XDanteHorTransmitterEditor> (container.get());
        auto receivers = std::make_unique<XDanteVerReceiverEditor> (container.get());
        auto overview = std::make_unique<XDanteOverviewEditor> (container.get());
        for (auto& unit : units)
            unit->xaddDevice (*container);

        // The matrix spans its blocks.
        int width = 0, height = 0;
        for (auto* child : container->XgetAllChildrenArray())
            if (auto* device = dynamic_cast<XDanteConnectionDetailDevice*> (child))
            {
                width += XDanteDetailConnectionEditor::XblockSize (device->XgetDanteNumOfOutput());
                height += XDanteDetailConnectionEditor::XblockSize (device->XgetDanteNumOfInput());
            }
        xcheck (matrix->getWidth() == width && matrix->getHeight() == height);

        // Located points face the other way and lie on another device's view.
        Array<XGUISystemDanteConnectionDetailIO*> stripes;
        for (auto* object : matrix->XgetAllChildrenArray())
            if (auto* view = dynamic_cast<XGUIConnectivityComponent*> (object))
                for (int i = 0; i < 256; ++i)
                    for (auto* point : { view->XgetInputGUIPointObject (i), view->XgetOutputGUIPointObject (i) })
                        if (auto* stripe = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (point))
                            stripes.add (stripe);
        const int probes = stripes.isEmpty() ? 0 : bytes.xbyte() % 16;
        for (int p = 0; p < probes; ++p)
        {
            auto* stripe = stripes[(int) (bytes.xnumber (2) % (uint64_t) stripes.size())];
            const int x = (int) (bytes.xnumber (2) % (uint64_t) (width + 20)) - 10;
            const int y = (int) (bytes.xnumber (2) % (uint64_t) (height + 20)) - 10;
            XBaseObject* found = nullptr;
            matrix->XguiComponentDanteLocateIOObjectRequestHandler (stripe, x, y, found);
            if (auto* other = dynamic_cast<XGUISystemDanteConnectionDetailIO*> (found))
            {
                xcheck (other->XgetOwnerView() != stripe->XgetOwnerView());
                xcheck (other->XgetIOBehavior() != stripe->XgetIOBehavior());
            }
            else
            {
                xcheck (found == nullptr);
            }
        }

        // The strips read inside the tables.
        for (auto* editor : { static_cast<XSelectableDisplay*> (transmitters.get()), static_cast<XSelectableDisplay*> (receivers.get()) })
            for (auto* object : editor->XgetAllChildrenArray())
                if (auto* strip = dynamic_cast<XDVDanteIOLabelGUIComponent*> (object))
                {
                    if (auto* list = strip->XgetChannelList())
                        xcheck (list->XgetItemCount() >= 0 && list->XgetItemCount() <= XDVDanteIOLabelGUIComponent::C_maxLabels);
                    xcheck (! xhasGuardText (strip->XgetItemTexts()) && ! xhasGuardText (strip->XgetOverrideTexts()));
                }

        // The overview's lines for a selected tile.
        Array<XDVDanteOverviewGUIComponent*> tiles;
        for (auto* object : overview->XgetAllChildrenArray())
            if (auto* tile = dynamic_cast<XDVDanteOverviewGUIComponent*> (object))
                tiles.add (tile);
        if (! tiles.isEmpty())
        {
            overview->XguiComponentSingleSelectRequestHandler (tiles[bytes.xbyte() % tiles.size()]);
            xcheck (overview->XgetRelationLines().size() <= tiles.size() - 1);
        }

        for (Component* editor : { static_cast<Component*> (matrix.get()), static_cast<Component*> (transmitters.get()),
                                   static_cast<Component*> (receivers.get()), static_cast<Component*> (overview.get()) })
            xpaint (*editor);

        overview.reset();
        receivers.reset();
        transmitters.reset();
        matrix.reset();
        container.reset();
    }
}
