/*
 * Turns the store's JSON file into LocalStoreSettings. LoadShipped calls Load, which reads and
 * parses the file and passes the root to FromJson; that reads the products with their texts, then
 * the single settings. Problems are collected in a JsonReport and do not stop the reading, so a
 * caller gets usable settings back even from a bad file. The language is chosen later, when Title
 * or Gives is asked.
 */
#include "game/services/store_settings.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

namespace {

using engine::Json;

// The language's enum value is the index. Other equals the array's size, so it fails the bound
// check and gives English. The result refers into the product and is valid only as long as the
// product is.
const std::string& inLanguage(const std::array<std::string, LocalStoreProduct::kTranslated>& texts,
                              const std::string& english, engine::Language language) {
  const auto i = static_cast<std::size_t>(language);
  return i < texts.size() && !texts[i].empty() ? texts[i] : english;
}

// "title" or "gives": a plain English text, or texts by language code (see the header).
void readTexts(const Json& product, std::string_view key, std::string& english,
               std::array<std::string, LocalStoreProduct::kTranslated>& texts, JsonReport& r, std::string_view at) {
  const auto it = product.find(key);
  if (it == product.end()) return;
  const std::string field = JsonChild(at, key);
  if (it->is_string()) {
    // The translations stay empty here, so every language reads this text and no warning is due.
    english = it->get<std::string>();
    return;
  }
  if (!it->is_object()) {
    r.problem(field, "expected a text or texts by language");
    return;
  }
  const auto en = it->find("en");
  // Without a usable "en" the English text stays as it came in, empty for a new product; the
  // translations are still read.
  if (en != it->end() && en->is_string())
    english = en->get<std::string>();
  else
    r.problem(JsonChild(field, "en"), "missing or not a text");
  std::string missing;
  // An empty text counts as missing. The codes are joined into one list, so a field lacking
  // several languages gives one problem and not one for each.
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::string_view code = engine::languageCode(static_cast<engine::Language>(i));
    const auto text = it->find(code);
    if (text != it->end() && text->is_string() && !text->get<std::string>().empty()) {
      texts[i] = text->get<std::string>();
      continue;
    }
    texts[i].clear();
    missing += missing.empty() ? "" : ", ";
    missing += code;
  }
  if (!missing.empty()) r.problem(field, "no text for " + missing + "; those read English");
  // The loop above looks only for known codes; this one goes through the keys actually present, to
  // catch a mistyped or unsupported code.
  for (const auto& [code, text] : it->items()) {
    if (code == "en") continue;
    if (engine::languageFromCode(code) == engine::Language::Other)
      r.problem(JsonChild(field, code), "not a language the game shows; left out");
  }
}

void readProducts(const Json& root, LocalStoreSettings& s, JsonReport& r) {
  const Json* list = FindArray(root, "products", r, "");
  if (!list) {
    if (!root.contains("products")) r.problem("/products", "missing");
    return;
  }
  std::vector<LocalStoreProduct> out;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& p = (*list)[i];
    // The index is the place in the file, not in `out`: the second entry is reported as number 1
    // even when the first was left out.
    const std::string at = JsonChild("/products", i);
    if (!p.is_object()) {
      r.problem(at, "expected an object");
      continue;
    }
    LocalStoreProduct product;
    ReadString(p, "id", product.id, r, at);
    readTexts(p, "title", product.title, product.titles, r, at);
    readTexts(p, "gives", product.gives, product.givesIn, r, at);
    ReadString(p, "price", product.price, r, at);
    ReadBool(p, "available", product.available, r, at);
    // Checked after the other fields are read, so their problems are reported even for a product
    // that is then left out.
    if (product.id.empty()) {
      r.problem(JsonChild(at, "id"), "missing or empty; the product is left out");
      continue;
    }
    // Has to follow the id check, which makes sure this fallback is not empty. A missing price is
    // only reported, and the product stays on the list.
    if (product.title.empty()) product.title = product.id;
    if (product.price.empty()) r.problem(JsonChild(at, "price"), "missing or empty");
    out.push_back(std::move(product));
  }
  s.products = std::move(out);
}

}  // namespace

const std::string& LocalStoreProduct::Title(engine::Language language) const {
  return inLanguage(titles, title, language);
}

const std::string& LocalStoreProduct::Gives(engine::Language language) const {
  return inLanguage(givesIn, gives, language);
}

LocalStoreSettings LocalStoreSettings::FromJson(const Json& root, JsonReport& r) {
  LocalStoreSettings s;
  if (!root.is_object()) {
    r.problem("", "expected an object");
    return s;
  }
  readProducts(root, s, r);
  // Written as "not at least zero" so that a value that is not a number would fail as well. A
  // stored -1 is reported and becomes the default 0.3.
  if (ReadFloat(root, "initSeconds", s.initSeconds, r, "") && !(s.initSeconds >= 0.0f)) {
    r.problem("/initSeconds", "must not be negative");
    s.initSeconds = 0.3f;
  }
  if (ReadFloat(root, "purchaseDelaySeconds", s.purchaseDelaySeconds, r, "") && !(s.purchaseDelaySeconds >= 0.0f)) {
    r.problem("/purchaseDelaySeconds", "must not be negative");
    s.purchaseDelaySeconds = 0.0f;
  }
  std::string answer;
  if (ReadString(root, "answer", answer, r, "")) {
    // An unknown word is reported and leaves the answer at its default, Ask.
    if (answer == "ask") s.answer = LocalStoreAnswer::Ask;
    else if (answer == "buy") s.answer = LocalStoreAnswer::Buy;
    else if (answer == "cancel") s.answer = LocalStoreAnswer::Cancel;
    else if (answer == "fail") s.answer = LocalStoreAnswer::Fail;
    else r.problem("/answer", "expected \"ask\", \"buy\", \"cancel\" or \"fail\"; the dialog asks");
  }
  ReadBool(root, "failInitialize", s.failInitialize, r, "");
  ReadBool(root, "deliverAgainAtStart", s.deliverAgainAtStart, r, "");
  return s;
}

LocalStoreSettings LocalStoreSettings::Load(const std::filesystem::path& assets, JsonReport& r) {
  const std::filesystem::path file = assets / kFile;
  const std::optional<std::string> text = engine::files::readAll(file);
  if (!text) {
    // The second look at the file only chooses the wording. Either way the caller gets default
    // settings, which hold no products.
    r.problem("", engine::files::exists(file) ? "unreadable" : "file missing");
    return {};
  }
  const Json root = Json::parse(*text, nullptr, false);
  if (root.is_discarded()) {
    r.problem("", "not valid JSON");
    return {};
  }
  return FromJson(root, r);
}

LocalStoreSettings LocalStoreSettings::LoadShipped() {
  // Load's own problems carry an empty field, so the file name given here is what identifies them.
  JsonReport report(kFile);
  return Load(assetsDir(), report);
}

}  // namespace petloom
