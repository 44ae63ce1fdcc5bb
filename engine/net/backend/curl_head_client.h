#pragma once
// The platform's web client for HEAD requests, on libcurl. Safe to call from several
// threads at once; each call uses its own connection and gives up after the time-out.
// libcurl (libcurl.so.4) is opened at the first request, not at start; without it a
// request answers a network error that says the library is missing.
#include "engine/net/head_request.h"

namespace engine {

HeadAnswer curlHeadRequest(std::string_view url, double timeoutSeconds);

}  // namespace engine
