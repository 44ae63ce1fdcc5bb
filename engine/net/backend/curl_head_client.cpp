#include "engine/net/backend/curl_head_client.h"

#include <curl/curl.h>

#include <mutex>
#include <string>

namespace engine {

namespace {
bool ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}
}  // namespace

HeadAnswer curlHeadRequest(std::string_view url, double timeoutSeconds) {
  HeadAnswer answer;
  if (!ready()) {
    answer.error = "the web client could not start";
    return answer;
  }
  CURL* curl = curl_easy_init();
  if (!curl) {
    answer.error = "the web client could not start a request";
    return answer;
  }
  const std::string address(url);
  const long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(timeoutSeconds * 1000.0) : 1;
  char reason[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals, so worker threads are safe
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  const CURLcode result = curl_easy_perform(curl);
  if (result == CURLE_OK) {
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    answer.networkError = false;
    answer.responseCode = code;
    answer.protocolError = code >= 400;
  } else {
    answer.error = reason[0] ? reason : curl_easy_strerror(result);
  }
  curl_easy_cleanup(curl);
  return answer;
}

}  // namespace engine
