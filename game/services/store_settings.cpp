#include "game/services/store_settings.h"

#include "engine/log/log.h"
#include "engine/storage/files.h"
#include "game/core/singleton_config_asset.h"
#include "game/data/json_fields.h"

namespace petloom {

namespace {

using engine::Json;

void readProducts(const Json& root, LocalStoreSettings& s, JsonReport& r) {
  const Json* list = FindArray(root, "products", r, "");
  if (!list) {
    if (!root.contains("products")) r.problem("/products", "missing");
    return;
  }
  std::vector<LocalStoreProduct> out;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& p = (*list)[i];
    const std::string at = JsonChild("/products", i);
    if (!p.is_object()) {
      r.problem(at, "expected an object");
      continue;
    }
    LocalStoreProduct product;
    ReadString(p, "id", product.id, r, at);
    ReadString(p, "title", product.title, r, at);
    ReadString(p, "gives", product.gives, r, at);
    ReadString(p, "price", product.price, r, at);
    ReadBool(p, "available", product.available, r, at);
    if (product.id.empty()) {
      r.problem(JsonChild(at, "id"), "missing or empty; the product is left out");
      continue;
    }
    if (product.title.empty()) product.title = product.id;
    if (product.price.empty()) r.problem(JsonChild(at, "price"), "missing or empty");
    out.push_back(std::move(product));
  }
  s.products = std::move(out);
}

}  // namespace

LocalStoreSettings LocalStoreSettings::FromJson(const Json& root, JsonReport& r) {
  LocalStoreSettings s;
  if (!root.is_object()) {
    r.problem("", "expected an object");
    return s;
  }
  readProducts(root, s, r);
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
  JsonReport report(kFile);
  return Load(assetsDir(), report);
}

}  // namespace petloom
