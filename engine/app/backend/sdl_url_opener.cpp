/*
 * Copies the address into a string because SDL needs a terminating null, which a string_view does
 * not promise.
 */
#include "engine/app/backend/sdl_url_opener.h"

#include <SDL.h>

#include <string>

#include "engine/log/log.h"

namespace engine {

bool SdlUrlOpener::open(std::string_view url) {
  const std::string address(url);
  if (SDL_OpenURL(address.c_str()) != 0) {
    Log::warn("url: the system could not open " + address + ": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace engine
