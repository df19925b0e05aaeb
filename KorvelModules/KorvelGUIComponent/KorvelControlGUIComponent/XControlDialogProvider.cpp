#include "KorvelGUIComponent/KorvelControlGUIComponent/XControlDialogProvider.h"

// The provider in use; one for the process, set on the message thread.
static XControlDialogProvider* C_controlDialogProvider = nullptr;

XControlDialogProvider* XControlDialogProvider::XgetInstance() noexcept
{
    return C_controlDialogProvider;
}

void XControlDialogProvider::XsetInstance (XControlDialogProvider* provider) noexcept
{
    C_controlDialogProvider = provider;
}
