/*
 * Exercises the drawing pipeline from mesh and model data to rendered pixels. Models are parsed
 * against a mesh library, appended to a draw list as items and blob shadows, and grouped by the
 * batcher into instanced batches for a renderer. Most tests stop at the data or use the null
 * renderer, so they need no display. The last one opens a real window, draws a composed scene and
 * reads it back. Rich text and window size parsing are tested on their own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/app/backend/sdl_window.h"
#include "engine/render/backend/gl_renderer.h"
#include "engine/render/batcher.h"
#include "engine/render/color_parse.h"
#include "engine/render/draw_list.h"
#include "engine/render/mesh_library.h"
#include "engine/render/model.h"
#include "engine/render/model_library.h"
#include "engine/render/null_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/rich_text.h"
#include "tests/support/alloc_counter.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
// GCC defines the tested macro under its address sanitizer. Defining this one gives
// IgnoreDriverLeaks its constructor and destructor; otherwise the struct is empty.
#define PETLOOM_LSAN 1
#endif

namespace engine {
namespace {

const std::string kModelsDir = std::string(PETLOOM_SOURCE_DIR) + "/assets/models";

// Compares by straight-line distance, so eps bounds the whole difference and not each axis.
bool near(vec3 a, vec3 b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

// ---------------------------------------------------------------- primitives

struct PrimitiveCase {
  Primitive primitive;
  // The bounds must run from minus this to plus this, so the shape has to be centred on the
  // origin.
  vec3 halfExtent;
  float volume;  // enclosed volume; 0 for open surfaces
  // Flat facets cut inside or outside a curved surface, so round shapes need more slack than the
  // box.
  float volumeTolerance;
};

TEST(RenderPrimitives, MeshesAreWellFormedAndFaceOutwards) {
  constexpr float kPi = 3.14159265f;
  // The volumes are those of the ideal solids. The capsule is a cylinder of radius 0.5 and height
  // 1 plus a full sphere, 0.785 + 0.524 = 1.309. The torus has ring radius 0.375 and tube radius
  // 0.125, which add up to its half extent of 0.5 and give about 0.116.
  const PrimitiveCase cases[] = {
      {Primitive::Box, vec3(0.5f), 1.0f, 1e-4f},
      {Primitive::Sphere, vec3(0.5f), kPi / 6.0f, 0.03f},
      {Primitive::Capsule, vec3(0.5f, 1.0f, 0.5f), kPi * 0.25f + kPi / 6.0f, 0.05f},
      {Primitive::Cylinder, vec3(0.5f), kPi * 0.25f, 0.02f},
      {Primitive::Cone, vec3(0.5f), kPi * 0.25f / 3.0f, 0.01f},
      {Primitive::Plane, vec3(0.5f, 0.0f, 0.5f), 0.0f, 1e-6f},
      {Primitive::Torus, vec3(0.5f, 0.125f, 0.5f), 2.0f * kPi * kPi * 0.375f * 0.125f * 0.125f, 0.01f},
      // the default corner radius 0.18 removes 0.0756 from the unit cube
      {Primitive::RoundedBox, vec3(0.5f), 0.9244f, 0.006f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(primitiveName(c.primitive)));
    const MeshData m = makePrimitive(c.primitive);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // This stops the test on a bad index, because the triangle loop below uses the indices without
    // a check.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());

    // The box starts inside out, so the first vertex replaces both corners.
    vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    EXPECT_TRUE(near(hi, c.halfExtent, 1e-3f) && near(lo, -c.halfExtent, 1e-3f))
        << "bounds " << hi.x << "," << hi.y << "," << hi.z;

    // Every non-degenerate triangle winds counter-clockwise around its vertex normals,
    // and the signed volume (divergence theorem) is the shape's volume, not its negative.
    double volume = 0.0;
    int wrongWay = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      const auto& a = m.vertices[m.indices[t]];
      const auto& b = m.vertices[m.indices[t + 1]];
      const auto& d = m.vertices[m.indices[t + 2]];
      const vec3 face = glm::cross(b.position - a.position, d.position - a.position);
      // Each triangle and the origin span a tetrahedron whose signed volume is a sixth of this
      // product. The parts outside the solid cancel over a closed mesh. For the flat plane at y =
      // 0 every term is zero.
      volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0;
      if (glm::length(face) < 1e-6f) continue;  // collapsed triangles at the poles
      // The three normals are summed because smooth shading tilts each one away from the face, and
      // only their common side matters.
      if (glm::dot(face, a.normal + b.normal + d.normal) <= 0.0f) ++wrongWay;
    }
    EXPECT_EQ(wrongWay, 0);
    EXPECT_NEAR(volume, c.volume, c.volumeTolerance);
  }
}

TEST(RenderPrimitives, LibraryFindsPrimitivesByNameAndRejectsDuplicates) {
  MeshLibrary lib;
  // Relies on the primitives being numbered from 0 up to Count without gaps.
  for (int i = 0; i < static_cast<int>(Primitive::Count); ++i) {
    const auto p = static_cast<Primitive>(i);
    EXPECT_EQ(lib.find(primitiveName(p)), lib.primitive(p));
    EXPECT_EQ(primitiveFromName(primitiveName(p)), p);
  }
  EXPECT_FALSE(lib.find("blob").valid());
  // A default id yields empty mesh data, so a caller can look it up without a check.
  EXPECT_TRUE(lib.data(MeshId{}).vertices.empty());

  const MeshId custom = lib.add("wedge", makeCone(3));
  EXPECT_EQ(lib.find("wedge"), custom);
  EXPECT_EQ(lib.data(custom).vertices.size(), makeCone(3).vertices.size());
  // Adding under a taken name returns the first id and drops the new data: the cone's vertex count
  // is unchanged, not replaced by the box's.
  EXPECT_EQ(lib.add("wedge", makeBox()), custom);
  EXPECT_EQ(lib.data(custom).vertices.size(), makeCone(3).vertices.size());
}

// ---------------------------------------------------------------- models

TEST(RenderModels, PartsReadTheirFieldsAndComposeEulerZXThenY) {
  MeshLibrary meshes;
  std::vector<std::string> messages;
  // The arm combines a pivot, a rotation and an uneven scale, so a wrong order of these steps
  // moves the points checked below. The second part gives its scale as one number and its colour
  // as an array with alpha.
  const Model m = parseModel(R"({"parts":[
      {"name":"arm","mesh":"capsule","pos":[0,1,0],"rot":[0,0,90],"pivot":[0,-0.5,0],"scale":[1,2,3],
       "color":"#ff8000","emission":[0,0,1]},
      {"name":"tilted","mesh":"box","rot":[90,90,0],"color":[0.5,0.25,1,0.5],"scale":2}]})",
                             "figure.json", meshes, &messages);
  // The streamed front() runs only if the expectation fails, and then the list has an element to
  // show.
  EXPECT_TRUE(messages.empty()) << messages.front();
  ASSERT_EQ(m.parts.size(), 2u);
  EXPECT_FALSE(m.fallback);
  EXPECT_EQ(m.name, "figure");
  EXPECT_EQ(m.findPart("tilted"), 1);
  EXPECT_EQ(m.findPart("leg"), -1);

  const ModelPart& arm = m.parts[0];
  EXPECT_EQ(arm.mesh, meshes.primitive(Primitive::Capsule));
  // The hex pair 80 is 128, hence 128 / 255 and not exactly one half.
  EXPECT_TRUE(near(vec3(arm.material.baseColor), vec3(1.0f, 128.0f / 255.0f, 0.0f)));
  EXPECT_TRUE(arm.material.emissive);
  EXPECT_TRUE(near(vec3(arm.material.emission), vec3(0, 0, 1)));
  // The pivot turns with the rotation: the mesh centre swings about pos.
  EXPECT_TRUE(near(vec3(arm.local * vec4(0, 0, 0, 1)), vec3(0.5f, 1.0f, 0.0f)));
  // Scale applies before rotation: the mesh's long Y axis lies along -X after 90 degrees about Z.
  EXPECT_TRUE(near(vec3(arm.local * vec4(0, 1, 0, 0)), vec3(-2.0f, 0.0f, 0.0f)));
  // An extra rotation from an animator turns about the part's origin as well.
  const mat4 swung = modelPartMatrix(arm, glm::angleAxis(glm::radians(-90.0f), vec3(0, 0, 1)));
  // The extra -90 degrees cancels the authored 90, so the pivot offset points down again: 1 - 0.5
  // = 0.5 in y.
  EXPECT_TRUE(near(vec3(swung * vec4(0, 0, 0, 1)), vec3(0.0f, 0.5f, 0.0f)));

  // Z, then X, then Y: X 90 takes up to +Z, then Y 90 takes +Z to +X.
  const ModelPart& tilted = m.parts[1];
  // The length of 2 comes from the single scale value, which applies to all axes.
  EXPECT_TRUE(near(vec3(tilted.local * vec4(0, 1, 0, 0)), vec3(2.0f, 0.0f, 0.0f)));
  EXPECT_FLOAT_EQ(tilted.material.baseColor.a, 0.5f);

  EXPECT_LT(m.boundsMin.y, m.boundsMax.y);
}

struct MalformedCase {
  const char* json;
  // Matched as a substring, so a case can leave out the end of the message.
  const char* expectedMessage;
  bool fallback;
  std::size_t parts;
};

TEST(RenderModels, MalformedInputNamesFilePartAndFieldAndFallsBack) {
  MeshLibrary meshes;
  // Faults in the document, or a parts array with no usable object in it, give the one-part
  // fallback. Faults inside a part keep the part and its neighbours. Part numbers count from 0,
  // and the name follows in brackets only if the part has one.
  const MalformedCase cases[] = {
      {"{\"parts\": [", "model 'bad.json': not valid JSON", true, 1},
      {"[1, 2]", "model 'bad.json': the document must be an object", true, 1},
      {"{\"parts\": 3}", "field 'parts': expected an array", true, 1},
      {"{\"parts\": []}", "field 'parts': the array is empty", true, 1},
      {"{\"parts\": [7]}", "part 0: expected an object", true, 1},
      {R"({"parts":[{"name":"arm","mesh":"blob"}]})", "part 0 ('arm'): field 'mesh': unknown mesh 'blob'", false, 1},
      {R"({"parts":[{"name":"leg"}]})", "part 0 ('leg'): field 'mesh': missing", false, 1},
      {R"({"parts":[{"mesh":"box"},{"name":"head","mesh":"sphere","pos":[1,2]}]})", "part 1 ('head'): field 'pos'", false, 2},
      {R"({"parts":[{"mesh":"box","pos":[1e9,0,0]}]})", "part 0: field 'pos'", false, 1},
      {R"({"parts":[{"mesh":"box","scale":"big"}]})", "part 0: field 'scale'", false, 1},
      {R"({"parts":[{"mesh":"box","color":"#zzz"}]})", "part 0: field 'color'", false, 1},
      {R"({"parts":[{"mesh":"box","emission":12}]})", "part 0: field 'emission'", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> messages;
    const Model m = parseModel(c.json, "bad.json", meshes, &messages);
    ASSERT_FALSE(messages.empty());
    bool found = false;
    // Looks through all messages, since one bad input may report more than one problem.
    for (const auto& msg : messages) found = found || msg.find(c.expectedMessage) != std::string::npos;
    EXPECT_TRUE(found) << messages.front();
    EXPECT_EQ(m.fallback, c.fallback);
    EXPECT_EQ(m.parts.size(), c.parts);
  }

  // Bad fields keep their defaults; an unknown mesh becomes a magenta box.
  std::vector<std::string> messages;
  // Three faults meet in one part. The unknown mesh name makes the part magenta even though its
  // green colour is valid, and one bad element resets the whole position, so x is 0 and not 1.
  const Model m = parseModel(R"({"parts":[{"mesh":"cube","pos":[1,"x",0],"color":"#00ff00"}]})", "bad.json", meshes, &messages);
  ASSERT_EQ(m.parts.size(), 1u);
  EXPECT_EQ(m.parts[0].mesh, meshes.primitive(Primitive::Box));
  EXPECT_TRUE(near(vec3(m.parts[0].material.baseColor), vec3(1, 0, 1)));
  EXPECT_TRUE(near(m.parts[0].position, vec3(0)));

  messages.clear();
  // A file that cannot be opened still yields a usable model, named after the file without its
  // folder and extension, and exactly one message.
  const Model missing = loadModelFile("/nonexistent/dir/ghost.json", meshes, &messages);
  EXPECT_TRUE(missing.fallback);
  EXPECT_EQ(missing.name, "ghost");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("/nonexistent/dir/ghost.json"), std::string::npos);
  EXPECT_NE(messages[0].find("cannot open"), std::string::npos);
}

TEST(RenderModels, ShippedModelsLoadCleanly) {
  MeshLibrary meshes;
  ModelLibrary models(meshes);
  std::vector<std::string> messages;
  const int loaded = models.loadDirectory(kModelsDir, &messages);
  EXPECT_TRUE(messages.empty()) << messages.front();
  // The returned count must match the library's contents, so a file that was counted but not
  // stored, or stored under a name already used, would show here.
  EXPECT_EQ(loaded, static_cast<int>(models.all().size()));
  for (const char* name : {"runner", "cart", "pet", "tree", "coin", "key", "crate", "meat", "fish", "pig", "barrier",
                           "nest", "monster"}) {
    SCOPED_TRACE(name);
    const Model* m = models.find(name);
    ASSERT_NE(m, nullptr);
    EXPECT_FALSE(m->fallback);
    EXPECT_GT(m->boundsMax.y, m->boundsMin.y);
    // The margin lets a part dip up to 0.05 below the ground.
    EXPECT_GE(m->boundsMin.y, -0.05f) << "models stand on y = 0";
  }
  const Model* runner = models.find("runner");
  ASSERT_NE(runner, nullptr);
  // These parts are looked up by name, and findPart gives -1 for a name the model lacks, so
  // renaming one in the model file breaks this check.
  for (const char* part : {"body", "head", "left_arm", "right_arm", "left_leg", "right_leg"})
    EXPECT_GE(runner->findPart(part), 0) << part;
  // Unlike find, whose pointer is checked above, get returns a reference and answers an unknown
  // name with the fallback model.
  EXPECT_TRUE(models.get("no_such_model").fallback);
}

TEST(RenderModels, AppendModelAddsPartsTintAndOneShadow) {
  MeshLibrary meshes;
  const Model m = parseModel(R"({"parts":[{"mesh":"box","pos":[0,0.5,0],"color":"#ffffff"},
                                          {"mesh":"sphere","pos":[0,1.5,0],"scale":2}]})",
                             "two.json", meshes);
  DrawList list;
  const mat4 world = glm::translate(mat4(1.0f), vec3(3, 0, -2));
  ModelDrawOptions opt;
  // The tint multiplies the part's own colour: white's red of 1.0 becomes 0.5.
  opt.tint = Color(0.5f, 1.0f, 1.0f, 1.0f);
  appendModel(list, m, world, opt);
  ASSERT_EQ(list.items.size(), 2u);
  // The parts themselves do not cast, because the model adds a single blob for all of them;
  // otherwise the batcher would add more.
  EXPECT_FALSE(list.items[0].castShadow);
  EXPECT_FLOAT_EQ(list.items[0].material.baseColor.r, 0.5f);
  // The part's local offset (0,1.5,0) is added to the world position (3,0,-2).
  EXPECT_TRUE(near(vec3(list.items[1].world[3]), vec3(3, 1.5f, -2)));
  ASSERT_EQ(list.shadows.size(), 1u);
  EXPECT_NEAR(list.shadows[0].center.x, 3.0f, 1e-4f);
  EXPECT_NEAR(list.shadows[0].center.z, -2.0f, 1e-4f);
  EXPECT_GT(list.shadows[0].radius, 0.5f);

  // Posed locals replace the authored ones; a model high above the ground casts no blob.
  list.clear();
  // One matrix per part, in the order of the model's parts.
  const mat4 posed[2] = {glm::translate(mat4(1.0f), vec3(1, 0, 0)), mat4(1.0f)};
  opt.partLocals = posed;
  appendModel(list, m, glm::translate(mat4(1.0f), vec3(0, 50, 0)), opt);
  // The height is 50 and not 50.5, which shows that the authored 0.5 was replaced and not added to
  // the pose.
  EXPECT_TRUE(near(vec3(list.items[0].world[3]), vec3(1, 50, 0)));
  EXPECT_TRUE(list.shadows.empty());
}

// ---------------------------------------------------------------- rich text

struct ExpectedRun {
  TextRun::Kind kind;
  // Compared for text runs only; sprite runs leave it empty.
  std::string text;
  Color color;
  // The sprite's number, or -1 for a text run.
  int sprite;
};

TEST(RenderRichText, TagsSplitTextIntoColouredRunsAndSprites) {
  const Color base(1.0f);
  // The results are dereferenced unchecked, so these names must stay in the colour table.
  const Color orange = *namedColor("orange");
  const Color red = *namedColor("red");
  const Color blue = *namedColor("blue");
  const Color hex(1.0f, 0x88 / 255.0f, 0.0f, 1.0f);
  using K = TextRun::Kind;
  // Colour tags nest: closing one returns to the colour outside it, and an unclosed one lasts to
  // the end. Unknown tags and bad values stay in the text as written. A stray closing tag changes
  // no colour but is removed and still splits the run, so "x</color>y" gives two.
  const struct {
    const char* input;
    std::vector<ExpectedRun> runs;
  } cases[] = {
      {"plain", {{K::Text, "plain", base, -1}}},
      {"", {}},
      {"a<color=orange>b</color>c", {{K::Text, "a", base, -1}, {K::Text, "b", orange, -1}, {K::Text, "c", base, -1}}},
      {"<color=#ff8800>x</color>", {{K::Text, "x", hex, -1}}},
      {"<color=\"#ff8800\">x", {{K::Text, "x", hex, -1}}},
      {"<color=red>a<color=blue>b</color>c</color>d",
       {{K::Text, "a", red, -1}, {K::Text, "b", blue, -1}, {K::Text, "c", red, -1}, {K::Text, "d", base, -1}}},
      {"x<sprite=3>y", {{K::Text, "x", base, -1}, {K::Sprite, "", base, 3}, {K::Text, "y", base, -1}}},
      {"<color=red><sprite=12></color>", {{K::Sprite, "", red, 12}}},
      {"<b>bold</b>", {{K::Text, "<b>bold</b>", base, -1}}},
      {"<color=nope>x", {{K::Text, "<color=nope>x", base, -1}}},
      {"<sprite=x>", {{K::Text, "<sprite=x>", base, -1}}},
      {"a < b", {{K::Text, "a < b", base, -1}}},
      {"x</color>y", {{K::Text, "x", base, -1}, {K::Text, "y", base, -1}}},
      {"关卡 <color=gold>1</color>", {{K::Text, "关卡 ", base, -1}, {K::Text, "1", *namedColor("gold"), -1}}},
  };
  // Shared by all cases, so the parser must discard the old runs; leftovers would fail the size
  // check.
  std::vector<TextRun> runs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string_view in(c.input);
    parseRichText(in, base, runs);
    ASSERT_EQ(runs.size(), c.runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].kind, c.runs[i].kind);
      if (runs[i].kind == K::Text) {
        // A run stores a byte offset and length into the input, not characters. In the last case
        // the two Chinese characters take 6 bytes, the space 1 and the tag 12, so "1" starts at
        // 19.
        EXPECT_EQ(in.substr(runs[i].offset, runs[i].length), c.runs[i].text);
      }
      EXPECT_EQ(runs[i].color, c.runs[i].color);
      EXPECT_EQ(runs[i].sprite, c.runs[i].sprite);
    }
  }
}

TEST(RenderRichText, Utf8DecodingReplacesMalformedBytes) {
  // A truncated sequence gives one U+FFFD per byte, but an overlong form or a surrogate gives one
  // for the whole sequence. The literal "\xFF" "a" is split because a hex escape would otherwise
  // take the "a" as another digit.
  const struct {
    std::string input;
    std::vector<char32_t> codes;
  } cases[] = {
      {"A", {U'A'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE5\x85\xB3\xE5\x8D\xA1", {0x5173, 0x5361}},  // 关卡
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\xFF" "a", {0xFFFD, U'a'}},
      {"\xE5\x85", {0xFFFD, 0xFFFD}},  // truncated
      {"\xC0\xAF", {0xFFFD}},          // overlong
      {"\xED\xA0\x80", {0xFFFD}},      // surrogate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::vector<char32_t> got;
    // The decoder moves i forward itself. It must do so on malformed bytes too, or this loop would
    // not end.
    for (std::size_t i = 0; i < c.input.size();) got.push_back(decodeUtf8(c.input, i));
    EXPECT_EQ(got, c.codes);
  }
}

// ---------------------------------------------------------------- draw list, batching, null renderer

void fillBusyFrame(DrawList& list, const MeshLibrary& meshes, const Model& model, int frame) {
  // Clearing must keep the list's storage, or the allocation test would count new memory on each
  // refill.
  list.clear();
  for (int i = 0; i < 400; ++i) {
    Material m;
    // Every tenth item is translucent and every second one casts a shadow: 40 and 200 of the 400.
    m.baseColor = Color(0.1f * (i % 7), 0.5f, 1.0f, i % 10 == 0 ? 0.5f : 1.0f);
    const auto p = static_cast<Primitive>(i % 4);
    list.add(meshes.primitive(p), glm::translate(mat4(1.0f), vec3(i * 0.1f, 0.5f, frame * 0.01f)), m, i % 2 == 0);
  }
  // Each copy adds one item per part, so the two-part model used by the callers adds 40.
  for (int i = 0; i < 20; ++i) appendModel(list, model, glm::translate(mat4(1.0f), vec3(i, 0, 0)));
  UiQuad q;
  q.rect = vec4(10, 10, 200, 60);
  q.cornerRadius = 12;
  q.fill = UiFill::Radial;
  // Steps through 0, 0.25, 0.5 and 0.75, so the frames differ without changing in size.
  q.fillAmount = 0.25f * (frame % 4);
  list.addQuad(q);
  UiText& t = list.addText("<color=orange>Score</color> 12345 关卡 1", vec2(20, 40), 36, Color(1.0f));
  t.outline = 2.0f;
  list.addText("second line of text", vec2(20, 80), 24, Color(1.0f), TextAlign::Center);
}

TEST(RenderDrawList, RefillingAfterWarmUpAllocatesNothing) {
  MeshLibrary meshes;
  const Model model = parseModel(R"({"parts":[{"mesh":"sphere"},{"mesh":"box","pos":[0,1,0]}]})", "m.json", meshes);
  DrawList list;
  Batcher batcher;
  NullRenderer null;
  std::vector<TextRun> runs;
  // Reserved up front so that growth of the test's own vector is not counted as an allocation.
  runs.reserve(16);
  const auto frame = [&](int f) {
    fillBusyFrame(list, meshes, model, f);
    batcher.build(list, meshes.size());
    null.begin(540, 960);
    null.draw(list);
    null.end();
    for (const UiText& t : list.texts) parseRichText(list.text(t), t.color, runs);
  };
  // Two warm-up frames let the buffers grow to their full size before counting starts.
  frame(0);
  frame(1);
  const auto before = alloc_counter::count();
  for (int f = 2; f < 12; ++f) frame(f);
  EXPECT_EQ(alloc_counter::count() - before, 0u);
  // 400 single items plus 20 models of two parts.
  EXPECT_EQ(list.items.size(), 440u);
  EXPECT_EQ(list.text(list.texts[1]), "second line of text");
  // The interface keeps quads and texts in one sequence in the order they were added, which is
  // what lets later ones cover earlier ones.
  ASSERT_EQ(list.ui.size(), 3u);
  EXPECT_EQ(list.ui[0].kind, UiCommand::Kind::Quad);
  EXPECT_EQ(list.ui[2].kind, UiCommand::Kind::Text);
}

TEST(RenderDrawList, BatcherGroupsByMeshTextureAndBlendOpaqueFirst) {
  MeshLibrary meshes;
  const Model model = parseModel(R"({"parts":[{"mesh":"sphere"},{"mesh":"box","pos":[0,1,0]}]})", "m.json", meshes);
  DrawList list;
  fillBusyFrame(list, meshes, model, 0);
  Material textured;
  // No texture has to exist for this id: build receives only the list and the mesh count, and the
  // id serves to separate this box from the untextured ones.
  textured.texture = TextureId{3};
  list.add(meshes.primitive(Primitive::Box), mat4(1.0f), textured);
  list.add(MeshId{}, mat4(1.0f), Material{});           // no mesh: skipped
  list.add(MeshId{999}, mat4(1.0f), Material{});        // unknown mesh: skipped
  Material invisible;
  invisible.baseColor.a = 0.0f;
  list.add(meshes.primitive(Primitive::Box), mat4(1.0f), invisible);  // fully transparent: skipped

  Batcher b;
  b.build(list, meshes.size());
  // Four opaque primitives, the textured box, and translucent boxes and capsules (every tenth
  // item, which always lands on mesh 0 or 2).
  std::set<std::tuple<int, int, bool>> keys;
  std::size_t total = 0;
  bool seenTransparent = false;
  for (const Batch& batch : b.batches()) {
    // The insertion fails if the key is already there, so two batches sharing mesh, texture and
    // blending are caught.
    EXPECT_TRUE(keys.insert({batch.mesh.value, batch.texture.value, batch.transparent}).second) << "one batch per key";
    if (batch.transparent) {
      seenTransparent = true;
    } else {
      EXPECT_FALSE(seenTransparent) << "opaque batches come first";
    }
    // A batch is a range in the shared instance array, so its items must lie next to each other.
    for (std::uint32_t i = batch.first; i < batch.first + batch.count; ++i) {
      const bool alpha = b.instances()[i].color.a < 0.999f;
      EXPECT_EQ(alpha, batch.transparent);
    }
    total += batch.count;
  }
  // The 440 items of the busy frame plus the textured box; the three skipped items must not be
  // counted.
  EXPECT_EQ(total, 441u);
  EXPECT_EQ(b.batches().size(), 7u);
  EXPECT_LT(b.batches().size(), 100u);
  // 200 casting primitives + 20 model blobs.
  EXPECT_EQ(b.blobs().size(), 220u);
}

TEST(RenderNull, CountsWithoutDrawingAndHandsOutTextures) {
  MeshLibrary meshes;
  NullRenderer r;
  r.setMeshes(&meshes);
  DrawList list;
  list.add(meshes.primitive(Primitive::Box), mat4(1.0f), Material{});
  list.add(meshes.primitive(Primitive::Sphere), mat4(1.0f), Material{});
  r.begin(100, 100);
  r.draw(list);
  r.draw(list);
  r.end();
  // Two draws of two items add up within a frame, and the next begin sets the count back to zero.
  EXPECT_EQ(r.stats().instances, 4u);
  EXPECT_EQ(r.stats().drawCalls, 0u);
  r.begin(100, 100);
  EXPECT_EQ(r.stats().instances, 0u);

  std::vector<std::uint8_t> px;
  int w = -1, h = -1;
  // There is no image to read, so the call fails and also overwrites the -1 in the width with 0.
  EXPECT_FALSE(r.readPixels(px, w, h));
  EXPECT_EQ(w, 0);

  const std::uint8_t rgba[4] = {255, 255, 255, 255};
  const TextureId a = r.createTexture(1, 1, rgba), b = r.createTexture(1, 1, rgba);
  EXPECT_TRUE(a.valid() && b.valid());
  EXPECT_NE(a, b);
  EXPECT_FALSE(r.createTexture(0, 1, rgba).valid());

  // Tags take no room: only the visible "ab" is measured.
  EXPECT_EQ(r.measureText("<color=red>ab</color>", 20), r.measureText("ab", 20));
  EXPECT_GT(r.measureText("abcd", 20).x, r.measureText("ab", 20).x);
  EXPECT_FLOAT_EQ(r.measureText("ab\ncd", 20).y, 2.0f * r.measureText("ab", 20).y);
}

TEST(RenderWindowConfig, SizeTextParses) {
  // "10x10" is well formed but refused as too small. For "fullscreen" the loop compares only the
  // flag, not the width and height in its row.
  const struct {
    const char* text;
    bool ok;
    int w, h;
    bool fullscreen;
  } cases[] = {
      {"720x1280", true, 720, 1280, false}, {"fullscreen", true, 540, 960, true}, {"720", false, 0, 0, false},
      {"x1280", false, 0, 0, false},        {"720x", false, 0, 0, false},         {"10x10", false, 0, 0, false},
      {"720x1280x3", false, 0, 0, false},   {"-5x100", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto cfg = WindowConfig::fromSizeText(c.text);
    // Must stop the test on a mismatch, since the config is dereferenced below when ok is true.
    ASSERT_EQ(cfg.has_value(), c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(cfg->fullscreen, c.fullscreen);
    if (!c.fullscreen) {
      EXPECT_EQ(cfg->width, c.w);
      EXPECT_EQ(cfg->height, c.h);
    }
  }
}

// ---------------------------------------------------------------- windowed smoke test

void buildDemoFrame(DrawList& list, const MeshLibrary& meshes, const ModelLibrary& models, int w, int h) {
  list.clear();
  const vec3 eye(1.6f, 4.2f, 7.5f), target(0.0f, 1.0f, -1.5f);
  list.camera.view = glm::lookAt(eye, target, vec3(0, 1, 0));
  // The aspect is a division by h, so the drawable must not have zero height.
  list.camera.proj = glm::perspective(glm::radians(55.0f), static_cast<float>(w) / static_cast<float>(h), 0.1f, 200.0f);
  list.camera.position = eye;

  const auto at = [](vec3 p, float yawDeg = 0.0f, float s = 1.0f) {
    // Matrices apply from right to left: scale, then turn, then move, so neither the scale nor the
    // yaw affects the position.
    return glm::scale(glm::rotate(glm::translate(mat4(1.0f), p), glm::radians(yawDeg), vec3(0, 1, 0)), vec3(s));
  };
  Material grass;
  grass.baseColor = Color(0.56f, 0.82f, 0.42f, 1.0f);
  list.add(meshes.primitive(Primitive::Plane), glm::scale(mat4(1.0f), vec3(200, 1, 200)), grass);
  Material path;
  path.baseColor = Color(0.98f, 0.86f, 0.62f, 1.0f);
  // The slab is 0.1 thick around y = -0.04, so its top lies at 0.01, just above the grass at 0.
  // With both at the same height the surfaces would flicker in the depth test.
  list.add(meshes.primitive(Primitive::RoundedBox), glm::scale(glm::translate(mat4(1.0f), vec3(0, -0.04f, -20)), vec3(3.4f, 0.1f, 60)),
           path);
  for (int i = 0; i < 12; ++i) {
    Material stripe;
    stripe.baseColor = Color(1.0f, 0.95f, 0.82f, 1.0f);
    // The stripes span y 0.01 to 0.03, so their tops stand clear of the path.
    list.add(meshes.primitive(Primitive::Box), glm::scale(glm::translate(mat4(1.0f), vec3(0, 0.02f, 2 - i * 4.0f)), vec3(0.25f, 0.02f, 1.4f)),
             stripe);
  }

  appendModel(list, models.get("runner"), at(vec3(0, 0, 0), 25));
  appendModel(list, models.get("pet"), at(vec3(-1.1f, 0, 0.6f), 30, 0.8f));
  for (int i = 0; i < 8; ++i) {
    const float z = 1.0f - i * 5.0f;
    // The remainders of i vary offset, turn and size, so the row looks uneven yet is the same on
    // every run.
    appendModel(list, models.get("tree"), at(vec3(-3.6f - (i % 2) * 0.9f, 0, z), i * 40.0f, 1.0f + 0.15f * (i % 3)));
    appendModel(list, models.get("tree"), at(vec3(3.8f + (i % 3) * 0.6f, 0, z - 2.0f), i * 70.0f, 0.9f + 0.1f * (i % 2)));
  }
  for (int i = 0; i < 6; ++i) appendModel(list, models.get("coin"), at(vec3(0, 0.3f, -2.0f - i * 1.3f), 20.0f * i, 0.8f));
  appendModel(list, models.get("crate"), at(vec3(-1.3f, 0, -6), 15, 0.9f));
  appendModel(list, models.get("barrier"), at(vec3(1.0f, 0, -11), 0, 0.9f));
  appendModel(list, models.get("monster"), at(vec3(-0.6f, 0, -17), 10, 1.3f));
  appendModel(list, models.get("cart"), at(vec3(2.0f, 0, -4), -30));
  appendModel(list, models.get("key"), at(vec3(1.4f, 0.4f, -8), 30, 0.8f));
  appendModel(list, models.get("meat"), at(vec3(-1.2f, 0.1f, -9.5f), 20));
  appendModel(list, models.get("nest"), at(vec3(2.6f, 0, 0.5f), 0, 0.9f));

  // Interface: a level banner, a coin counter with a progress bar, and a button.
  const float W = static_cast<float>(w), H = static_cast<float>(h), u = W / 540.0f;
  UiQuad shadow;
  // The layout is written for a width of 540 and scaled by u: at 1080 pixels u is 2 and this quad
  // is 380 wide. The vec4 holds x, y, width and height.
  shadow.rect = vec4(W * 0.5f - 95 * u, H - 112 * u, 190 * u, 74 * u);
  shadow.color = Color(0.1f, 0.15f, 0.35f, 0.25f);
  shadow.cornerRadius = 37 * u;
  list.addQuad(shadow);
  // Starts as a copy to keep the size and rounding, then moves by 5 units so that the darker quad,
  // added first, shows along one edge.
  UiQuad banner = shadow;
  banner.rect.y += 5 * u;
  banner.color = Color(1.0f, 1.0f, 1.0f, 0.92f);
  list.addQuad(banner);
  // Here rect.w is the vec4's fourth component, the height, so the text is placed at the banner's
  // middle.
  list.addText("关卡 <color=#ff8a1f>1</color>", vec2(W * 0.5f, banner.rect.y + banner.rect.w * 0.5f), 40 * u,
               Color(0.22f, 0.27f, 0.45f, 1.0f), TextAlign::Center);

  UiQuad pill;
  pill.rect = vec4(18 * u, H - 92 * u, 128 * u, 50 * u);
  pill.color = Color(0.15f, 0.2f, 0.4f, 0.45f);
  pill.cornerRadius = 26 * u;
  list.addQuad(pill);
  UiQuad coinIcon;
  coinIcon.rect = vec4(25 * u, H - 85 * u, 36 * u, 36 * u);
  coinIcon.color = Color(1.0f, 0.8f, 0.2f, 1.0f);
  // A radius of half the side turns the square into a circle; the timer below does the same with
  // 28 of 56.
  coinIcon.cornerRadius = 18 * u;
  list.addQuad(coinIcon);
  UiText& coins = list.addText("128", vec2(70 * u, H - 67 * u), 28 * u, Color(1.0f), TextAlign::Left);
  coins.outline = 2.5f * u;
  coins.outlineColor = Color(0.12f, 0.16f, 0.35f, 1.0f);

  UiQuad track;
  track.rect = vec4(W * 0.5f - 150 * u, H - 142 * u, 300 * u, 16 * u);
  track.color = Color(1.0f, 1.0f, 1.0f, 0.5f);
  track.cornerRadius = 8 * u;
  list.addQuad(track);
  // The bar keeps the track's rectangle and is cut by its fill amount: 0.62 of 300 units shows
  // 186.
  UiQuad bar = track;
  bar.color = Color(0.36f, 0.85f, 0.45f, 1.0f);
  bar.fill = UiFill::Horizontal;
  bar.fillAmount = 0.62f;
  list.addQuad(bar);

  UiQuad timer;
  timer.rect = vec4(W - 78 * u, H - 92 * u, 56 * u, 56 * u);
  timer.color = Color(1.0f, 0.55f, 0.25f, 1.0f);
  timer.cornerRadius = 28 * u;
  timer.fill = UiFill::Radial;
  timer.fillAmount = 0.7f;
  list.addQuad(timer);

  UiQuad button;
  button.rect = vec4(W * 0.5f - 120 * u, 60 * u, 240 * u, 76 * u);
  button.color = Color(0.2f, 0.45f, 0.15f, 0.35f);
  button.cornerRadius = 30 * u;
  list.addQuad(button);
  // The face repeats the darker quad 6 units away and is added second, so the first one remains
  // visible as a rim.
  button.rect.y += 6 * u;
  button.color = Color(0.42f, 0.84f, 0.32f, 1.0f);
  list.addQuad(button);
  UiText& go = list.addText("GO!", vec2(W * 0.5f, button.rect.y + button.rect.w * 0.5f), 38 * u, Color(1.0f), TextAlign::Center);
  go.shadowOffset = vec2(0, -3 * u);
  go.shadowColor = Color(0.1f, 0.35f, 0.1f, 0.6f);
}

// The system's D-Bus and GL driver keep a few allocations for the life of the process;
// they are not ours, so the leak checker ignores what is allocated while they start.
struct IgnoreDriverLeaks {
#ifdef PETLOOM_LSAN
  // Disable and enable must come in pairs on the same thread, which tying them to a scope ensures
  // even when an ASSERT returns early.
  IgnoreDriverLeaks() { __lsan_disable(); }
  ~IgnoreDriverLeaks() { __lsan_enable(); }
#endif
};

TEST(RenderWindowed, DemoFrameIsColourfulAndBatched) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // Declared before the renderer, so on an early return the renderer is destroyed first, while the
  // window still exists.
  SdlWindow window;
  WindowConfig cfg;
  cfg.width = 540;
  cfg.height = 960;
  cfg.vsync = false;
  std::unique_ptr<Renderer> renderer;
  {
    // The inner scope ends the exemption right after start-up; leaks from the drawing below are
    // still reported.
    IgnoreDriverLeaks ignore;
    ASSERT_TRUE(window.open(cfg));
    // Made only after the window is open, because GL calls need a current context.
    renderer = createGlRenderer();
  }
  {
    ASSERT_NE(renderer, nullptr);
    MeshLibrary meshes;
    ModelLibrary models(meshes);
    models.loadDirectory(kModelsDir);
    renderer->setMeshes(&meshes);
    DrawList list;
    // The drawable size in pixels can differ from the requested 540x960, for example on a
    // high-density screen, so the scene is laid out from the real one.
    const ivec2 size = window.drawableSize();
    ASSERT_GT(size.x, 0);
    std::vector<WindowEvent> events;
    window.pollEvents(events);
    buildDemoFrame(list, meshes, models, size.x, size.y);
    renderer->begin(size.x, size.y);
    renderer->draw(list);
    renderer->end();

    EXPECT_GT(list.items.size(), 150u);
    EXPECT_LT(renderer->stats().drawCalls, 40u) << "items are drawn in instanced batches";
    // Every item in the list must be drawn, so the low number of draw calls cannot come from
    // dropped items.
    EXPECT_EQ(renderer->stats().instances, list.items.size());

    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Read before the swap, after which the contents of a GL back buffer are undefined.
    ASSERT_TRUE(renderer->readPixels(px, w, h));
    ASSERT_EQ(px.size(), static_cast<std::size_t>(w) * h * 4);
    std::set<std::uint32_t> colours;
    // Packs red, green and blue into one number and leaves alpha out. A blank or flat image would
    // give only a few distinct values, far below 2000.
    for (std::size_t i = 0; i < px.size(); i += 4)
      colours.insert(std::uint32_t(px[i]) << 16 | std::uint32_t(px[i + 1]) << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 2000u);

    const std::string shot = (std::filesystem::path(testing::TempDir()) / "petloom_render_smoke.png").string();
    EXPECT_TRUE(saveScreenshotPng(*renderer, shot));
    EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    // Set this variable to a file path to keep the picture for viewing; a file already there is
    // replaced.
    if (const char* keep = std::getenv("PETLOOM_RENDER_SHOT")) std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    window.swap();
  }
  // The renderer goes before the window, because releasing GL objects needs the context to be
  // alive.
  renderer.reset();
  window.close();
}

}  // namespace
}  // namespace engine
