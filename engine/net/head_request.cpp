/*
 * Checks the address, then passes the request to whichever client function is installed, held in
 * one atomic pointer.
 */
#include "engine/net/head_request.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<HeadClient>& installed() {
  static std::atomic<HeadClient> client{nullptr};
  return client;
}
bool isWebAddress(std::string_view url) { return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0; }
HeadAnswer failed(std::string why) {
  HeadAnswer a;
  a.error = std::move(why);
  return a;
}
}  // namespace

HeadAnswer headRequest(std::string_view url, double timeoutSeconds) {
  if (!isWebAddress(url)) return failed("not a web address (http:// or https://)");
  // Loaded once into a local, so removing the client meanwhile cannot turn the call into a null
  // one.
  HeadClient client = installed().load(std::memory_order_acquire);
  if (!client) return failed("no web client in this run");
  return client(url, timeoutSeconds);
}

void setHeadClient(HeadClient client) { installed().store(client, std::memory_order_release); }

HeadClient headClient() { return installed().load(std::memory_order_acquire); }

}  // namespace engine
