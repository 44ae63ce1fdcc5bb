#pragma once
// A HEAD request to a web address through the platform's web client: the request line
// and headers go out, only the status comes back, no body is read and redirects are not
// followed (a 301 is the answer). Blocking for up to the time-out: call it from a worker
// thread, never from the frame.
// Only http:// and https:// addresses are sent; anything else, and every request made
// while no client is installed, fails at once as a network error that says why.
// The host installs the platform's client for the process; tests may install their own.
#include <string>
#include <string_view>

namespace engine {

struct HeadAnswer {
  bool networkError = true;    // no answer: malformed address, unknown host, refused, timed out
  bool protocolError = false;  // an answer with an error status (400 and above)
  long responseCode = 0;       // the status, 0 without an answer
  std::string error;           // why there was no answer, for the log; empty otherwise
};

using HeadClient = HeadAnswer (*)(std::string_view url, double timeoutSeconds);

// Thread-safe; `timeoutSeconds` bounds the whole request (connection included).
HeadAnswer headRequest(std::string_view url, double timeoutSeconds);
// The client later requests go through; nullptr removes it. A plain function, so a
// request still running on a worker never outlives what it calls.
void setHeadClient(HeadClient client);
HeadClient headClient();

}  // namespace engine
