#pragma once
// An advert request. The builder starts from the default settings (no keywords, no
// targeting, no extras); this layer needs nothing else.
namespace slant::ads {

class AdRequest {
 public:
  class Builder {
   public:
    // Records the call; a builder with the default settings.
    Builder();
    // Records the call; the request as built.
    AdRequest Build() const;
  };

 private:
  AdRequest() = default;
};

}  // namespace slant::ads
