#pragma once

/*  Receiver of a control-logic block's requests for another processing pass. A block calls it on
    the thread that found the reason (often a transport thread), so an implementation accepts
    calls from any thread and never waits there for a pass of the same block. */
class XCTLModuleListener
{
public:
    virtual ~XCTLModuleListener() = default;

    virtual void XmoduleChangeRequestHandler() = 0;
};
