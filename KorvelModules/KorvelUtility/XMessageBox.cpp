#include "KorvelJuceHeader.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XLabelText.h"

#include <algorithm>
#include <vector>

XMessageBoxResponder* XMessageBox::C_responder = nullptr;

namespace
{
    // Label-table rows of the boxes' titles and buttons.
    constexpr int labelOk = 79;
    constexpr int labelCancel = 80;
    constexpr int labelYes = 81;
    constexpr int labelNo = 82;
    constexpr int labelInformationTitle = 83;
    constexpr int labelSelectTitle = 85;
    constexpr int labelWarningTitle = 341;
    constexpr int labelSave = 937;
    constexpr int labelDiscard = 938;

    constexpr juce_wchar passwordBullet = 0x2022;

    const String& label (int id)    { return XLabelText::XgetLabel (id); }

    // The warning boxes that are up, with their texts; message thread only.
    std::vector<std::pair<Component::SafePointer<AlertWindow>, String>> openWarnings;

    // A box stays in front of the program's windows that are kept on top.
    bool anyWindowKeptOnTop()
    {
        auto& desktop = Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent (i); window != nullptr && window->isAlwaysOnTop() && window->isShowing())
                return true;
        return false;
    }

    bool showTwoButtonQuestion (int firstButton, int secondButton, const String& text)
    {
        return AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, label (labelSelectTitle), text,
                                             label (firstButton), label (secondButton));
    }

    int showThreeButtonQuestion (int firstButton, int secondButton, const String& text)
    {
        return AlertWindow::showYesNoCancelBox (MessageBoxIconType::QuestionIcon, label (labelSelectTitle), text,
                                                label (firstButton), label (secondButton), label (labelCancel));
    }
}

void XMessageBox::XsetResponder (XMessageBoxResponder* responder) noexcept
{
    C_responder = responder;
}

void XMessageBox::XshowInfoMessage (const String& text)
{
    if (C_responder != nullptr)
    {
        C_responder->XrespondToMessageBox (KorvelMessageBoxInfo, text);
        return;
    }

    AlertWindow::showMessageBoxAsync (MessageBoxIconType::InfoIcon, label (labelInformationTitle), text,
                                      label (labelOk));
}

void XMessageBox::XshowWarningMessage (const String& text)
{
    if (C_responder != nullptr)
    {
        C_responder->XrespondToMessageBox (KorvelMessageBoxWarning, text);
        return;
    }

    // From another thread the framework puts the box up on the message thread itself.
    if (! MessageManager::getInstance()->isThisTheMessageThread())
    {
        AlertWindow::showOkCancelBox (MessageBoxIconType::WarningIcon, label (labelWarningTitle), text,
                                      label (labelOk), label (labelCancel));
        return;
    }

    // The framework's own Ok-Cancel box, kept where a withdrawal finds it while it is up.
    std::unique_ptr<AlertWindow> window (LookAndFeel::getDefaultLookAndFeel().createAlertWindow (
        label (labelWarningTitle), text, label (labelOk), label (labelCancel), {}, MessageBoxIconType::WarningIcon, 2, nullptr));
    if (window == nullptr)
        return;
    window->setAlwaysOnTop (anyWindowKeptOnTop());
    openWarnings.emplace_back (window.get(), text);
    window->runModalLoop();
    openWarnings.erase (std::remove_if (openWarnings.begin(), openWarnings.end(),
                                        [&] (const auto& open) { return open.first == nullptr || open.first == window.get(); }),
                        openWarnings.end());
}

void XMessageBox::XwithdrawWarningMessage (const String& text)
{
    if (C_responder != nullptr)
    {
        C_responder->XmessageBoxWithdrawn (KorvelMessageBoxWarning, text);
        return;
    }

    for (const auto& open : openWarnings)
        if (open.first != nullptr && open.second == text)
            open.first->exitModalState (0);
}

bool XMessageBox::XshowOkCancelMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToMessageBox (KorvelMessageBoxOkCancel, text);

    return showTwoButtonQuestion (labelOk, labelCancel, text);
}

bool XMessageBox::XshowYesNoMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToMessageBox (KorvelMessageBoxYesNo, text);

    return showTwoButtonQuestion (labelYes, labelNo, text);
}

bool XMessageBox::XshowYesCancelMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToMessageBox (KorvelMessageBoxYesCancel, text);

    return showTwoButtonQuestion (labelYes, labelCancel, text);
}

int XMessageBox::XshowYesNoCancelMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToThreeButtonBox (KorvelMessageBoxYesNoCancel, text);

    return showThreeButtonQuestion (labelYes, labelNo, text);
}

int XMessageBox::XshowSaveDiscardCancelMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToThreeButtonBox (KorvelMessageBoxSaveDiscardCancel, text);

    return showThreeButtonQuestion (labelSave, labelDiscard, text);
}

bool XMessageBox::XgetUserStringInput (const String& title, const String& message, String& value, bool password)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToStringInput (title, message, value, password);

    AlertWindow window (title, message, MessageBoxIconType::QuestionIcon);
    window.addTextEditor (C_userInputName, value, String(), false);
    auto* editor = window.getTextEditor (C_userInputName);
    if (password && editor != nullptr)
        editor->setPasswordCharacter (passwordBullet);
    window.addButton (label (labelOk), 1, KeyPress (KeyPress::returnKey));
    window.addButton (label (labelCancel), 0, KeyPress (KeyPress::escapeKey));

    if (window.runModalLoop() != 1)
        return false;

    value = window.getTextEditorContents (C_userInputName);
    return true;
}
