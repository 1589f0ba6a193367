#include "CCgiProcessBase.h"

#include <cstdio>

CCgiProcessBase::CCgiProcessBase() {}

CCgiProcessBase::~CCgiProcessBase() {}

int CCgiProcessBase::Run()
{
    // puts adds the second line feed: header line and empty line.
    std::puts("Content-Type: multipart\n");
    if (m_console.Open() != 0) return -1;
    if (m_query.ParseQuery() != 0) return -1;
    if (Process() == 0) return 0;
    std::fputc(0x01, stdout);
    std::fflush(stdout);
    return -1;
}

int CCgiProcessBase::SendStatusOk(bool flush)
{
    std::fputc(0x00, stdout);
    if (flush) std::fflush(stdout);
    return 0;
}
