#pragma once
// The page frame: base of every page. The constructor decodes the request and
// buffers the HTTP header and HTML head in output; Build prints them.
#include <sstream>
#include <string>

#include "CCgiRequest.h"

// The document-type line every page passes as its first constructor argument.
extern const char* const KORDAL_DOCTYPE;

class CTolvan {
public:
    CTolvan();
    CTolvan(std::string docType, std::string query, std::string headExtra);
    virtual ~CTolvan();
    virtual void Build();

    std::stringstream output;
    CCgiRequest* request = nullptr;
};
