#pragma once
// Small helpers for compiling and linking GLSL programs.
#include <epoxy/gl.h>

namespace engine::gl {

// Returns 0 (after logging the compiler output) when compiling or linking fails.
GLuint buildProgram(const char* name, const char* vertexSource, const char* fragmentSource);

}  // namespace engine::gl
