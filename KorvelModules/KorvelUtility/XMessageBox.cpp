#include "KorvelJuceHeader.h"
#include "KorvelUtility/XMessageBox.h"
#include "KorvelUtility/XLabelText.h"

XMessageBoxResponder* XMessageBox::C_responder = nullptr;

void XMessageBox::XsetResponder (XMessageBoxResponder* responder) noexcept
{
    C_responder = responder;
}

void XMessageBox::XshowWarningMessage (const String& text)
{
    if (C_responder != nullptr)
    {
        C_responder->XrespondToMessageBox (KorvelMessageBoxWarning, text);
        return;
    }

    AlertWindow::showOkCancelBox (MessageBoxIconType::WarningIcon, XLabelText::XgetLabel (341), text,
                                  XLabelText::XgetLabel (79), XLabelText::XgetLabel (80));
}

bool XMessageBox::XshowOkCancelMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToMessageBox (KorvelMessageBoxOkCancel, text);

    return AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, XLabelText::XgetLabel (85), text,
                                         XLabelText::XgetLabel (79), XLabelText::XgetLabel (80));
}

bool XMessageBox::XshowYesNoMessage (const String& text)
{
    if (C_responder != nullptr)
        return C_responder->XrespondToMessageBox (KorvelMessageBoxYesNo, text);

    return AlertWindow::showOkCancelBox (MessageBoxIconType::QuestionIcon, XLabelText::XgetLabel (85), text,
                                         XLabelText::XgetLabel (81), XLabelText::XgetLabel (82));
}
