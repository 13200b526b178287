#pragma once
// BannerView: one banner advert on the screen.
//
// Created from its host runtime (as a phone banner needs its app's context), an ad unit
// identifier, a size and a position. LoadAd starts a load; once it is ready the banner is
// drawn over everything else (after the UI canvas) until Hide or Destroy. A banner is
// visible from its creation, so a loaded advert shows without a Show request; Show undoes
// Hide. Load failures (no network) are silent: the banner stays empty and draws nothing.
//
// Create banner views from a lifecycle call (Awake, Start, Update) or a scene build, not
// from inside an engine system's step (a button click or a contact notice): the first
// banner of a runtime adds the ads system to it.
#include <memory>
#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdSize.h"

namespace slant {
class Runtime;
}

namespace slant::ads {

namespace detail {
struct BannerState;
}

class BannerView {
 public:
  enum class State {
    Empty,      // created, nothing requested yet
    Loading,    // a request is on its way
    Loaded,     // an advert is ready (drawn while visible)
    Failed,     // the last request failed; nothing is drawn
    Destroyed,  // released; every later call is ignored
  };

  BannerView(Runtime& host, std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  // Asks for an advert. A request while one is loading starts it again.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  // Releases the banner: it is never drawn again.
  void Destroy();

  State state() const;
  bool visible() const;
  const std::string& adUnitId() const;
  AdSize size() const;
  AdPosition position() const;

 private:
  std::shared_ptr<detail::BannerState> state_;
};

const char* Describe(BannerView::State state);

}  // namespace slant::ads
