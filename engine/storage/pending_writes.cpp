/*
 * Holds one plain function pointer, which flush calls when it is set.
 */
#include "engine/storage/pending_writes.h"

namespace engine::pending_writes {
namespace {
Flusher g_flusher = nullptr;
}  // namespace

void setFlusher(Flusher flusher) { g_flusher = flusher; }

void flush() {
  if (g_flusher) g_flusher();
}

}  // namespace engine::pending_writes
