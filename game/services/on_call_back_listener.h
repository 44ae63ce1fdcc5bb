#pragma once
// What a network wrapper reports to the advert service: an interstitial was closed
// (complete) or could not be shown, and a rewarded advert was watched to the end
// (complete) or not. Callable from any thread; the service hands them to the main thread.
namespace petloom {

class OnCallBackListener {
 public:
  virtual ~OnCallBackListener() = default;
  virtual void OnInterShowResult(bool complete) = 0;
  virtual void OnRewardShowResult(bool complete) = 0;
};

}  // namespace petloom
