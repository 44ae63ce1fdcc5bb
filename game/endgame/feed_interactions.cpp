/*
 * Shows how much of a nest's required food or pieces has been delivered, as counters and a
 * progress fill. Init either puts an area in its complete state or fills the counters from the
 * current and required lists and hands the cart actions to BaseInteraction. Later updates change
 * one number, redraw its text and, for a delivered amount, pass the new ratio to ShowProgress,
 * which tweens the bar. The display links are checked at each use, so a missing text, tick, bar,
 * image or volume is skipped.
 */
#include "game/endgame/feed_interactions.h"

#include <fmt/format.h>

#include "engine/physics/volume.h"
#include "engine/scene/game_object.h"
#include "engine/tween/builders.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace petloom {

namespace {
constexpr float kProgressTweenTime = 0.2f;

// These slots are fixed by hand in Connect and in the header's UpdateCurrent and UpdateTotal
// calls, so a change of order must be made in all of them. Kinds that are not food give -1, which
// callers must test before indexing.
int counterIndex(CartItemType kind) {
  switch (kind) {
    case CartItemType::Meat: return 0;
    case CartItemType::Pig: return 1;
    case CartItemType::Fish: return 2;
    default: return -1;
  }
}

template <class... Args>
void setText(const engine::Ref<engine::Text>& t, fmt::format_string<Args...> f, Args&&... args) {
  engine::Text* text = t.get();
  if (!text) return;
  char buf[64];
  // format_to_n writes at most 64 characters and adds no terminator, so the text is taken up to
  // r.out; anything longer is cut.
  const auto r = fmt::format_to_n(buf, sizeof buf, f, std::forward<Args>(args)...);
  text->text.assign(buf, r.out);
}
}  // namespace

// ---------------------------------------------------------------- shared display

void FeedDisplayInteraction::ConnectDisplay(const DisplayLinks& links) {
  completeImage_.reset(links.completeImage);
  collider_.reset(links.interactionCollider);
  progress_.reset(links.progress);
}

void FeedDisplayInteraction::onDestroy() {
  // Stopped before the base teardown, so the tween does not go on after the component it targets.
  progressTween_.kill();
  BaseInteraction::onDestroy();
}

bool FeedDisplayInteraction::ShowsComplete() const {
  auto* img = completeImage_.get();
  return img && img->activeSelf();
}

// The progress bar's object goes with the volume: both are on while the area still takes items and
// off once it is complete.
void FeedDisplayInteraction::ShowComplete(bool complete) {
  if (auto* img = completeImage_.get()) img->setActive(complete);
  if (auto* v = collider_.get()) v->setEnabled(!complete);
  if (auto* p = progress_.get()) p->gameObject().setActive(!complete);
}

// Showing a counter leaves its tick alone, since Refresh decides that from the numbers; hiding it
// always clears the tick.
void FeedDisplayInteraction::ShowCounter(FeedCounter& c, bool shown) {
  if (auto* t = c.text.get()) t->gameObject().setActive(shown);
  if (!shown)
    if (auto* tick = c.tick.get()) tick->setActive(false);
}

void FeedDisplayInteraction::ShowProgress(int current, int total) {
  // Also keeps the division below from a zero total.
  if (total <= 0) return;
  const float value = static_cast<float>(current) / static_cast<float>(total);
  // Equal amounts give exactly the same quotient, so a repeated call does not restart the tween.
  // The starting value of -1 lets the first ratio through, even 0.
  if (value == lastProgress_) return;
  // Holds the ratio the bar is heading for, so ShownProgress can differ from the visible fill
  // during the tween.
  lastProgress_ = value;
  engine::Image* bar = progress_.get();
  if (!bar) return;
  engine::Ref<engine::Image> ref(bar);
  // The old tween must stop first, or two would write the same fill. The new one starts from
  // wherever the bar stands.
  progressTween_.kill();
  progressTween_ = engine::tw::to([ref] { return ref ? ref->fillAmount : 0.0f; },
                                  [ref](float v) {
                                    if (auto* b = ref.get()) b->fillAmount = v;  // out-back overshoots on purpose
                                  },
                                  value, kProgressTweenTime)
                       .ease(engine::Ease::OutBack)
                       .target(*this);
}

// ---------------------------------------------------------------- food

void FeedFoodInteraction::Connect(const Links& links) {
  counters_[0].text.reset(links.fruitText);
  counters_[1].text.reset(links.pigText);
  counters_[2].text.reset(links.fishText);
  counters_[0].tick.reset(links.fruitTick);
  counters_[1].tick.reset(links.pigTick);
  counters_[2].tick.reset(links.fishTick);
}

void FeedFoodInteraction::Init(bool hasCompleteFeed, const std::vector<ItemTypeAmmount>& currentFoods,
                               const std::vector<ItemTypeAmmount>& foodRequired, CartAction onInteracble,
                               CartAction onLeave) {
  // A complete area returns before BaseInteraction::Init, so the actions given here are not passed
  // on.
  if (hasCompleteFeed) {
    ShowComplete(true);
    for (auto& c : counters_) ShowCounter(c, false);
    return;
  }
  ShowComplete(false);
  UpdateFoods(currentFoods, foodRequired);
  BaseInteraction::Init(std::move(onInteracble), std::move(onLeave));
}

// A counter appears only for a kind found in both lists; a current amount of 0 is enough. With
// Meat 4 of 10 and Fish 5 of 5, Meat reads 4/10, Fish shows its tick, and the fill goes to 9/15 =
// 0.6.
void FeedFoodInteraction::UpdateFoods(const std::vector<ItemTypeAmmount>& currentFoods,
                                      const std::vector<ItemTypeAmmount>& foodRequired) {
  for (auto& c : counters_) {
    ShowCounter(c, false);
    // UpdateProgress sums all three slots, so a kind the new step doesn't ask for must not keep
    // its old amount.
    c.current = 0;
  }
  grandTotal_ = 0;
  for (const auto& req : foodRequired) grandTotal_ += req.itemAmmount;
  for (const auto& req : foodRequired) {
    const int i = counterIndex(req.itemType);
    if (i < 0) continue;
    for (const auto& got : currentFoods) {
      if (got.itemType != req.itemType) continue;
      FeedCounter& c = counters_[static_cast<std::size_t>(i)];
      ShowCounter(c, true);
      c.current = got.itemAmmount;
      c.total = req.itemAmmount;
      Refresh(i);
    }
  }
  UpdateProgress();
}

void FeedFoodInteraction::Refresh(int i) {
  FeedCounter& c = counters_[static_cast<std::size_t>(i)];
  // Only an exact match counts as delivered: 5 of 5 leaves the icon and tick, 4 of 5 prints the
  // numbers.
  const bool done = c.current == c.total;
  if (done) setText(c.text, "<sprite=0>");
  else if (i == 2) setText(c.text, "<sprite=0>   {}/{}", c.current, c.total);
  else setText(c.text, "<sprite=0>  {}/{}", c.current, c.total);
  if (auto* tick = c.tick.get()) tick->setActive(done);
}

void FeedFoodInteraction::SetCurrent(int i, int v) {
  counters_[static_cast<std::size_t>(i)].current = v;
  Refresh(i);
  UpdateProgress();
}

// Redraws this counter only; the fill is measured against grandTotal_, which UpdateFoods sets.
void FeedFoodInteraction::SetTotal(int i, int v) {
  counters_[static_cast<std::size_t>(i)].total = v;
  Refresh(i);
}

void FeedFoodInteraction::UpdateProgress() {
  // Zero until UpdateFoods has seen a requirement; the bar is then left as it is.
  if (grandTotal_ == 0) return;
  ShowProgress(counters_[0].current + counters_[1].current + counters_[2].current, grandTotal_);
}

const FeedCounter& FeedFoodInteraction::Counter(CartItemType kind) const {
  const int i = counterIndex(kind);
  // A reference has to be returned, so a kind that is not food gets the Meat slot. CounterShown
  // answers false for such a kind.
  return counters_[static_cast<std::size_t>(i < 0 ? 0 : i)];
}

bool FeedFoodInteraction::CounterShown(CartItemType kind) const {
  const int i = counterIndex(kind);
  if (i < 0) return false;
  auto* t = counters_[static_cast<std::size_t>(i)].text.get();
  return t && t->gameObject().activeSelf();
}

// ---------------------------------------------------------------- pieces

void FeedPieceInteraction::Connect(const Links& links) { counter_.text.reset(links.pieceText); }

bool FeedPieceInteraction::CounterShown() const {
  auto* t = counter_.text.get();
  return t && t->gameObject().activeSelf();
}

void FeedPieceInteraction::InitPieces(bool complete, const std::vector<ItemTypeAmmount>& current,
                                      const std::vector<ItemTypeAmmount>& required, CartAction onInteracble,
                                      CartAction onLeave) {
  if (complete) {
    ShowComplete(true);
    ShowCounter(counter_, false);
    return;
  }
  ShowComplete(false);
  UpdatePieces(current, required);
  BaseInteraction::Init(std::move(onInteracble), std::move(onLeave));
}

// The lists may hold other kinds; only entries of kind_ are read, and if one repeats, the last
// counts.
void FeedPieceInteraction::UpdatePieces(const std::vector<ItemTypeAmmount>& current,
                                        const std::vector<ItemTypeAmmount>& required) {
  ShowCounter(counter_, false);
  for (const auto& req : required) {
    if (req.itemType != kind_) continue;
    for (const auto& got : current) {
      if (got.itemType != kind_) continue;
      ShowCounter(counter_, true);
      counter_.current = got.itemAmmount;
      counter_.total = req.itemAmmount;
      Refresh();
    }
  }
  UpdateProgress();
}

// Unlike food, a full piece counter keeps its numbers, such as 4/4, and has no tick to set.
void FeedPieceInteraction::Refresh() { setText(counter_.text, "<sprite=0> {}/{}", counter_.current, counter_.total); }

void FeedPieceInteraction::SetCurrent(int v) {
  counter_.current = v;
  Refresh();
  UpdateProgress();
}

void FeedPieceInteraction::SetTotal(int v) {
  counter_.total = v;
  Refresh();
}

// The fill follows this one counter, so 3 of 4 pieces gives 0.75. Until a total is set it is 0 and
// ShowProgress returns at once.
void FeedPieceInteraction::UpdateProgress() { ShowProgress(counter_.current, counter_.total); }

}  // namespace petloom
