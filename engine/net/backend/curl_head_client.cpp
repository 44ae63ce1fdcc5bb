#include "engine/net/backend/curl_head_client.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>
#include <string>

namespace engine {

namespace {

// libcurl is opened the first time a request is made, so a run that asks nothing of
// the network (every headless run without --probe-url) never loads it or the dozens
// of libraries it needs.
struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  std::string why;  // what went wrong opening it, empty when ready
};

template <class F>
bool bind(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(dlsym(lib, name));
  return out != nullptr;
}

Curl openCurl() {
  Curl c;
  void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    const char* e = dlerror();
    c.why = std::string("the web client library is missing (") + (e ? e : "libcurl.so.4") + ")";
    return c;
  }
  const bool all = bind(lib, "curl_global_init", c.globalInit) && bind(lib, "curl_easy_init", c.easyInit) &&
                   bind(lib, "curl_easy_setopt", c.easySetopt) && bind(lib, "curl_easy_perform", c.easyPerform) &&
                   bind(lib, "curl_easy_getinfo", c.easyGetinfo) &&
                   bind(lib, "curl_easy_strerror", c.easyStrerror) && bind(lib, "curl_easy_cleanup", c.easyCleanup);
  if (!all) {
    c.why = "the web client library lacks a function it needs";
    return c;
  }
  if (c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.why = "the web client could not start";
  return c;  // the library stays open for the life of the process
}

const Curl& curl() {
  static std::once_flag once;
  static Curl c;
  std::call_once(once, [] { c = openCurl(); });
  return c;
}

}  // namespace

HeadAnswer curlHeadRequest(std::string_view url, double timeoutSeconds) {
  HeadAnswer answer;
  const Curl& lib = curl();
  if (!lib.why.empty()) {
    answer.error = lib.why;
    return answer;
  }
  CURL* handle = lib.easyInit();
  if (!handle) {
    answer.error = "the web client could not start a request";
    return answer;
  }
  const std::string address(url);
  const long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 1;
  char reason[CURL_ERROR_SIZE] = {};
  lib.easySetopt(handle, CURLOPT_URL, address.c_str());
  lib.easySetopt(handle, CURLOPT_NOBODY, 1L);
  lib.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  lib.easySetopt(handle, CURLOPT_TIMEOUT_MS, timeoutMs);
  lib.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  lib.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals, so worker threads are safe
  lib.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  lib.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib.easySetopt(handle, CURLOPT_ERRORBUFFER, reason);
  const CURLcode result = lib.easyPerform(handle);
  if (result == CURLE_OK) {
    long code = 0;
    lib.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &code);
    answer.networkError = false;
    answer.responseCode = code;
    answer.protocolError = code >= 400;
  } else {
    answer.error = reason[0] ? reason : lib.easyStrerror(result);
  }
  lib.easyCleanup(handle);
  return answer;
}

}  // namespace engine
