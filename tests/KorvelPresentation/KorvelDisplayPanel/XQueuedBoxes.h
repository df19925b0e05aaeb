#pragma once

#include "XMultiPagePanelTestSupport.h"
#include "KorvelUtility/XMessageBoxResponder.h"
#include <deque>

/*  A message-box responder that answers from a queue of scripted answers. Message thread
    only. */
namespace XQueuedBoxesTest
{
    /*  Answers each box with the next scripted answer (1/true for the first button, 2 the
        second of three, 0 the last) and writes down its kind and text; warnings and notes take
        no answer, and with no answer left a box gets its last button. `onBox` runs while the box would be up. */
    class XQueuedBoxes : public XMessageBoxResponder
    {
    public:
        bool XrespondToMessageBox (KorvelMessageBoxKind kind, const String& text) override
        {
            return xnext (kind, text) == 1;
        }
        int XrespondToThreeButtonBox (KorvelMessageBoxKind kind, const String& text) override
        {
            return xnext (kind, text);
        }

        int xcount (KorvelMessageBoxKind kind, const String& text) const
        {
            int found = 0;
            for (int i = 0; i < kinds.size(); ++i)
                found += kinds[i] == (int) kind && texts[i] == text ? 1 : 0;
            return found;
        }

        std::deque<int> answers;
        Array<int> kinds;
        StringArray texts;
        std::function<void (KorvelMessageBoxKind, const String&)> onBox;

    private:
        int xnext (KorvelMessageBoxKind kind, const String& text)
        {
            kinds.add ((int) kind);
            texts.add (text);
            if (onBox)
                onBox (kind, text);
            // Warnings and notes report no choice: they take no scripted answer.
            if (kind == KorvelMessageBoxWarning || kind == KorvelMessageBoxInfo || answers.empty())
                return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        }
    };
}
