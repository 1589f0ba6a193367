#pragma once
// Base of the console CGIs: writes the response header, opens the console
// selector, decodes the query and runs the program's own Process.
//
// Response: "Content-Type: multipart\n\n", then 0x00 and the payload on
// success or 0x01 alone on failure; nothing after the header when the
// selector or the query cannot be set up.
#include "CActiveConsole.h"
#include "CCGIDecode.h"

class CCgiProcessBase {
public:
    CCgiProcessBase();
    virtual int Process() = 0;
    virtual ~CCgiProcessBase();

    // Answers one request: 0 on success, -1 on failure.
    int Run();

protected:
    // Writes the success byte 0x00; flushes standard output when asked.
    int SendStatusOk(bool flush);

    CActiveConsole m_console;
    CCGIDecode m_query;

private:
    CCgiProcessBase(const CCgiProcessBase&) = delete;
    CCgiProcessBase& operator=(const CCgiProcessBase&) = delete;
};

// Body of each program's main: the exit status is 0 when Run succeeded and
// 255 otherwise.
template <class Request>
int RunConsoleCgi()
{
    Request request;
    return request.Run() == 0 ? 0 : -1;
}
