#pragma once

// Receives the end of every dialog shown through XModalDialog, with its dialog ID and result;
// a listener ignores every dialog ID that is not its own.
class XModalDialogResultListener
{
public:
    virtual ~XModalDialogResultListener() = default;

    virtual void XmodalDialogResultCallback (int dialogID, int result) = 0;
};
