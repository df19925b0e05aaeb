#pragma once

// Receives the result of an embedded dialog, with the dialog ID its owner gave it.
class XDialogButtonListener
{
public:
    virtual ~XDialogButtonListener() = default;

    virtual void XdialogButtonPressedHandler (int dialogID, int result) = 0;
};
