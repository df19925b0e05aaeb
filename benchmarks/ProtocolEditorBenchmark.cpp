#include "KorvelJuceHeader.h"
#include "KorvelBaseObject/KorvelObjectDefinition/XGenericProtocolDefinition.h"
#include "KorvelGUIComponent/KorvelBaseGUIComponent/XGUIConstant.h"
#include "KorvelGUIComponent/KorvelBuilderGUIComponent/XGUIBuilderMessage.h"
#include "KorvelGUIComponent/KorvelDialogComponent/XConsole3rdPartyProtocolDetailScreen.h"
#include "KorvelUtility/KorvelGUIUtility/XScrollWindow.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XXMLReader.h"
#include "support/GuiDisplayPreparation.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>

/*  The universal protocol builder's editor on a protocol of 50 messages of 10 fields each:
    - activated (every widget made, filled and laid out) until its first paint in a window, against
      a bare juce::Component holding as many combo boxes and text editors as the activated editor
      holds, made and shown until its first paint (goal: within 1.5 times the baseline);
    - one field added to a message and the screen laid out again, against the bare component's
      resized (goal: within 2 times the baseline).
    Both measured alternately in one run. Needs the display of scripts/with-xvfb. */
namespace
{
    String xprotocolText()
    {
        String text = "<DEFINITION ID=\"2000500\" NAME=\"Bench\" TRANSPORT=\"0\" REMOTE_PORT=\"23\" FRAME_TYPE=\"2\" STOP_BYTES=\"0d\">"
                      "<KEY_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"2\" NAME=\"ch\" DEFAULT=\"1\"/>"
                      "<KEY_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"3\" NAME=\"band\" DEFAULT=\"0\"/>"
                      "<DEVICE_PARAM_ID ID=\"0\" PARAM_ID_D_TYPE=\"12\" NAME=\"pw\" DEFAULT=\"x\"/>"
                      "<STRING_TO_INT_TABLE TABLE_ID=\"0\"><ENTRY DSP_STR=\"ON\" DSP_INT=\"1\"/></STRING_TO_INT_TABLE>";
        for (int message = 1; message <= 50; ++message)
        {
            text << "<MSG ID=\"" << message << "\" NAME=\"Message " << message << "\" DESC=\"d\" IN_OUT=\"" << (message % 5 == 0 ? 1 : 0) << "\">";
            for (int field = 0; field < 10; ++field)
            {
                text << "<FIELD ID=\"" << field << "\"";
                switch (field % 4)
                {
                    case 0:  text << " DEFINED_V=\"41\" FIELD_D_TYPE=\"0\" WIDTH=\"1\""; break;
                    case 1:  text << " IS_KEY=\"TRUE\" PARAM_NUM=\"" << (field % 2) << "\" FIELD_D_TYPE=\"10\" WIDTH=\"1\""; break;
                    case 2:  text << " IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"30\" STRING_LOOKUP_TABLE=\"0\""; break;
                    default: text << " IS_VALUE=\"TRUE\" FIELD_D_TYPE=\"11\" WIDTH=\"2\""; break;
                }
                text << "/>";
            }
            text << "</MSG>";
        }
        return text + "</DEFINITION>";
    }

    // Sees the first paint of the window it lies in: a transparent top child that takes no input.
    class XEditorPaintProbe : public Component
    {
    public:
        XEditorPaintProbe()                   { setInterceptsMouseClicks (false, false); }
        void paint (Graphics&) override       { painted = true; }
        bool painted = false;
    };

    bool xpumpEditorUntil (const std::function<bool()>& condition)
    {
        const auto end = Time::getMillisecondCounter() + 5000;
        while (! condition())
        {
            if (Time::getMillisecondCounter() > end)
                return false;
            MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        return true;
    }

    // A window of the dialog's size showing one content in a scroll window, with the probe on top.
    class XEditorWindow : public Component
    {
    public:
        explicit XEditorWindow (Component& content)
        {
            scroll.setViewedComponent (&content, false);
            addAndMakeVisible (scroll);
            addAndMakeVisible (probe);
            setBounds (20, 20, 1000, 650);
        }
        ~XEditorWindow() override    { removeFromDesktop(); }

        void resized() override
        {
            scroll.setBounds (getLocalBounds());
            probe.setBounds (getLocalBounds());
        }

        // Puts the window on the desktop and waits for its first paint; the seconds from the
        // call of `prepare` (made before the window shows) to that paint.
        double xsecondsToFirstPaint (const std::function<void()>& prepare, bool& ok)
        {
            probe.painted = false;
            const auto start = std::chrono::steady_clock::now();
            prepare();
            addToDesktop (ComponentPeer::windowIsTemporary);
            setVisible (true);
            ok = xpumpEditorUntil ([this] { return probe.painted; }) && ok;
            const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
            setVisible (false);
            removeFromDesktop();
            return seconds;
        }

        XScrollWindow scroll;
        XEditorPaintProbe probe;
    };

    int xcount (Component& root, const std::function<bool (Component&)>& kind)
    {
        int count = 0;
        for (auto* child : root.getChildren())
            count += (kind (*child) ? 1 : 0) + xcount (*child, kind);
        return count;
    }

    // The baseline: as many combo boxes and text editors, in rows, filled like the editor's.
    class XBareEditor : public Component
    {
    public:
        void xbuild (int comboCount, int editorCount)
        {
            boxes.clear();
            editors.clear();
            for (int i = 0; i < comboCount; ++i)
            {
                auto* box = boxes.add (new ComboBox());
                for (int item = 1; item <= 20; ++item)
                    box->addItem ("Item " + String (item), item);
                box->setSelectedId (1 + i % 20, dontSendNotification);
                addAndMakeVisible (box);
            }
            for (int i = 0; i < editorCount; ++i)
            {
                auto* editor = editors.add (new TextEditor());
                editor->setText ("Value " + String (i), false);
                addAndMakeVisible (editor);
            }
            setSize (1020, 25 * ((comboCount + editorCount) / 8 + 1));
        }

        // Every child moves (by a pixel, alternately), as the editor's widgets below a grown
        // message do: bounds that stay as they were would cost the framework nothing.
        void resized() override
        {
            int index = 0;
            shift = 1 - shift;
            for (auto* child : getChildren())
            {
                child->setBounds (10 + (index % 8) * 125, 25 * (index / 8) + shift, 120, 20);
                ++index;
            }
        }

        int shift = 0;

        OwnedArray<ComboBox> boxes;
        OwnedArray<TextEditor> editors;
    };

    class XQuietBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind, const String&) override    { return true; }
    };

    struct XEditorBench
    {
        XEditorBench()
        {
            XGUIConstant::XinitializeConstant();
            XMessageBox::XsetResponder (&quiet);
            String error;
            auto element = XXMLReader::XparseText (xprotocolText(), error);
            protocol = new XGenericProtocolDefinition();
            protocol->XloadXML (element.get());
            protocol->XsetCustomProtocol();
        }
        ~XEditorBench()    { XMessageBox::XsetResponder (nullptr); }

        XQuietBoxes quiet;
        ReferenceCountedObjectPtr<XGenericProtocolDefinition> protocol;
    };
}

// Activation on 50 messages of 10 fields until the first paint (goal: baseline_ratio at most 1.5).
static void BM_ProtocolEditorActivationFirstPaint (benchmark::State& state)
{
    if (! GuiTestSupport::hasDisplay())
    {
        state.SkipWithError ("no display: run under scripts/with-xvfb");
        return;
    }
    XEditorBench bench;
    XConsole3rdPartyProtocolDetailScreen screen;
    XEditorWindow editorWindow (screen);
    XBareEditor bare;
    XEditorWindow bareWindow (bare);

    // The baseline holds as many of each as the activated editor.
    screen.XactivateScreen (bench.protocol.get(), true, true, false);
    const int combos = xcount (screen, [] (Component& c) { return dynamic_cast<ComboBox*> (&c) != nullptr; });
    const int editors = xcount (screen, [] (Component& c) { return dynamic_cast<TextEditor*> (&c) != nullptr; });
    screen.XdeactivateScreen();

    double measuredSeconds = 0, baselineSeconds = 0;
    bool ok = true;
    for (auto _ : state)
    {
        const auto seconds = editorWindow.xsecondsToFirstPaint ([&] { screen.XactivateScreen (bench.protocol.get(), true, true, false); }, ok);
        measuredSeconds += seconds;
        state.SetIterationTime (seconds);
        screen.XdeactivateScreen();
        baselineSeconds += bareWindow.xsecondsToFirstPaint ([&] { bare.xbuild (combos, editors); }, ok);
    }
    if (! ok)
        state.SkipWithError ("a window was not painted in time");
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0.0;
    state.counters["baseline_ms"] = state.iterations() > 0 ? 1000.0 * baselineSeconds / (double) state.iterations() : 0.0;
    state.counters["combo_boxes"] = combos;
    state.counters["text_editors"] = editors;
}
BENCHMARK (BM_ProtocolEditorActivationFirstPaint)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (10);

// One field added to a message and the screen laid out (goal: baseline_ratio at most 2).
static void BM_ProtocolEditorAddFieldLayout (benchmark::State& state)
{
    XEditorBench bench;
    XConsole3rdPartyProtocolDetailScreen screen;
    screen.XactivateScreen (bench.protocol.get(), true, true, false);
    const int combos = xcount (screen, [] (Component& c) { return dynamic_cast<ComboBox*> (&c) != nullptr; });
    const int editors = xcount (screen, [] (Component& c) { return dynamic_cast<TextEditor*> (&c) != nullptr; });
    XBareEditor bare;
    bare.xbuild (combos, editors);

    auto* message = screen.XgetMessageWidgets()[24];
    double measuredSeconds = 0, baselineSeconds = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        message->buttonClicked (&message->XgetAddFieldButton());
        const auto seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        measuredSeconds += seconds;
        state.SetIterationTime (seconds);

        // Back to ten fields, untimed.
        if (auto* remove = message->XgetFieldDeleteButton (message->XgetFieldWidgets().size() - 1))
            message->buttonClicked (remove);

        const auto baseStart = std::chrono::steady_clock::now();
        bare.resized();
        baselineSeconds += std::chrono::duration<double> (std::chrono::steady_clock::now() - baseStart).count();
    }
    state.counters["baseline_ratio"] = baselineSeconds > 0 ? measuredSeconds / baselineSeconds : 0.0;
    state.counters["baseline_ms"] = state.iterations() > 0 ? 1000.0 * baselineSeconds / (double) state.iterations() : 0.0;
    screen.XdeactivateScreen();
}
BENCHMARK (BM_ProtocolEditorAddFieldLayout)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (200);
