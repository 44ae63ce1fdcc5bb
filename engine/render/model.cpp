/*
 * Builds drawable models from JSON and adds them to a frame's DrawList. loadModelFile reads the
 * bytes and passes them to parseModel, which looks up mesh names in the MeshLibrary, fills in
 * materials and local matrices, then computes the model's bounds. Problems are reported and
 * replaced by defaults, or by the magenta fallback model when the document yields nothing usable.
 * appendModel combines the local matrices with a world matrix and derives a single shadow blob
 * from the bounds.
 */
#include "engine/render/model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include "engine/log/log.h"

#include "engine/render/color_parse.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Euler degrees to a rotation applied Z, then X, then Y (R = Ry * Rx * Rz).
mat4 eulerDegreesToMatrix(vec3 deg) {
  const vec3 r = glm::radians(deg);
  // glm::rotate multiplies on the right, so the calls run in the reverse of the order in which the
  // rotations act on a point.
  mat4 m = glm::rotate(mat4(1.0f), r.y, vec3(0, 1, 0));
  m = glm::rotate(m, r.x, vec3(1, 0, 0));
  return glm::rotate(m, r.z, vec3(0, 0, 1));
}

constexpr Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// Sends a problem to the log and, when out is not null, to the caller's list. source is only a
// view, so its text must outlive the reporter.
struct Reporter {
  std::string_view source;
  std::vector<std::string>* out;
  void operator()(const std::string& msg) const {
    const std::string line = fmt::format("model '{}': {}", source, msg);
    Log::warnf("{}", line);
    if (out) out->push_back(line);
  }
};

std::string partLabel(std::size_t i, const std::string& name) {
  return name.empty() ? fmt::format("part {}", i) : fmt::format("part {} ('{}')", i, name);
}

// Writes out only after all three numbers pass, so on failure the caller's default survives whole.
// Magnitudes up to and including 10000 are accepted.
bool readVec3(const json& v, vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  vec3 r;
  for (int i = 0; i < 3; ++i) {
    if (!v[i].is_number()) return false;
    r[i] = v[i].get<float>();
    if (!std::isfinite(r[i]) || std::abs(r[i]) > 1e4f) return false;
  }
  out = r;
  return true;
}

bool readColor(const json& v, Color& out) {
  if (v.is_string()) {
    if (auto c = parseColorText(v.get<std::string>())) {
      out = *c;
      return true;
    }
    return false;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  Color c(1.0f);
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number()) return false;
    c[static_cast<int>(i)] = v[i].get<float>();
  }
  // One of r, g or b above 1 marks the whole colour as bytes: [255,128,0] becomes (1, 128/255, 0)
  // with alpha 1. Alpha is judged on its own, so 0.5 stays 0.5 while 128 is divided by 255.
  // [1,1,1] reads as white, not as near-black bytes.
  const bool bytes = c.r > 1.0f || c.g > 1.0f || c.b > 1.0f;  // written as 0..255
  if (bytes) c = Color(vec3(c) / 255.0f, c.a > 1.0f ? c.a / 255.0f : c.a);
  out = glm::clamp(c, Color(0.0f), Color(1.0f));
  return true;
}

void computeLocal(ModelPart& p) {
  // The pivot is applied after the scale, so it is measured in unscaled units, and before the
  // rotation, so the mesh swings about position. Keep this in step with modelPartMatrix, which
  // gives the same matrix for an identity extra rotation.
  p.local = glm::translate(mat4(1.0f), p.position) * eulerDegreesToMatrix(p.rotationDeg) *
            glm::translate(mat4(1.0f), p.pivot) * glm::scale(mat4(1.0f), p.scale);
}

void meshBounds(const MeshData& m, vec3& lo, vec3& hi) {
  lo = vec3(1e9f);
  hi = vec3(-1e9f);
  for (const auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  // Without vertices the inverted start values would remain, so the box collapses to the origin.
  if (m.vertices.empty()) lo = hi = vec3(0.0f);
}

void computeBounds(Model& model, const MeshLibrary& meshes) {
  vec3 lo(1e9f), hi(-1e9f);
  for (const auto& p : model.parts) {
    vec3 mlo, mhi;
    meshBounds(meshes.data(p.mesh), mlo, mhi);
    // The bits of c choose the corner: c = 5 takes max x, min y, max z. All eight are needed
    // because a rotation can make any of them the extreme. For a rotated part the result encloses
    // the mesh but may be looser than its vertices.
    for (int c = 0; c < 8; ++c) {
      const vec3 corner((c & 1) ? mhi.x : mlo.x, (c & 2) ? mhi.y : mlo.y, (c & 4) ? mhi.z : mlo.z);
      const vec3 w = vec3(p.local * vec4(corner, 1.0f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
  }
  if (model.parts.empty()) lo = hi = vec3(0.0f);
  model.boundsMin = lo;
  model.boundsMax = hi;
}

std::string stemOf(std::string_view path) {
  auto slash = path.find_last_of("/\\");
  std::string_view s = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // "assets/models/cat.json" gives "cat"; a name that is just ".json" is kept so the stem is not
  // empty.
  if (s.size() > 5 && s.substr(s.size() - 5) == ".json") s.remove_suffix(5);
  return std::string(s);
}

}  // namespace

int Model::findPart(std::string_view partName) const {
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == partName) return static_cast<int>(i);
  return -1;
}

// extra acts after the pivot shift and before the part's own rotation, so it turns about the
// part's axes as rotationDeg has set them.
mat4 modelPartMatrix(const ModelPart& p, const quat& extra) {
  return glm::translate(mat4(1.0f), p.position) * eulerDegreesToMatrix(p.rotationDeg) * glm::mat4_cast(extra) *
         glm::translate(mat4(1.0f), p.pivot) * glm::scale(mat4(1.0f), p.scale);
}

Model fallbackModel(const MeshLibrary& meshes) {
  Model m;
  m.name = "fallback";
  m.fallback = true;
  ModelPart p;
  p.name = "fallback";
  p.mesh = meshes.primitive(Primitive::Box);
  p.position = vec3(0.0f, 0.5f, 0.0f);
  p.material.baseColor = kMagenta;
  // The local matrix must be ready before computeBounds, which reads it.
  computeLocal(p);
  m.parts.push_back(p);
  computeBounds(m, meshes);
  return m;
}

Model parseModel(std::string_view text, std::string_view source, const MeshLibrary& meshes,
                 std::vector<std::string>* messages) {
  const Reporter report{source, messages};
  Model model;
  model.name = stemOf(source);
  // The fallback keeps the name taken from source, so callers can still tell which model it
  // replaces; its fallback flag stays set.
  const auto fail = [&](const std::string& msg) {
    report(msg + "; using the fallback model");
    Model f = fallbackModel(meshes);
    f.name = model.name;
    return f;
  };

  // The false turns exceptions off; a syntax error comes back as a discarded value, tested next.
  const json doc = json::parse(text.begin(), text.end(), nullptr, false);
  if (doc.is_discarded()) return fail("not valid JSON");
  if (!doc.is_object()) return fail("the document must be an object with a 'parts' array");
  const auto partsIt = doc.find("parts");
  if (partsIt == doc.end() || !partsIt->is_array()) return fail("field 'parts': expected an array");
  if (partsIt->empty()) return fail("field 'parts': the array is empty");

  for (std::size_t i = 0; i < partsIt->size(); ++i) {
    const json& jp = (*partsIt)[i];
    ModelPart p;
    if (!jp.is_object()) {
      report(fmt::format("part {}: expected an object; part skipped", i));
      // Skipped entries leave no gap, so later parts sit at a lower index in model.parts than in
      // the JSON. Messages use the JSON index.
      continue;
    }
    if (auto it = jp.find("name"); it != jp.end()) {
      if (it->is_string()) p.name = it->get<std::string>();
      else report(fmt::format("{}: field 'name': expected a string", partLabel(i, p.name)));
    }
    // Built after the name is read so that later messages can include it.
    const std::string label = partLabel(i, p.name);

    bool meshOk = false;
    if (auto it = jp.find("mesh"); it == jp.end()) {
      report(fmt::format("{}: field 'mesh': missing; drawn as a magenta box", label));
    } else if (!it->is_string()) {
      report(fmt::format("{}: field 'mesh': expected a mesh name; drawn as a magenta box", label));
    } else if (p.mesh = meshes.find(it->get<std::string>()); !p.mesh.valid()) {
      report(fmt::format("{}: field 'mesh': unknown mesh '{}'; drawn as a magenta box", label, it->get<std::string>()));
    } else {
      meshOk = true;
    }
    if (!meshOk) {
      // The part is kept with a substitute mesh, so its place in the list and its transform still
      // hold.
      p.mesh = meshes.primitive(Primitive::Box);
    }

    const auto vecField = [&](const char* key, vec3& out) {
      if (auto it = jp.find(key); it != jp.end() && !readVec3(*it, out))
        report(fmt::format("{}: field '{}': expected an array of 3 numbers of sensible size; using the default", label, key));
    };
    vecField("pos", p.position);
    vecField("rot", p.rotationDeg);
    vecField("pivot", p.pivot);
    if (auto it = jp.find("scale"); it != jp.end()) {
      // A single number scales uniformly: 2 becomes (2,2,2). Anything else goes to vecField, which
      // also reports a number that is out of range, since it is not an array.
      if (it->is_number() && std::isfinite(it->get<float>()) && std::abs(it->get<float>()) < 1e4f) p.scale = vec3(it->get<float>());
      else vecField("scale", p.scale);
    }

    if (auto it = jp.find("color"); it != jp.end() && !readColor(*it, p.material.baseColor))
      report(fmt::format("{}: field 'color': expected \"#rrggbb\", a colour name or [r,g,b(,a)]; using white", label));
    // Must follow the colour, because a boolean copies baseColor as the glow. With false the copy
    // is made too but has no effect while emissive is off.
    if (auto it = jp.find("emission"); it != jp.end()) {
      if (it->is_boolean()) {
        p.material.emissive = it->get<bool>();
        p.material.emission = p.material.baseColor;
      } else if (readColor(*it, p.material.emission)) {
        p.material.emissive = true;
      } else {
        report(fmt::format("{}: field 'emission': expected a colour or true/false; not emissive", label));
      }
    }
    // Done last so magenta overrides whatever colours were read; parsing them first still reports
    // their mistakes.
    if (!meshOk) {
      p.material = Material{};
      p.material.baseColor = kMagenta;
    }
    computeLocal(p);
    model.parts.push_back(std::move(p));
  }
  // Reached when the array had entries but none was an object.
  if (model.parts.empty()) return fail("no usable parts");
  computeBounds(model, meshes);
  return model;
}

Model loadModelFile(const std::string& path, const MeshLibrary& meshes, std::vector<std::string>* messages) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Reporter{path, messages}("cannot open the file; using the fallback model");
    Model f = fallbackModel(meshes);
    f.name = stemOf(path);
    return f;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseModel(ss.str(), path, meshes, messages);
}

// When partLocals is set it replaces the stored local matrices and must hold at least as many
// entries as the model has parts, in the same order. The tint changes a copy of the material,
// including its alpha, and leaves emission as it is.
void appendModel(DrawList& list, const Model& model, const mat4& world, const ModelDrawOptions& options) {
  for (std::size_t i = 0; i < model.parts.size(); ++i) {
    const ModelPart& p = model.parts[i];
    Material m = p.material;
    m.baseColor *= options.tint;
    // Item shadows stay off here; the blob added below stands for the whole model.
    list.add(p.mesh, world * (options.partLocals ? options.partLocals[i] : p.local), m, false);
  }
  if (!options.castShadow || model.parts.empty()) return;
  // The box comes from the stored bounds, so a pose given through partLocals does not change the
  // shadow.
  vec3 lo(1e9f), hi(-1e9f);
  for (int c = 0; c < 8; ++c) {
    const vec3 corner((c & 1) ? model.boundsMax.x : model.boundsMin.x, (c & 2) ? model.boundsMax.y : model.boundsMin.y,
                      (c & 4) ? model.boundsMax.z : model.boundsMin.z);
    const vec3 w = vec3(world * vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  const float radius = 0.55f * std::max(hi.x - lo.x, hi.z - lo.z);
  // Blobs fade as the model rises above the ground.
  const float height = std::max(0.0f, lo.y - list.groundY);
  // A model 2 wide has radius 1.1 and fades out over 3.3 units. At height 1.65 fade is 0.5, so the
  // blob grows to 1.1 * 1.15 = 1.265 and the default strength 0.55 drops to 0.275. The 1.5 minimum
  // keeps small models from losing their shadow at once and avoids dividing by zero.
  const float fade = std::clamp(1.0f - height / std::max(1.5f, 3.0f * radius), 0.0f, 1.0f);
  if (fade > 0.0f) list.addShadow(0.5f * (lo + hi), radius * (1.0f + 0.3f * (1.0f - fade)), options.shadowStrength * fade);
}

}  // namespace engine
